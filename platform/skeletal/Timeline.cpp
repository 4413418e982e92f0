/*
 * Evaluates keyed animation tracks at a point in time and writes the result into a skeleton's
 * bones, slots and drawing order, or gathers the events passed on the way. An apply asks locate
 * for the key at or before the time and an eased fraction, mixes that key with the next, and
 * blends the result into the pose by alpha. Before the first key it leaves the pose untouched.
 * With MixBlend::FromSetup the pose must already be reset to setup, because offsets are added to
 * it. Attachments and drawing order switch whole and ignore alpha.
 */
#include "platform/skeletal/Timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/skeletal/Bone.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonData.h"

namespace platform {

namespace {

// The shorter way round between two angles, in (-180, 180].
float wrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so both ends need a correction: 350 becomes -10, -190
    // becomes 170 and -180 becomes 180.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees <= -180) degrees += 360;
    return degrees;
}

float lerp(float from, float to, float p) {
    return from + (to - from) * p;
}

}  // namespace

int Timeline::locate(float time, const std::vector<Curve>& curves, float* percent) const {
    *percent = 0;
    if (times.empty() || time < times.front()) return -1;
    // upper_bound finds the first key strictly after the time, so of several keys at one time the
    // last wins. With keys 0, 1, 2 and time 1.5, next is 2, frame is 1 and p is 0.5 before easing.
    size_t next = std::upper_bound(times.begin(), times.end(), time) - times.begin();
    if (next >= times.size()) return static_cast<int>(times.size()) - 1;
    int frame = static_cast<int>(next) - 1;
    float span = times[next] - times[frame];
    float p = span > 0 ? (time - times[frame]) / span : 1;
    *percent = curves.empty() ? 0 : curves[frame].apply(p);
    return frame;
}

void RotateTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const {
    float p = 0;
    int frame = locate(time, curves, &p);
    if (frame < 0) return;
    float angle = angles[frame];
    // On the last key p is 0, which keeps frame + 1 in range. From 170 to -170 the wrapped step is
    // 20, so halfway gives 180 rather than 0.
    if (p > 0) angle += wrapDegrees(angles[frame + 1] - angles[frame]) * p;
    Bone& bone = *skeleton.getBones()[boneIndex];
    if (blend == MixBlend::FromSetup) {
        bone.rotation += angle * alpha;
    } else {
        float target = bone.getData().rotation + angle;
        bone.rotation += wrapDegrees(target - bone.rotation) * alpha;
    }
}

bool BoneXYTimeline::sample(float time, float* x, float* y) const {
    float p = 0;
    int frame = locate(time, curves, &p);
    if (frame < 0) return false;
    *x = xs[frame];
    *y = ys[frame];
    if (p > 0) {
        *x = lerp(*x, xs[frame + 1], p);
        *y = lerp(*y, ys[frame + 1], p);
    }
    return true;
}

void TranslateTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const {
    float x = 0, y = 0;
    if (!sample(time, &x, &y)) return;
    Bone& bone = *skeleton.getBones()[boneIndex];
    if (blend == MixBlend::FromSetup) {
        bone.x += x * alpha;
        bone.y += y * alpha;
    } else {
        bone.x += (bone.getData().x + x - bone.x) * alpha;
        bone.y += (bone.getData().y + y - bone.y) * alpha;
    }
}

void ScaleTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const {
    float x = 0, y = 0;
    if (!sample(time, &x, &y)) return;
    Bone& bone = *skeleton.getBones()[boneIndex];
    float targetX = bone.getData().scaleX * x, targetY = bone.getData().scaleY * y;
    if (blend == MixBlend::FromSetup) {
        // The offset from setup is added, not the factor: setup scale 2 and key value 1.5 make the
        // target 3, and alpha 0.5 adds 0.5.
        bone.scaleX += (targetX - bone.getData().scaleX) * alpha;
        bone.scaleY += (targetY - bone.getData().scaleY) * alpha;
    } else {
        bone.scaleX += (targetX - bone.scaleX) * alpha;
        bone.scaleY += (targetY - bone.scaleY) * alpha;
    }
}

void ColorTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const {
    float p = 0;
    int frame = locate(time, curves, &p);
    if (frame < 0) return;
    float c[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = rgba[frame * 4 + i];
        if (p > 0) c[i] = lerp(c[i], rgba[(frame + 1) * 4 + i], p);
    }
    Slot& slot = *skeleton.getSlots()[slotIndex];
    const SlotData& setup = slot.getData();
    float* channels[4] = {&slot.r, &slot.g, &slot.b, &slot.a};
    const float setupChannels[4] = {setup.r, setup.g, setup.b, setup.a};
    for (int i = 0; i < 4; ++i) {
        if (blend == MixBlend::FromSetup) {
            *channels[i] += (c[i] - setupChannels[i]) * alpha;
        } else {
            *channels[i] += (c[i] - *channels[i]) * alpha;
        }
    }
}

void AttachmentTimeline::apply(Skeleton& skeleton, float time, float, MixBlend) const {
    float p = 0;
    int frame = locate(time, {}, &p);  // never eased: the curves are not consulted
    if (frame < 0) return;
    Slot& slot = *skeleton.getSlots()[slotIndex];
    const std::string& name = names[frame];
    slot.setAttachment(name.empty() ? nullptr : skeleton.getAttachment(slotIndex, name));
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float time, float, MixBlend) const {
    float p = 0;
    int frame = locate(time, {}, &p);
    if (frame < 0) return;
    std::vector<Slot*>& drawOrder = skeleton.getDrawOrder();
    const auto& slots = skeleton.getSlots();
    const std::vector<int>& order = orders[frame];
    // An empty order is a key of its own: it puts the setup order back after an earlier key
    // changed it.
    if (order.empty()) {
        for (size_t i = 0; i < slots.size(); ++i)
            drawOrder[i] = slots[i].get();
        return;
    }
    for (size_t i = 0; i < order.size() && i < drawOrder.size(); ++i)
        drawOrder[i] = slots[order[i]].get();
}

void EventTimeline::collect(float lastTime, float time, std::vector<Event>& out) const {
    if (times.empty() || time < times.front()) return;
    // The range excludes lastTime and includes time, so consecutive calls report an event once. A
    // key at 0 needs a lastTime below 0 to be collected.
    size_t first = std::upper_bound(times.begin(), times.end(), lastTime) - times.begin();
    for (size_t i = first; i < times.size() && times[i] <= time; ++i)
        out.push_back(events[i]);
}

}  // namespace platform
