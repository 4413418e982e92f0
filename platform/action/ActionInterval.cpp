/*
 * Turns frame times into progress for actions that last, and composes such actions.
 * ActionInterval::step adds up elapsed time and hands update a fraction of the duration; Sequence,
 * Spawn and Repeat turn that fraction back into seconds and give each child its share, while
 * RepeatForever and Speed override step and drive the inner action's step directly. Starting a
 * composite resets its place in the run, so it has to come before the updates. A child may stop or
 * restart its composite, so the loops compare generation_ with the value saved on entry and leave
 * at once on a mismatch.
 */
#include "platform/action/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "platform/action/ActionTiming.h"
#include "platform/base/Log.h"

namespace platform {

using action_detail::autoreleased;
using action_detail::endTolerance;

namespace {

// A repeat-forever of a very short action under a very long frame would otherwise
// loop without end inside one step; beyond this the rest of the frame is dropped.
constexpr int kMaxRunsPerStep = 1000;

// A repeat-forever has no end, so inside something that must end it would be
// over before it began; say so, since it is easy to write and silent otherwise.
void warnIfEndless(const FiniteTimeAction* action, const char* who) {
    // Looks only at the action's own type, not at what it contains. A repeat-forever has duration
    // 0, so a parent would give it an empty slot. This only warns; creation goes on.
    if (dynamic_cast<const RepeatForever*>(action))
        PLATFORM_LOG_WARN("%s: a repeat-forever inside does nothing; run it on its own", who);
}

// A null anywhere rejects the whole list before a constructor retains or reads the actions. The
// log counts from 1, so index 1 in a list of three reads as action 2 of 3.
bool checkList(const std::vector<FiniteTimeAction*>& actions, const char* who) {
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            PLATFORM_LOG_ERROR("%s: action %zu of %zu is null", who, i + 1, actions.size());
            return false;
        }
    }
    for (const FiniteTimeAction* a : actions)
        warnIfEndless(a, who);
    return true;
}

// Takes one reference per entry, so an action listed twice is retained twice and releaseAll
// balances it.
void retainAll(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions)
        a->retain();
}

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions)
        a->release();
    actions.clear();
}

// Copies keep the list order, which Sequence depends on; the constructor that receives them takes
// the references.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (FiniteTimeAction* a : actions)
        copies.push_back(a->clone());
    return copies;
}

// The reverses in the same order; false (with a log line) when one has none.
bool reverseAll(const std::vector<FiniteTimeAction*>& actions, std::vector<FiniteTimeAction*>& out,
                const char* who) {
    out.clear();
    out.reserve(actions.size());
    for (FiniteTimeAction* a : actions) {
        FiniteTimeAction* r = a->reverse();
        // On failure out may already hold some of the reverses, so callers must not use it when
        // this returns false.
        if (!r) {
            PLATFORM_LOG_ERROR("%s: one of the actions cannot be reversed", who);
            return false;
        }
        out.push_back(r);
    }
    return true;
}

}  // namespace

// ---- ActionInterval

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Clearing both lets one object run many times, which RepeatForever relies on when it restarts
    // the same inner action.
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::step(float dt) {
    // Written as a negated test so that NaN, which fails the comparison, also becomes 0.
    if (!(dt > 0)) dt = 0;
    // Left unclamped past the duration, because RepeatForever reads the excess to begin its next
    // run.
    elapsed_ += dt;
    float progress;
    // A duration of 0 ends on the first step and never reaches the division. The tolerance keeps
    // rounding in the summed steps from costing an extra frame. With a duration of 2 s, 0.5 s
    // elapsed gives progress 0.25.
    if (duration_ <= 0 || elapsed_ >= duration_ - endTolerance(duration_)) {
        done_ = true;  // set first: a callback inside update may start the action again
        progress = 1.0f;
    } else {
        progress = static_cast<float>(elapsed_ / duration_);
    }
    update(progress);
}

// ---- DelayTime

DelayTime* DelayTime::create(float duration) {
    if (!action_detail::checkDuration(duration, "DelayTime::create")) return nullptr;
    return autoreleased(new DelayTime(duration));
}

DelayTime* DelayTime::clone() const {
    return autoreleased(new DelayTime(duration_));
}
DelayTime* DelayTime::reverse() const {
    // Waiting is the same in both directions, and having a reverse keeps a sequence with delays in
    // it reversible.
    return clone();
}

// ---- Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    if (!checkList(actions, "Sequence::create")) return nullptr;
    return autoreleased(new Sequence(actions));
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create({first, second});
}

// The base starts with duration 0; layOut then sets the real one, so a parent can read it before
// the first start.
Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) : ActionInterval(0), actions_(actions) {
    retainAll(actions_);
    layOut();
}

// Durations are read again at every start: an action may choose a new one each
// time it starts (a random delay), and a repeated sequence then follows it.
void Sequence::layOut() {
    // Summed in double and narrowed once at the end. Durations of 1, 2 and 0.5 s give starts of 0,
    // 1 and 3 and a total of 3.5; an empty list gives 0.
    double start = 0;
    starts_.clear();
    starts_.reserve(actions_.size());
    for (FiniteTimeAction* a : actions_) {
        starts_.push_back(start);
        start += a->getDuration();
    }
    duration_ = static_cast<float>(start);
}

Sequence::~Sequence() {
    releaseAll(actions_);
}

Sequence* Sequence::clone() const {
    return autoreleased(new Sequence(cloneAll(actions_)));
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    if (!reverseAll(actions_, reversed, "Sequence::reverse")) return nullptr;
    // Each action is already reversed by now; flipping the order as well makes the reverse of the
    // last action run first.
    std::reverse(reversed.begin(), reversed.end());
    return autoreleased(new Sequence(reversed));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Resets the timeline only. The actions themselves are started by update, each when the time
    // reaches it.
    layOut();
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the action in progress needs stopping: those before it were stopped by update as they
    // finished, and those after it have not started.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Converts progress to seconds and walks the slots from current_ on. With actions of 1 s and 2 s,
// progress 0.5 means 1.5 s: the first gets update(1) and stop, then the second starts and gets
// (1.5 - 1) / 2 = 0.25. current_ only moves forward here, so time running backwards, as under an
// overshooting curve, does not reopen a finished action, and past the last action further updates
// do nothing.
void Sequence::update(float progress) {
    const unsigned generation = generation_;
    const double total = duration_;
    const bool atEnd = progress >= 1.0f;
    const double now = static_cast<double>(progress) * total;
    const double tolerance = endTolerance(total);
    // Every action the time has passed ends with progress 1 (exactly once), so a
    // step that crosses a boundary finishes one action and carries on in the next.
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        const double start = starts_[current_];
        // The slot laid out at the start, not the action's duration now: one that
        // picked another as it started must not shift the actions after it (an
        // instant reached before its slot would otherwise run on every frame).
        const double duration = (current_ + 1 < starts_.size() ? starts_[current_ + 1] : total) - start;
        const bool finishes = atEnd || now >= start + duration - tolerance;
        if (!currentStarted_) {
            // Set before the start, so that a stop called from inside it reaches this action.
            currentStarted_ = true;
            action->startWithTarget(target_);
            if (generation != generation_) return;
        }
        if (!finishes) {
            double local = duration > 0 ? (now - start) / duration : 1.0;
            if (local < 0 && current_ > 0) local = 0;  // started a hair early by the end tolerance
            action->update(static_cast<float>(local));
            return;
        }
        action->update(1.0f);
        if (generation != generation_) return;  // a callback stopped or restarted us
        action->stop();
        // Reached only while this run is still the current one; advancing after a restart would
        // skip an action of the new run.
        ++current_;
        currentStarted_ = false;
    }
}

// ---- Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    if (!checkList(actions, "Spawn::create")) return nullptr;
    return autoreleased(new Spawn(actions));
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create({first, second});
}

// finished_ begins all true, so stopping a spawn that was never started leaves its children alone.
Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(0), actions_(actions), finished_(actions.size(), true) {
    retainAll(actions_);
    float longest = 0;
    for (FiniteTimeAction* a : actions_)
        longest = std::max(longest, a->getDuration());
    duration_ = longest;
}

Spawn::~Spawn() {
    releaseAll(actions_);
}

Spawn* Spawn::clone() const {
    return autoreleased(new Spawn(cloneAll(actions_)));
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    if (!reverseAll(actions_, reversed, "Spawn::reverse")) return nullptr;
    // The children run side by side, so their order needs no flipping as it does in
    // Sequence::reverse.
    return autoreleased(new Spawn(reversed));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const unsigned generation = generation_;
    // Cleared before the children start, since update and stop both pass over those marked
    // finished.
    std::fill(finished_.begin(), finished_.end(), false);
    float longest = 0;
    for (FiniteTimeAction* a : actions_) {
        a->startWithTarget(target);
        if (generation != generation_) return;
        longest = std::max(longest, a->getDuration());  // as chosen by the start
    }
    // step divides by duration_, so it has to match the lengths the children have just chosen.
    duration_ = longest;
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
        finished_[i] = true;
    }
    ActionInterval::stop();
}

// Gives each unfinished child its own fraction of the shared time. With children of 1 s and 4 s,
// progress 0.5 means 2 s: the first ends with update(1) and stop, the second gets 2 / 4 = 0.5.
// finished_ then keeps the first from being updated again on later frames.
void Spawn::update(float progress) {
    const unsigned generation = generation_;
    const bool atEnd = progress >= 1.0f;
    const double now = static_cast<double>(progress) * duration_;
    const double tolerance = endTolerance(duration_);
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i];
        const double duration = action->getDuration();
        if (atEnd || duration <= 0 || now >= duration - tolerance) {
            finished_[i] = true;
            action->update(1.0f);
            if (generation != generation_) return;
            action->stop();
        } else {
            action->update(static_cast<float>(now / duration));
            if (generation != generation_) return;
        }
    }
}

// ---- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action_detail::checkPresent(action, "Repeat::create", "action")) return nullptr;
    warnIfEndless(action, "Repeat::create");
    return autoreleased(new Repeat(action, times));
}

// Sets a duration before the first start so that a parent sequence can lay out its slot;
// startWithTarget works it out again from the length the inner action has then.
Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(static_cast<float>(static_cast<double>(action->getDuration()) * times)),
      inner_(action),
      times_(times) {
    inner_->retain();
}

Repeat::~Repeat() {
    inner_->release();
}

Repeat* Repeat::clone() const {
    return autoreleased(new Repeat(inner_->clone(), times_));
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    if (!r) {
        PLATFORM_LOG_ERROR("Repeat::reverse: the repeated action cannot be reversed");
        return nullptr;
    }
    return autoreleased(new Repeat(r, times_));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerStarted_ = false;
    // With 0 times the inner action is never started: the duration is 0 and update returns at
    // once.
    if (times_ > 0) {
        innerStarted_ = true;
        inner_->startWithTarget(target);
        duration_ = static_cast<float>(static_cast<double>(inner_->getDuration()) * times_);
    }
}

void Repeat::stop() {
    // innerStarted_ is false between runs and after the last one, so a run that update has already
    // stopped is not stopped again.
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    ActionInterval::stop();
}

// Finishes as many whole runs as the time covers, then feeds the rest to the current one. Three
// runs of 2 s make 6 s; progress 0.75 means 4.5 s, so the runs ending at 2 and 4 finish, and the
// third starts and gets (4.5 - 4) / 2 = 0.25.
void Repeat::update(float progress) {
    if (times_ == 0) return;
    const unsigned generation = generation_;
    const double run = inner_->getDuration();
    const double total = run * times_;
    const bool atEnd = progress >= 1.0f;
    const double now = static_cast<double>(progress) * total;
    const double tolerance = endTolerance(total);
    while (completed_ < times_) {
        // Runs of length 0 cannot be told apart by time, so only the end finishes them: the first
        // step reports progress 1, and all of them happen within that one update.
        const bool finishes = atEnd || (run > 0 && now >= (completed_ + 1) * run - tolerance);
        if (!finishes) break;
        if (!innerStarted_) {
            innerStarted_ = true;
            inner_->startWithTarget(target_);
            if (generation != generation_) return;
        }
        inner_->update(1.0f);
        if (generation != generation_) return;
        inner_->stop();
        innerStarted_ = false;
        ++completed_;
    }
    // Past this point run is a divisor, so a zero-length one must not get through.
    if (completed_ >= times_ || atEnd || run <= 0) return;
    if (!innerStarted_) {
        innerStarted_ = true;
        inner_->startWithTarget(target_);
        if (generation != generation_) return;
    }
    double local = (now - completed_ * run) / run;
    // The tolerance can end a run slightly early, which puts the time just before the next run's
    // start. In the first run a negative value is passed on, as an easing curve that pulls back
    // below 0 may ask for.
    if (local < 0 && completed_ > 0) local = 0;
    inner_->update(static_cast<float>(local));
}

// ---- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action_detail::checkPresent(action, "RepeatForever::create", "action")) return nullptr;
    return autoreleased(new RepeatForever(action));
}

// The duration stays 0 because there is no end to measure; isDone, which is always false, keeps
// the action going.
RepeatForever::RepeatForever(ActionInterval* action) : ActionInterval(0), inner_(action) {
    inner_->retain();
}

RepeatForever::~RepeatForever() {
    inner_->release();
}

RepeatForever* RepeatForever::clone() const {
    return autoreleased(new RepeatForever(inner_->clone()));
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    if (!r) {
        PLATFORM_LOG_ERROR("RepeatForever::reverse: the repeated action cannot be reversed");
        return nullptr;
    }
    return autoreleased(new RepeatForever(r));
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// Steps the inner action, then restarts it with whatever ran past its end. For a fresh 1 s run and
// a step of 2.5 s the overshoots are 1.5 and 0.5, so two runs finish and the third begins 0.5 s
// in.
void RepeatForever::step(float dt) {
    if (!(dt > 0)) dt = 0;
    const unsigned generation = generation_;
    inner_->step(dt);
    if (generation != generation_) return;
    for (int runs = 0; inner_->isDone() && runs < kMaxRunsPerStep; ++runs) {
        // Has to be read before the restart, which sets the elapsed time back to 0.
        const double overshoot = inner_->getElapsed() - inner_->getDuration();
        // Restarted without a stop in between: stopping would, for one, put a frame
        // animation's original frame back for a frame between two runs.
        inner_->startWithTarget(target_);
        if (generation != generation_) return;
        const double run = inner_->getDuration();               // the start may choose a new one
        if (run <= endTolerance(run) || overshoot <= 0) break;  // an instant run: once a frame
        inner_->step(static_cast<float>(overshoot));
        if (generation != generation_) return;
    }
}

// ---- Speed

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action_detail::checkPresent(action, "Speed::create", "action")) return nullptr;
    // Infinity and NaN are both refused. A speed of 0 is allowed and holds the inner action where
    // it is.
    if (!(std::isfinite(speed) && speed >= 0)) {
        PLATFORM_LOG_ERROR("Speed::create: speed %f is not a finite number >= 0", static_cast<double>(speed));
        return nullptr;
    }
    return autoreleased(new Speed(action, speed));
}

Speed::Speed(ActionInterval* action, float speed) : inner_(action), speed_(speed) {
    inner_->retain();
}

Speed::~Speed() {
    inner_->release();
}

// Copies the speed in force now, including a later setSpeed, not the one given to create.
Speed* Speed::clone() const {
    return autoreleased(new Speed(inner_->clone(), speed_));
}

Speed* Speed::reverse() const {
    ActionInterval* r = inner_->reverse();
    if (!r) {
        PLATFORM_LOG_ERROR("Speed::reverse: the inner action cannot be reversed");
        return nullptr;
    }
    return autoreleased(new Speed(r, speed_));
}

// Speed keeps no elapsed time or duration of its own, so the inner action alone decides when it is
// over.
bool Speed::isDone() const {
    return inner_->isDone();
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

// At speed 2 a step of 0.1 s moves the inner action on by 0.2 s. Only the step is scaled, so
// changing the speed midway affects the time still to come and causes no jump.
void Speed::step(float dt) {
    if (!(dt > 0)) dt = 0;
    inner_->step(dt * speed_);
}

void Speed::setSpeed(float speed) {
    if (std::isfinite(speed) && speed >= 0) speed_ = speed;
}

}  // namespace platform
