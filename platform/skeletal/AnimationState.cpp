/*
 * Runs the tracks in two phases: update moves the clocks and hands over to queued entries, then
 * apply poses the skeleton from the lowest track up and works out which events the elapsed time
 * passed. Both, like the calls that set or clear tracks, append reports to one pending list, which
 * drain delivers to the listener afterwards. The span between an entry's last applied time and its
 * current time decides what is reported, so apart from a hand-over, events come out in apply, not
 * in update.
 */
#include "platform/skeletal/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/skeletal/AnimationClip.h"
#include "platform/skeletal/AnimationStateData.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonData.h"

namespace platform {

const std::string& TrackEntry::getAnimationName() const {
    return animation_->getName();
}

float TrackEntry::getDuration() const {
    return animation_->getDuration();
}

// A mix that is 0.1 s into 0.4 s gives 0.25. With no mix, or one of zero length, the entry counts
// in full, which also avoids dividing by zero.
float TrackEntry::getMixAlpha() const {
    if (!mixingFrom_ || mixDuration_ <= 0) return 1;
    return std::min(1.0f, mixTime_ / mixDuration_);
}

namespace {

bool keysAttachment(const AnimationClip& animation, int slotIndex) {
    for (const auto& timeline : animation.getTimelines()) {
        auto* attachments = dynamic_cast<const AttachmentTimeline*>(timeline.get());
        if (attachments && attachments->slotIndex == slotIndex) return true;
    }
    return false;
}

bool keysDrawOrder(const AnimationClip& animation) {
    for (const auto& timeline : animation.getTimelines()) {
        if (dynamic_cast<const DrawOrderTimeline*>(timeline.get())) return true;
    }
    return false;
}

// What an animation switched (attachments, drawing order) goes back to the setup
// pose when the animation replacing it does not key it: a reaction that closed the
// eyes does not leave them closed under an idle loop that never touches them.
void restoreSwitchedState(Skeleton& skeleton, const AnimationClip& outgoing, const AnimationClip& incoming) {
    for (const auto& timeline : outgoing.getTimelines()) {
        auto* attachments = dynamic_cast<const AttachmentTimeline*>(timeline.get());
        if (!attachments || keysAttachment(incoming, attachments->slotIndex)) continue;
        Slot& slot = *skeleton.getSlots()[attachments->slotIndex];
        const std::string& setup = slot.getSetupAttachmentName();
        // A slot whose setup attachment name is empty is cleared, not looked up.
        slot.setAttachment(setup.empty() ? nullptr : skeleton.getAttachment(attachments->slotIndex, setup));
    }
    if (keysDrawOrder(outgoing) && !keysDrawOrder(incoming)) {
        std::vector<Slot*>& drawOrder = skeleton.getDrawOrder();
        const auto& slots = skeleton.getSlots();
        for (size_t i = 0; i < slots.size() && i < drawOrder.size(); ++i)
            drawOrder[i] = slots[i].get();
    }
}

}  // namespace

AnimationState::AnimationState(const AnimationStateData& data) : data_(data) {}

AnimationState::~AnimationState() = default;

bool AnimationState::validTrack(int trackIndex, const char* who) const {
    if (trackIndex >= 0 && trackIndex < kMaxTracks) return true;
    PLATFORM_LOG_ERROR("AnimationState::%s: track %d out of range", who, trackIndex);
    return false;
}

std::shared_ptr<TrackEntry> AnimationState::newEntry(int trackIndex, AnimationClip* animation, bool loop) {
    auto entry = std::make_shared<TrackEntry>();
    entry->animation_ = animation;
    entry->trackIndex_ = trackIndex;
    entry->loop_ = loop;
    return entry;
}

// Stores the event by value and shares ownership of the entry: queueEvents clears its events right
// after reporting, and a track may drop the entry before drain reaches it.
void AnimationState::report(const std::shared_ptr<TrackEntry>& entry, AnimationEventType type,
                            const Event* event, int loopCount) {
    Pending p{entry->trackIndex_, type, entry, event != nullptr, event ? *event : Event(), loopCount};
    pending_.push_back(std::move(p));
}

void AnimationState::drain() {
    // A listener may change the tracks and so add reports; they are delivered by the
    // outermost drain, in order, after the ones already waiting.
    if (draining_) return;
    draining_ = true;
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending p = pending_[i];  // a copy: the listener may grow the list
        if (listener_)
            listener_(p.trackIndex, p.type, *p.entry, p.hasEvent ? &p.event : nullptr, p.loopCount);
    }
    // Cleared only after the loop, because reports added by the listener go onto this same list
    // and are reached as its size grows.
    pending_.clear();
    draining_ = false;
}

// Swaps the track's entry and reports End for the old one before Start for the new one. Callers
// run drain afterwards, so the listener finds the new entry already in place.
void AnimationState::setCurrent(int trackIndex, std::shared_ptr<TrackEntry> entry) {
    if (static_cast<int>(tracks_.size()) <= trackIndex) tracks_.resize(trackIndex + 1);
    std::shared_ptr<TrackEntry> old = tracks_[trackIndex];
    if (old) {
        report(old, AnimationEventType::End, nullptr, 0);
        // The old entry's queue goes with it. In a hand-over, update holds its own reference to
        // the next entry, so that one survives.
        old->next_.reset();
        // An entry replaced before it was ever applied switched nothing itself.
        entry->replaced_ = old->lastTime_ >= 0 ? old->animation_ : old->replaced_;
        float mix = data_.getMix(old->animation_, entry->animation_);
        if (mix > 0) {
            // Only one level of cross-fade: what the old entry was fading from is dropped.
            old->mixingFrom_.reset();
            entry->mixingFrom_ = old;
            entry->mixDuration_ = mix;
            entry->mixTime_ = 0;
        }
    }
    tracks_[trackIndex] = std::move(entry);
    report(tracks_[trackIndex], AnimationEventType::Start, nullptr, 0);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const std::string& animationName, bool loop) {
    AnimationClip* animation = data_.getSkeletonData().findAnimation(animationName);
    if (!animation) {
        PLATFORM_LOG_ERROR("AnimationState::setAnimation: no animation \"%s\"", animationName.c_str());
        return nullptr;
    }
    return setAnimation(trackIndex, animation, loop);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, AnimationClip* animation, bool loop) {
    if (!animation || !validTrack(trackIndex, "setAnimation")) return nullptr;
    std::shared_ptr<TrackEntry> entry = newEntry(trackIndex, animation, loop);
    setCurrent(trackIndex, entry);
    drain();
    return entry.get();
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const std::string& animationName, bool loop,
                                         float delay) {
    AnimationClip* animation = data_.getSkeletonData().findAnimation(animationName);
    if (!animation) {
        PLATFORM_LOG_ERROR("AnimationState::addAnimation: no animation \"%s\"", animationName.c_str());
        return nullptr;
    }
    return addAnimation(trackIndex, animation, loop, delay);
}

TrackEntry* AnimationState::addAnimation(int trackIndex, AnimationClip* animation, bool loop, float delay) {
    if (!animation || !validTrack(trackIndex, "addAnimation")) return nullptr;
    std::shared_ptr<TrackEntry> entry = newEntry(trackIndex, animation, loop);
    TrackEntry* last = getCurrent(trackIndex);
    if (!last) {
        entry->delay_ = delay > 0 ? delay : 0;
        setCurrent(trackIndex, entry);
        drain();
        return entry.get();
    }
    while (last->next_)
        last = last->next_.get();
    if (delay <= 0) {
        // With a previous duration of 2 and a mix of 0.5, a delay of 0 becomes 1.5, so the fade
        // ends with the animation, and -0.25 becomes 1.25. A previous entry that loops is counted
        // to the end of its first pass.
        delay += last->getDuration() - data_.getMix(last->animation_, animation);
        if (delay < 0) delay = 0;
    }
    entry->delay_ = delay;
    last->next_ = entry;
    return entry.get();
}

// Queued entries and a running fade are dropped with the entry and get no reports of their own.
// The track list keeps its length, so getTrackCount does not change.
void AnimationState::clearTrack(int trackIndex) {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks_.size()) || !tracks_[trackIndex]) return;
    std::shared_ptr<TrackEntry> old = std::move(tracks_[trackIndex]);
    tracks_[trackIndex].reset();
    report(old, AnimationEventType::End, nullptr, 0);
    old->next_.reset();
    old->mixingFrom_.reset();
    drain();
}

void AnimationState::clearTracks() {
    // Ends are reported once every track is empty, so a listener sees a clear state.
    bool wasDraining = draining_;
    draining_ = true;
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i)
        clearTrack(i);
    // When a listener made this call the flag was already up, so the drain below returns and the
    // outer one delivers the reports.
    draining_ = wasDraining;
    drain();
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[trackIndex].get();
}

void AnimationState::update(float dt) {
    dt *= timeScale_;
    // The negated test also drops a NaN step.
    if (!(dt > 0) || !std::isfinite(dt)) return;  // time never runs backwards
    for (size_t i = 0; i < tracks_.size(); ++i) {
        std::shared_ptr<TrackEntry> current = tracks_[i];
        if (!current) continue;
        float delta = dt * current->timeScale;
        // A wait is paid off first and only the excess becomes play time: a delay of 0.1 and a
        // delta of 0.25 leave 0.15.
        if (current->delay_ > 0) {
            current->delay_ -= delta;
            if (current->delay_ > 0) continue;
            delta = -current->delay_;
            current->delay_ = 0;
        }
        current->time_ += delta;
        if (TrackEntry* from = current->mixingFrom_.get()) {
            from->time_ += delta * from->timeScale;
            current->mixTime_ += delta;
            if (current->mixTime_ >= current->mixDuration_) current->mixingFrom_.reset();
        }
        // A track makes at most one hand-over per update; the new entry's own queue is looked at
        // in the next one. A current time of 1.6 against a queued delay of 1.5 starts the next
        // entry at 0.1, with its fade 0.1 in as well.
        std::shared_ptr<TrackEntry> next = current->next_;
        if (next && current->time_ >= next->delay_) {
            // What the old entry played since the last apply is still reported (its
            // completion above all), and the time past the queued start is not lost.
            queueEvents(current);
            current->lastTime_ = current->time_;
            float carried = current->time_ - next->delay_;
            // Must be zero before the entry becomes current, since from then on a delay means
            // waiting and apply would skip it.
            next->delay_ = 0;
            setCurrent(static_cast<int>(i), next);
            // Set after setCurrent, which puts the mix time back to 0.
            next->time_ = carried;
            if (next->mixingFrom_) next->mixTime_ = carried;
        }
    }
    drain();
}

void AnimationState::queueEvents(const std::shared_ptr<TrackEntry>& entry) {
    const AnimationClip& animation = *entry->animation_;
    float duration = animation.getDuration();
    float last = entry->lastTime_, now = entry->time_;
    // Before the first apply the last time is -1, so even a time of 0 gets past this check and a
    // key at 0 is reported.
    if (last >= 0 && now <= last) return;
    std::vector<Event> events;
    auto reportEvents = [&]() {
        for (const Event& e : events)
            report(entry, AnimationEventType::Event, &e, 0);
        events.clear();
    };
    if (entry->loop_ && duration > 0) {
        // With a duration of 2, going from 1.5 to 2.5 moves from loop 0 to loop 1: events in (1.5,
        // 2] come first, then Complete with a count of 1, then events up to 0.5. A jump from 1.5
        // to 6.5 gives a single Complete with a count of 3.
        float lastLoop = last < 0 ? 0 : std::floor(last / duration);
        float nowLoop = std::floor(now / duration);
        float localLast = last < 0 ? -1 : last - lastLoop * duration;
        float localNow = now - nowLoop * duration;
        if (nowLoop == lastLoop) {
            animation.collectEvents(localLast, localNow, events);
            reportEvents();
            return;
        }
        // Across a loop boundary: the rest of the old loop, the completion, the new loop.
        animation.collectEvents(localLast, duration, events);
        reportEvents();
        // The cap keeps the float within int range for the cast.
        report(entry, AnimationEventType::Complete, nullptr, static_cast<int>(std::min(nowLoop, 1e9f)));
        // Starting from -1 includes a key at 0 of the new loop.
        animation.collectEvents(-1, localNow, events);
        reportEvents();
        return;
    }
    animation.collectEvents(last, std::min(now, duration), events);
    reportEvents();
    // True only for the step that reaches the end, so an animation held there does not complete
    // again. A zero-length one, looping or not, comes through here and completes on its first
    // apply.
    if (last < duration && now >= duration) report(entry, AnimationEventType::Complete, nullptr, 1);
}

bool AnimationState::apply(Skeleton& skeleton) {
    bool any = false;
    for (const auto& entry : tracks_)
        any = any || (entry && entry->delay_ <= 0);
    if (!any) return false;
    // Attachments and drawing order are not reset here; they persist between applies, which is why
    // a replaced animation needs restoreSwitchedState.
    skeleton.setBonesToSetupPose();
    for (const auto& slot : skeleton.getSlots())
        slot->setColorToSetupPose();
    bool first = true;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        std::shared_ptr<TrackEntry> entry = tracks_[i];
        if (!entry || entry->delay_ > 0) continue;
        // The lowest playing track starts from the setup pose, so its cross-fade is a
        // straight weighted sum; higher tracks move the pose below them towards theirs.
        MixBlend blend = first ? MixBlend::FromSetup : MixBlend::FromCurrent;
        first = false;
        float alpha = 1;
        if (TrackEntry* from = entry->mixingFrom_.get()) {
            alpha = entry->getMixAlpha();
            // At an alpha of 0.25 over the setup pose the two weigh 0.75 and 0.25. On a higher
            // track the outgoing one is applied in full and the new one then moves the pose by a
            // quarter. The outgoing discrete timelines are left out, so they do not compete with
            // the new animation's.
            float fromAlpha = blend == MixBlend::FromSetup ? 1 - alpha : 1;
            from->animation_->apply(skeleton, from->time_, from->loop_, fromAlpha, blend, false);
        }
        // Done before the new animation is applied, so its own keys win, and only on its first
        // apply.
        if (entry->replaced_) {
            restoreSwitchedState(skeleton, *entry->replaced_, *entry->animation_);
            entry->replaced_ = nullptr;
        }
        entry->animation_->apply(skeleton, entry->time_, entry->loop_, alpha, blend, true);
        queueEvents(entry);
        entry->lastTime_ = entry->time_;
    }
    // The listener runs after the last track is posed, so track changes it makes show from the
    // next apply.
    drain();
    return true;
}

}  // namespace platform
