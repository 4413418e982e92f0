// The button: an interactive sprite with an optional text title centred on it, a
// click bounce (taps that land while it bounces are dropped), a click sound and an
// idle effect that draws the eye (a periodic bounce or a slow breathing).
#pragma once

#include <string>

#include "toolkit/QZSprite.h"

namespace platform {
class LabelTTF;
}

// What a click does besides telling the listener.
enum QZClickEffectType {
    QZClickEffectNone = 0,   // nothing
    QZClickEffectScale = 1,  // the click sound and the bounce
};

class QZButton : public QZSprite {
public:
    static constexpr int kBounceActionTag = 6387;
    static constexpr int kIdleActionTag = 6388;  // one idle effect however often the button enters

    static QZButton* create();  // autoreleased, or null
    static QZButton* create(const char* fileName);
    static QZButton* create(const std::string& fileName) { return create(fileName.c_str()); }

    // The title label is made on first use ("Arial", 20, hidden until it has text).
    void setTitle(const char* text);  // shown only when the text is not empty
    platform::LabelTTF* getTitleControl();
    void setTitleFont(const char* name);
    void setTitleColor(const platform::Color3B& color);
    void setTitleFontSize(float size);

    // Six 0.1 s scale steps (1.2, 1.0, 1.15, 1.0, 1.1, 1.0), tagged kBounceActionTag.
    void playEffectScale();

    // Defaults copied into every button made afterwards: no effect, the sound "button".
    static void setClickEffectDefault(QZClickEffectType type);
    static void setClickButtonSoundName(const char* name);  // null or "" for silence

    void doEventClick(platform::Touch* touch) override;
    void onEnter() override;

    QZClickEffectType clickEffectType;
    int idleEffect = 0;  // 1 a bounce every 5 s, 2 breathing, 0 none
    std::string clickSoundName;

protected:
    QZButton();
    ~QZButton() override;
    void checkLabelControl();

    platform::LabelTTF* titleControl_ = nullptr;  // a child, also retained here

private:
    static QZClickEffectType s_defaultClickEffect;
    static std::string s_defaultClickSoundName;
};
