// The monkey: a headless run played by seeded chance instead of a script. Up to three
// fingers at once tap, press, drag, swipe and pinch where the live scene has something
// to touch (buttons, tool bar items, the pet, read from the touch handlers in service
// each time) or anywhere; back and menu keys, absences with clock jumps and the host's
// answers to its questions come at random too. It notes which scenes, tools and photo
// steps it reached and checks after every frame that the game still stands.
// The same seed gives the same run.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Log.h"

namespace desktop {
class DesktopHost;
}
namespace platform {
class GLView;
}

namespace velmora_host {

// A small generator of our own, so a seed means the same run with any standard library.
class MonkeyRandom {
public:
    explicit MonkeyRandom(uint64_t seed) : state_(seed) {}
    uint64_t next();
    int below(int n);  // 0 … n − 1; 0 when n < 1
    float unit();      // [0, 1)
    bool chance(float p) { return unit() < p; }

private:
    uint64_t state_;
};

// The monkey's log: warnings and errors go to stderr (the first fifty of each), and
// every error line is counted, since any one of them fails the run.
class MonkeyLogSink : public platform::LogSink {
public:
    void write(const platform::LogLine& line) override;
    long errors() const;
    long warnings() const;

private:
    mutable std::mutex mutex_;
    long errors_ = 0;
    long warnings_ = 0;
};

class Monkey {
public:
    Monkey(uint64_t seed, desktop::DesktopHost& host, platform::GLView* view);

    // Plays the events due before the coming frame; answers how many.
    int playFrame();
    // After the frame: notes what it reached and checks that the game still stands.
    void noteFrame(long frame);

    long events() const { return events_; }
    const std::vector<std::string>& failures() const { return failures_; }
    // Lines "scenes reached: …", "tools reached: …", "photo steps reached: …", each
    // with what was missed, and one of the events at which each was first reached.
    std::string report() const;
    bool reachedAll() const;  // every scene, tool and photo step

    // What can be reached, in report order.
    static const std::vector<std::string>& allScenes();
    static const std::vector<std::string>& allTools();
    static const std::vector<std::string>& allPhotoSteps();

private:
    struct Step {
        enum Kind { Down, Move, Up, Cancel } kind;
        int finger;
        platform::Point point;
        int wait;  // frames before the next step
    };
    struct Gesture {
        std::deque<Step> steps;
        std::vector<int> fingers;
        int wait = 0;
    };
    struct Target {
        platform::Rect box;
        bool wide;
    };
    struct DueAnswer {
        long frame;
        int tag;
        int action;
        std::string value;
    };

    void collectTargets();
    platform::Point somewhere();           // a point of a steered target, or anywhere
    platform::Point onPetOrSomewhere();
    platform::Point inside(const platform::Rect& box);
    bool startGesture();
    void playGesture(Gesture& gesture);
    void cancelGestures();
    void playHostEvent();
    void answerQuestions();
    int takeFinger();
    void failure(const std::string& what);
    void noteReached(long frame);
    void reach(std::map<std::string, long>& reached, const std::string& name) { reached.emplace(name, events_); }

    MonkeyRandom random_;
    desktop::DesktopHost& host_;
    platform::GLView* view_;
    std::vector<Target> targets_;
    platform::Rect petBox_;
    bool hasPet_ = false;
    platform::Rect faceBox_;
    bool hasFace_ = false;
    platform::Rect barBox_;  // the tool bar's strip
    bool hasBar_ = false;
    int firstTopperZOrder_ = -1;
    std::vector<Gesture> gestures_;
    std::vector<bool> fingerTaken_;
    std::vector<DueAnswer> dueAnswers_;
    size_t journalSeen_ = 0;
    long frame_ = 0;
    long events_ = 0;
    long awayFrames_ = 0;  // > 0 while the app is in the background
    // What was reached, with the event count when it first was.
    std::map<std::string, long> scenes_;
    std::map<std::string, long> tools_;
    std::map<std::string, long> photo_;
    std::vector<std::string> failures_;
};

}  // namespace velmora_host
