#include "host/headless/Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/Haircut.h"
#include "game/Show.h"
#include "game/Welcome.h"
#include "host/desktop/DesktopHost.h"
#include "host/headless/HostTouch.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/render/nodes/ParticleSystem.h"
#include "platform/runtime/AppLifecycle.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/KeypadDispatcher.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/scene/Scene.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZBase.h"
#include "toolkit/QZSprite.h"
#include "ui/ZRSnapshotLayer.h"

namespace velmora_host {

using platform::Director;
using platform::Node;
using platform::Point;
using platform::Rect;

namespace {
constexpr int kFingers = 10;            // ids 0 … 9, reused as a phone reuses them
constexpr int kMaxGestures = 3;         // fingers' gestures at once (a pinch is one)
constexpr float kWideShare = 0.6f;      // a handler covering more of the screen is "anywhere on it"
constexpr long kNodeLimit = 20000;      // more nodes than this in one scene is a runaway
constexpr long kAnswerAfterMax = 90;    // frames a host takes at most to answer

// The visible ancestors chain: hidden anywhere, or off the stage, is nothing to touch.
bool shownOnStage(Node* node) {
    if (!node->isRunning()) return false;
    for (Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

Rect worldBox(Node* node) {
    Node* parent = node->getParent();
    Rect box = node->boundingBox();
    return parent ? parent->nodeToWorldTransform().applyToRect(box) : box;
}

Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    if (x1 <= x0 || y1 <= y0) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

long countNodes(const Node* node) {
    long n = 1;
    for (const Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

// The salon the running scene shows: its own, or the one the show scene borrowed.
Haircut* runningSalon(platform::Scene* scene, const char** sceneName) {
    *sceneName = nullptr;
    if (!scene) return nullptr;
    for (Node* child : scene->getChildren()) {
        if (auto* salon = dynamic_cast<Haircut*>(child)) {
            *sceneName = "salon";
            return salon;
        }
        if (auto* show = dynamic_cast<Show*>(child)) {
            *sceneName = "show";
            return show->getSalon();
        }
        if (dynamic_cast<Welcome*>(child)) *sceneName = "welcome";
    }
    return nullptr;
}

const char* toolName(int selectedTool) {
    switch (selectedTool) {
        case Haircut::kToolComb: return "comb";
        case Haircut::kToolDrier: return "drier";
        case Haircut::kToolScissors: return "scissors";
        case Haircut::kToolClipper: return "clipper";
        case Haircut::kToolRazor: return "razor";
        case Haircut::kToolRestorer: return "restorer";
        case Haircut::kToolPerm: return "perm";
        case Haircut::kToolCurlers: return "curlers";
        case Haircut::kToolStraightener: return "straightener";
        case Haircut::kToolDye: return "dye";
        case Haircut::kToolShampoo: return "shampoo";
        case Haircut::kToolTowel: return "towel";
        default: return nullptr;
    }
}

// Host questions as the journal writes them: "ask ACTION TAG ARGUMENT".
bool parseQuestion(const std::string& line, int* action, int* tag) {
    return std::sscanf(line.c_str(), "ask %d %d", action, tag) == 2;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string joined(const std::vector<std::string>& all, const std::map<std::string, long>& reached, bool wanted) {
    std::string out;
    for (const std::string& name : all)
        if ((reached.count(name) > 0) == wanted) out += (out.empty() ? "" : " ") + name;
    return out.empty() ? "-" : out;
}
}  // namespace

// ---- chance

uint64_t MonkeyRandom::next() {
    // splitmix64: every seed, zero included, gives a full-period stream.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int MonkeyRandom::below(int n) { return n < 1 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }

float MonkeyRandom::unit() { return static_cast<float>(next() >> 40) / 16777216.0f; }

// ---- what there is to reach

const std::vector<std::string>& Monkey::allScenes() {
    static const std::vector<std::string> names = {"welcome", "salon", "show"};
    return names;
}

const std::vector<std::string>& Monkey::allTools() {
    static const std::vector<std::string> names = {
        "comb", "drier", "scissors", "clipper", "razor",  "restorer",  "perm",    "curlers",
        "straightener", "dye", "shampoo", "towel", "shower", "accessory", "sticker"};
    return names;
}

const std::vector<std::string>& Monkey::allPhotoSteps() {
    static const std::vector<std::string> names = {"photo", "album", "mail", "upload",
                                                   "contest", "camera overlay", "start over"};
    return names;
}

Monkey::Monkey(uint64_t seed, desktop::DesktopHost& host, platform::GLView* view)
    : random_(seed), host_(host), view_(view), fingerTaken_(kFingers, false) {}

// ---- the live scene's targets

void Monkey::collectTargets() {
    targets_.clear();
    hasPet_ = false;
    Director* director = Director::getInstance();
    const Rect screen = director->getVisibleRect();
    const float screenArea = screen.size.width * screen.size.height;
    for (platform::TouchDelegate* delegate : director->getTouchDispatcher()->getTargetedDelegates()) {
        auto* node = dynamic_cast<Node*>(delegate);
        if (!node || !shownOnStage(node)) continue;
        QZBase* base = QZBase::convertToQZBase(node);
        if (base && !base->isEnabled()) continue;
        Rect box = intersection(worldBox(node), screen);
        if (box.size.width < 1 || box.size.height < 1) continue;
        const bool wide = box.size.width * box.size.height > kWideShare * screenArea;
        targets_.push_back({box, wide});
    }
    // The pet on the stage, and its face (where stickers stay), from the salon's own nodes.
    const char* sceneName = nullptr;
    hasFace_ = false;
    hasBar_ = false;
    if (Haircut* salon = runningSalon(director->getRunningScene(), &sceneName)) {
        if (QZSkeletonAnimation* skeleton = salon->getSkeleton(); skeleton && skeleton->isRunning()) {
            petBox_ = intersection(worldBox(skeleton), screen);
            hasPet_ = petBox_.size.width >= 1 && petBox_.size.height >= 1;
        }
        if (Node* bar = salon->getToolbarLayer(); bar && shownOnStage(bar)) {
            // The strip's window: the bottom of the screen, as tall as the bar's pictures.
            barBox_ = intersection(worldBox(bar), screen);
            barBox_.size.height = std::min(barBox_.size.height, 140 * bar->getScaleY());
            hasBar_ = barBox_.size.width >= 1 && barBox_.size.height >= 1;
        }
        if (Node* face = salon->getFacePasterMask(); face && face->isRunning()) {
            faceBox_ = intersection(worldBox(face), screen);
            hasFace_ = faceBox_.size.width >= 1 && faceBox_.size.height >= 1;
        }
    }
}

Point Monkey::inside(const Rect& box) {
    return Point(box.origin.x + random_.unit() * box.size.width, box.origin.y + random_.unit() * box.size.height);
}

// Mostly something small to press (a button, a tool, an accessory), sometimes a wide
// layer, sometimes anywhere at all.
Point Monkey::somewhere() {
    std::vector<const Target*> small, wide;
    for (const Target& t : targets_) (t.wide ? wide : small).push_back(&t);
    const float roll = random_.unit();
    if (roll < 0.7f && !small.empty()) return inside(small[random_.below(static_cast<int>(small.size()))]->box);
    if (roll < 0.85f && !wide.empty()) return inside(wide[random_.below(static_cast<int>(wide.size()))]->box);
    return inside(Director::getInstance()->getVisibleRect());
}

Point Monkey::onPetOrSomewhere() {
    if (hasFace_ && random_.chance(0.25f)) return inside(faceBox_);
    if (hasPet_ && random_.chance(0.5f)) return inside(petBox_);
    return somewhere();
}

int Monkey::takeFinger() {
    std::vector<int> free;
    for (int i = 0; i < kFingers; ++i)
        if (!fingerTaken_[i]) free.push_back(i);
    if (free.empty()) return -1;
    int finger = free[random_.below(static_cast<int>(free.size()))];
    fingerTaken_[finger] = true;
    return finger;
}

// ---- gestures

bool Monkey::startGesture() {
    collectTargets();
    Gesture g;
    const int finger = takeFinger();
    if (finger < 0) return false;
    g.fingers.push_back(finger);
    Point from = somewhere();
    const float roll = random_.unit();
    auto line = [&](int f, Point a, Point b, int moves, bool cancelAtEnd) {
        g.steps.push_back({Step::Down, f, a, 1});
        for (int i = 1; i <= moves; ++i) {
            float t = static_cast<float>(i) / moves;
            Point p(a.x + (b.x - a.x) * t + (random_.unit() - 0.5f) * 6,
                    a.y + (b.y - a.y) * t + (random_.unit() - 0.5f) * 6);
            // Moves come a few to a frame now and then, as a fast touch screen reports them.
            g.steps.push_back({Step::Move, f, p, random_.chance(0.5f) ? 0 : 1});
        }
        g.steps.push_back({cancelAtEnd ? Step::Cancel : Step::Up, f, b, 0});
    };
    if (roll < 0.38f) {  // a tap, now and then a double tap
        const int taps = random_.chance(0.1f) ? 2 : 1;
        for (int i = 0; i < taps; ++i) {
            g.steps.push_back({Step::Down, finger, from, 1 + random_.below(5)});
            g.steps.push_back({Step::Up, finger, from, 3});
        }
    } else if (roll < 0.43f) {  // a long press
        g.steps.push_back({Step::Down, finger, from, 30 + random_.below(60)});
        g.steps.push_back({Step::Up, finger, from, 0});
    } else if (roll < 0.80f) {  // a drag: out of the bar onto the pet, or across the pet
        line(finger, from, onPetOrSomewhere(), 6 + random_.below(40), random_.chance(0.05f));
    } else if (roll < 0.88f) {  // a swipe sideways (tool bar pages)
        // Mostly on to the next page: a child leafs through the bar more than back.
        const float dx = (random_.chance(0.7f) ? -1.f : 1.f) * (150 + random_.unit() * 450);
        if (hasBar_ && random_.chance(0.7f)) from = inside(barBox_);
        line(finger, from, Point(from.x + dx, from.y + (random_.unit() - 0.5f) * 30), 4 + random_.below(8), false);
    } else {  // two fingers: pinch or spread with a twist, mostly on the pet
        const int second = takeFinger();
        if (second < 0) {
            fingerTaken_[finger] = false;
            return false;
        }
        g.fingers.push_back(second);
        const Point centre = onPetOrSomewhere();
        const float r0 = 30 + random_.unit() * 150, r1 = 30 + random_.unit() * 150;
        const float a0 = random_.unit() * 6.2832f, turn = (random_.unit() - 0.5f) * 2.f;
        const int moves = 6 + random_.below(30);
        auto at = [&](int f, float t) {
            const float r = r0 + (r1 - r0) * t, a = a0 + turn * t + (f == second ? 3.1416f : 0.f);
            return Point(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
        };
        g.steps.push_back({Step::Down, finger, at(finger, 0), 0});
        g.steps.push_back({Step::Down, second, at(second, 0), 1});
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / moves;
            g.steps.push_back({Step::Move, finger, at(finger, t), 0});
            g.steps.push_back({Step::Move, second, at(second, t), 1});
        }
        g.steps.push_back({Step::Up, second, at(second, 1), random_.below(4)});
        g.steps.push_back({Step::Up, finger, at(finger, 1), 0});
    }
    gestures_.push_back(std::move(g));
    return true;
}

void Monkey::playGesture(Gesture& g) {
    if (g.wait > 0) {
        --g.wait;
        return;
    }
    while (!g.steps.empty()) {
        Step s = g.steps.front();
        g.steps.pop_front();
        const TouchKind kind = s.kind == Step::Down ? TouchKind::Down
                               : s.kind == Step::Move ? TouchKind::Move
                               : s.kind == Step::Up   ? TouchKind::Up
                                                      : TouchKind::Cancel;
        sendHostTouch(kind, s.finger, s.point.x, s.point.y, view_);
        ++events_;
        if (s.wait > 0) {
            g.wait = s.wait - 1;
            return;
        }
    }
}

// Leaving for the background, a phone host cancels the fingers still down.
void Monkey::cancelGestures() {
    for (Gesture& g : gestures_) {
        for (int finger : g.fingers) {
            // Down now when the finger's next step is not a new down (nothing left: lifted).
            const Step* next = nullptr;
            for (const Step& s : g.steps)
                if (s.finger == finger) {
                    next = &s;
                    break;
                }
            if (next && next->kind != Step::Down) {
                sendHostTouch(TouchKind::Cancel, finger, next->point.x, next->point.y, view_);
                ++events_;
            }
            fingerTaken_[finger] = false;
        }
    }
    gestures_.clear();
}

// ---- keys, absences, the clock and the host

void Monkey::playHostEvent() {
    Director* director = Director::getInstance();
    const float roll = random_.unit();
    if (roll < 0.3f) {
        director->getKeypadDispatcher()->dispatchKey(platform::KeypadKey::Back);
    } else if (roll < 0.5f) {
        director->getKeypadDispatcher()->dispatchKey(platform::KeypadKey::Menu);
    } else if (roll < 0.75f) {
        cancelGestures();
        platform::AppLifecycle::enterBackground();
        awayFrames_ = 1 + random_.below(random_.chance(0.2f) ? 2400 : 120);  // now and then 30 s or more
    } else if (roll < 0.9f) {
        // The device's clock moves: mostly on, sometimes back a little.
        platform::Clock::advanceMillis(random_.chance(0.8f) ? random_.below(60000) : -random_.below(5000));
    } else {
        // An answer nobody asked for, with a tag a scene knows or none.
        static const int tags[] = {107, 112, 115, 0, -1, 99999};
        static const int actions[] = {3, 7, 27, 30, 45};
        static const char* values[] = {"Y", "N", "1", "2", "", "no such answer", "/no/such/picture.png"};
        host_.queueAnswer(tags[random_.below(6)], actions[random_.below(5)], values[random_.below(7)]);
    }
    ++events_;
}

// The host's questions (yes/no, the contest's two buttons, a message) get an answer a
// little later, most of the time; some are never answered, as a dismissed dialog.
void Monkey::answerQuestions() {
    const std::vector<std::string>& journal = host_.journal();
    const char* sceneName = nullptr;
    const bool inSalonOrShow = runningSalon(Director::getInstance()->getRunningScene(), &sceneName) != nullptr;
    for (; journalSeen_ < journal.size(); ++journalSeen_) {
        const std::string& line = journal[journalSeen_];
        int action = 0, tag = 0;
        // The title scene mails and opens pages too: only the salon's and the show's count.
        if (inSalonOrShow) {
            if (startsWith(line, "mail ")) reach(photo_, "mail");
            if (startsWith(line, "album saved")) reach(photo_, "album");
            if (startsWith(line, "social upload")) reach(photo_, "upload");
            if (startsWith(line, "camera overlay")) reach(photo_, "camera overlay");
        }
        if (!parseQuestion(line, &action, &tag)) continue;
        if (inSalonOrShow && action == 27) reach(photo_, "contest");
        if (inSalonOrShow && action == 3 && tag == 107) reach(photo_, "start over");
        std::string value;
        if (action == 3)
            value = random_.chance(0.5f) ? "Y" : "N";
        else if (action == 27)
            value = random_.chance(0.5f) ? "1" : "2";
        else if (action == 7)
            value = "";
        else
            continue;  // answered by the host itself
        if (random_.chance(0.9f))
            dueAnswers_.push_back({frame_ + 1 + random_.below(kAnswerAfterMax), tag, action, value});
    }
    for (auto it = dueAnswers_.begin(); it != dueAnswers_.end();) {
        if (it->frame > frame_) {
            ++it;
            continue;
        }
        host_.queueAnswer(it->tag, it->action, it->value);
        ++events_;
        it = dueAnswers_.erase(it);
    }
}

int Monkey::playFrame() {
    const long before = events_;
    ++frame_;
    answerQuestions();
    if (awayFrames_ > 0) {
        if (--awayFrames_ == 0) {
            platform::AppLifecycle::enterForeground();
            ++events_;
        }
        return static_cast<int>(events_ - before);
    }
    if (random_.chance(0.004f)) playHostEvent();
    if (awayFrames_ > 0) return static_cast<int>(events_ - before);
    const float start = gestures_.empty() ? 0.6f : 0.04f;
    if (static_cast<int>(gestures_.size()) < kMaxGestures && random_.chance(start)) startGesture();
    for (Gesture& g : gestures_) playGesture(g);
    // A gesture's fingers stay its own until it is over (a double tap lifts between taps).
    gestures_.erase(std::remove_if(gestures_.begin(), gestures_.end(),
                                   [this](const Gesture& g) {
                                       if (!g.steps.empty() || g.wait != 0) return false;
                                       for (int finger : g.fingers) fingerTaken_[finger] = false;
                                       return true;
                                   }),
                    gestures_.end());
    return static_cast<int>(events_ - before);
}

// ---- after each frame

void Monkey::failure(const std::string& what) {
    if (failures_.size() < 20) failures_.push_back("frame " + std::to_string(frame_) + ": " + what);
}

void Monkey::noteReached(long frame) {
    const char* sceneName = nullptr;
    Haircut* salon = runningSalon(Director::getInstance()->getRunningScene(), &sceneName);
    if (sceneName) reach(scenes_, sceneName);
    if (!salon) return;
    if (const char* tool = toolName(salon->getSelectedTool())) reach(tools_, tool);
    if (platform::ParticleSystem* shower = salon->getShowerParticles())
        if (shower->isActive()) reach(tools_, "shower");
    // Placing an accessory raises the salon's topper order past what the pose started with.
    if (firstTopperZOrder_ < 0) firstTopperZOrder_ = salon->getTopperZOrder();
    if (salon->getTopperZOrder() > firstTopperZOrder_) reach(tools_, "accessory");
    if (!salon->getFacePasters().empty()) reach(tools_, "sticker");
    if (ZRSnapshotLayer* snapshot = salon->getSnapshotLayer())
        if (snapshot->isVisible()) reach(photo_, "photo");
    (void)frame;
}

void Monkey::noteFrame(long frame) {
    Director* director = Director::getInstance();
    if (director->isEnded()) failure("the game ended itself");
    platform::Scene* scene = director->getRunningScene();
    if (!scene && frame > 600) failure("no scene is running");
    noteReached(frame);
    // A show scene's photo layer is its own; look at it there too.
    if (scene)
        for (Node* child : scene->getChildren())
            if (auto* snapshot = dynamic_cast<ZRSnapshotLayer*>(child))
                if (snapshot->isVisible()) reach(photo_, "photo");
    if (gestures_.empty() && awayFrames_ == 0 && director->getTouchDispatcher()->activeTouchCount() != 0)
        failure("fingers lifted but " + std::to_string(director->getTouchDispatcher()->activeTouchCount()) +
                " still held by the dispatcher");
    if (scene && frame % 600 == 0) {
        const long nodes = countNodes(scene);
        if (nodes > kNodeLimit) failure("the scene holds " + std::to_string(nodes) + " nodes");
    }
}

std::string Monkey::report() const {
    std::string out;
    out += "scenes reached: " + joined(allScenes(), scenes_, true) + " (missed: " +
           joined(allScenes(), scenes_, false) + ")\n";
    out += "tools reached: " + joined(allTools(), tools_, true) + " (missed: " + joined(allTools(), tools_, false) +
           ")\n";
    out += "photo steps reached: " + joined(allPhotoSteps(), photo_, true) + " (missed: " +
           joined(allPhotoSteps(), photo_, false) + ")\n";
    out += "first reached at event:";
    for (const auto* reached : {&scenes_, &tools_, &photo_})
        for (const auto& [name, event] : *reached) out += " " + name + "=" + std::to_string(event);
    return out + "\n";
}

bool Monkey::reachedAll() const {
    auto all = [](const std::vector<std::string>& names, const std::map<std::string, long>& got) {
        for (const std::string& n : names)
            if (!got.count(n)) return false;
        return true;
    };
    return all(allScenes(), scenes_) && all(allTools(), tools_) && all(allPhotoSteps(), photo_);
}

// ---- the log

void MonkeyLogSink::write(const platform::LogLine& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (line.priority < platform::LogPriority::Warn) return;
    const bool error = line.priority == platform::LogPriority::Error;
    if (error) ++errors_;
    else ++warnings_;
    // The first lines tell what went wrong; thousands of the same would drown the report.
    if ((error ? errors_ : warnings_) <= 50)
        std::fprintf(stderr, "%s/%s: %s\n", error ? "E" : "W", line.tag.c_str(), line.text.c_str());
}

long MonkeyLogSink::errors() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return errors_;
}

long MonkeyLogSink::warnings() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return warnings_;
}

}  // namespace velmora_host
