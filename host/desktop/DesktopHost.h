// The host a desktop gives the game: it answers every numbered action the way a
// desktop can (message boxes, an album folder, an outbox for mail, a log for
// analytics) and hands its answers back on the next frame, as a phone host would.
// When headless, questions are answered only from a script.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host/HostChannel.h"

namespace desktop {

class DesktopHost : public platform::HostChannel {
public:
    // Shows a question with buttons; answers the index of the button pressed (or −1).
    using MessageBox = std::function<int(const std::string& title, const std::string& text,
                                         const std::vector<std::string>& buttons)>;

    explicit DesktopHost(bool headless);

    void actionVoid(int action, const std::string& argument) override;
    void actionVoidCallback(int action, int tag, const std::string& argument) override;
    std::string actionReturnString(int action, const std::string& argument) override;

    // An answer to hand to the game on the next delivery.
    void queueAnswer(int tag, int action, const std::string& value);
    // Hands every queued answer to the host receiver; the program calls it once a frame.
    void deliverAnswers();
    // When headless, the next question of `action` is answered with `reply`.
    void scriptReply(int action, const std::string& reply);

    void setMessageBox(MessageBox box) { messageBox_ = std::move(box); }
    // Where the outbox and the analytics log go (default: the host's data folder).
    void setDataFolder(const std::string& folder) { dataFolder_ = folder; }
    // One line per action handled, for tests and the headless log.
    const std::vector<std::string>& journal() const { return journal_; }

private:
    struct Answer {
        int tag;
        int action;
        std::string value;
    };

    void ask(int action, int tag, const std::string& title, const std::string& text,
             const std::vector<std::string>& buttons, const std::vector<std::string>& replies);
    std::string folderFor(const std::string& sub) const;
    std::string listFolder(const std::string& argument) const;
    void note(const std::string& line);

    bool headless_;
    MessageBox messageBox_;
    std::string dataFolder_;
    std::deque<Answer> answers_;
    std::map<int, std::deque<std::string>> scripted_;
    std::vector<std::string> journal_;
};

// The message box of the SDL window.
int showSdlMessageBox(const std::string& title, const std::string& text, const std::vector<std::string>& buttons);

}  // namespace desktop
