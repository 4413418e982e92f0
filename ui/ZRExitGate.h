// The one place that decides which of the game's requests need a grown-up first.
// Every request that would take the player out of the game (a web or store page, a
// mail, a rating prompt, a social upload, an offer of other games) is named here by
// its kind; under the "parentalGate" setting (on unless turned off) it runs only
// once the parental gate has been passed. Requests that stay inside the game run at
// once, as does everything while the setting is off.
#pragma once

#include <functional>

enum class ZRExit {
    // Ways out, behind the gate.
    AwardPage,        // the title scene's award button
    SocialPage,       // "Like us"
    FeedbackMail,     // "Contact us"
    RatingPrompt,     // "Rate us" and the menu's rate button
    MoreGamesDialog,  // the menu's more-games button
    ShareMail,        // the photo mailed to anyone
    SocialUpload,     // the photo uploaded
    ContestDialog,    // the contest's question
    ContestMail,      // the contest entry mailed (after the contest's question)
    StoreLink,        // any other store page
    // Offers the host itself draws or decides on: no tap of ours comes before them,
    // so the game cannot put its gate there; they are asked for as always and the
    // host must guard them itself (the desktop host offers neither).
    MoreGamesButton,  // the host's own more-games button
    RatingCheck,      // the host's own rating prompt at start-up
    // Inside the game: never gated.
    AlbumSave,
    MusicSwitch,
    StartOver,
    CameraOverlay,  // the device's camera; the photo comes back into the game
};

class ZRExitGate {
public:
    enum class Policy {
        Open,       // runs at once
        Gated,      // runs once the gate is passed
        HostShown,  // asked for at once; the host shows it and must guard it itself
    };
    static constexpr const char* kSettingKey = "parentalGate";
    static constexpr int kZOrder = 1 << 30;   // above everything a scene holds
    static constexpr int kTouchPriority = 0;  // the gate's default (-200000), ahead of every scene's controls

    // What the kind needs, whatever the setting.
    static Policy policyOf(ZRExit kind);
    // The run's choice when one was made, else the stored setting (true when never stored).
    static bool isOn();
    static void setOn(bool on);  // stored in the settings
    // For this run only, never stored: the headless program's --gate and script command.
    static void setOnForThisRun(bool on);
    // Whether the kind needs the gate now (its policy and the setting).
    static bool needsGate(ZRExit kind);

    // Runs the request now when the kind needs no gate; otherwise opens the gate over
    // the running scene and runs it only once the gate is passed (a wrong count or the
    // close button runs nothing).
    // True when the request ran now.
    static bool request(ZRExit kind, std::function<void()> run);

    // The request a passed gate of `kind` also covers once: the contest's mail follows
    // the answer to the contest's question, asked after the gate was passed.
    static bool followsFrom(ZRExit follower, ZRExit kind);
    static void resetForTests();
};
