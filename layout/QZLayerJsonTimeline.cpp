// The file's timelines turned into actions: each animated node's key frames
// become one sequence of timed steps (move, rotate, scale and fade together,
// eased by the frame's tween), repeated forever for a looping timeline.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "layout/QZLayerJson.h"
#include "layout/ZRJson.h"
#include "platform/action/ActionColor.h"
#include "platform/action/ActionEase.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "toolkit/QZUtils.h"

using platform::ActionInterval;
using platform::EaseCurve;
using platform::Node;
using platform::Point;
using zr::Json;

namespace {

// Steps longer than this are cut: a frame id in the billions would otherwise
// make an action that never ends in practice.
constexpr float kMaxStepSeconds = 3600.0f * 24;

// Keeps NaN and infinity in the file out of positions, scales, durations and curve points, where
// they would spread through later arithmetic.
float finiteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// Tween types 1 to 27 in file order; 0 and unknown values run unchanged.
ActionInterval* eased(ActionInterval* action, int tweenType, Json* keyFrame) {
    // Indexed by the tween type minus one, so type 4 takes index 3, QuadIn, and type 27 takes the
    // last entry. Reordering the list changes how existing files play.
    static const EaseCurve kCurves[] = {
        EaseCurve::SineIn,      EaseCurve::SineOut,   EaseCurve::SineInOut,   EaseCurve::QuadIn,
        EaseCurve::QuadOut,     EaseCurve::QuadInOut, EaseCurve::CubicIn,     EaseCurve::CubicOut,
        EaseCurve::CubicInOut,  EaseCurve::QuartIn,   EaseCurve::QuartOut,    EaseCurve::QuartInOut,
        EaseCurve::QuintIn,     EaseCurve::QuintOut,  EaseCurve::QuintInOut,  EaseCurve::ExpoIn,
        EaseCurve::ExpoOut,     EaseCurve::ExpoInOut, EaseCurve::CircleIn,    EaseCurve::CircleOut,
        EaseCurve::CircleInOut, EaseCurve::ElasticIn, EaseCurve::BackOut,     EaseCurve::BackInOut,
        EaseCurve::BounceIn,    EaseCurve::BounceOut, EaseCurve::BounceInOut,
    };
    constexpr int kCount = static_cast<int>(sizeof(kCurves) / sizeof(kCurves[0]));
    if (tweenType >= 1 && tweenType <= kCount) {
        ActionInterval* out = platform::ActionEase::create(action, kCurves[tweenType - 1]);
        // If the easing wrapper cannot be made, the plain action is kept, so the step still takes
        // its place in the sequence, only without the curve.
        return out ? out : action;
    }
    if (tweenType == -1) {
        // Eight numbers: four control points; the inner two (items 2 to 5) shape the curve.
        Json* parameters = zr::Json_getItem(keyFrame, "tweenParameter");
        // Anything but an array of exactly eight items leaves the step linear, so the reads of
        // items 2 to 5 below stay within the array.
        if (!parameters || parameters->type != zr::Json_Array || zr::Json_getSize(parameters) != 8)
            return action;
        float p[4];
        for (int i = 0; i < 4; ++i) {
            Json* item = zr::Json_getItemAt(parameters, i + 2);
            // An item that is not a number counts as 0 on its own; the other three values are
            // still used.
            p[i] = item && item->type == zr::Json_Number ? finiteOr(item->valueFloat, 0) : 0;
        }
        ActionInterval* out = platform::ActionEase::createBezier(action, p[0], p[1], p[2], p[3]);
        return out ? out : action;
    }
    return action;
}

}  // namespace

// The layer's nodes must exist before this runs, because animated names are looked up with
// getSubNodeByKey. A name without a node is skipped, and the rest of its timeline still loads.
void QZLayerJson::readJsonAnimations(Json* animation) {
    Json* list = zr::Json_getItem(animation, "actionlist");
    if (!list || list->type != zr::Json_Array) return;
    for (Json* entry = list->child; entry; entry = entry->next) {
        const char* name = zr::Json_getString(entry, "name", nullptr);
        Json* nodeList = zr::Json_getItem(entry, "actionnodelist");
        if (!name || !nodeList || nodeList->type != zr::Json_Array) {
            qzLog("QZLayerJson::readJsonAnimations", "an animation without a name or node list is skipped");
            continue;
        }
        const bool loop = zr::Json_getBool(entry, "loop", false);
        float unitTime = finiteOr(zr::Json_getFloat(entry, "unittime", 0.1f), 0.1f);
        // A negative unit would give negative durations. With 0 every step takes no time and the
        // node jumps from pose to pose.
        if (unitTime < 0) unitTime = 0;

        auto timeline = std::make_unique<QZJsonAnimation>();
        timeline->loop = loop;
        for (Json* animated = nodeList->child; animated; animated = animated->next) {
            Node* node = getSubNodeByKey(zr::Json_getString(animated, "name", nullptr));
            if (!node) continue;
            Json* frames = zr::Json_getItem(animated, "actionframelist");
            if (!frames || frames->type != zr::Json_Array || !frames->child) continue;

            // Positions are stored about the parent's anchor point, like "x" and "y".
            Point offset;
            if (Node* parent = node->getParent()) {
                offset = Point(parent->getContentSize().width * parent->getAnchorPoint().x,
                               parent->getContentSize().height * parent->getAnchorPoint().y);
            }
            std::vector<platform::FiniteTimeAction*> steps;
            // Time starts at frame 0 even when the first key frame is later. With a unit of 0.1
            // and a first frame id of 5, the node spends 0.5 seconds moving from its current pose
            // to that frame.
            int previousFrame = 0;
            for (Json* frame = frames->child; frame; frame = frame->next) {
                // With a unit of 0.1, frame ids 0, 10, 5, 20 give steps of 0, 1, 0 and 1 seconds.
                // The late 5 is applied at once, and the highest id so far stays 10, so 20 is
                // measured from there. Subtracting as double avoids integer overflow on extreme
                // ids.
                const int frameId = zr::Json_getInt(frame, "frameid", 0);
                // Frames out of order do not run time backwards.
                const double frames = std::max(0.0, static_cast<double>(frameId) - previousFrame);
                const float seconds = std::min(kMaxStepSeconds, static_cast<float>(frames * unitTime));
                previousFrame = std::max(previousFrame, frameId);
                // For a parent of 200 by 100 anchored at its middle the offset is (100, 50), so a
                // stored x of 20 becomes 120. A field missing from a frame takes its default, not
                // the value of the frame before.
                const Point position(finiteOr(zr::Json_getFloat(frame, "positionx", 0), 0) + offset.x,
                                     finiteOr(zr::Json_getFloat(frame, "positiony", 0), 0) + offset.y);
                const float rotation = finiteOr(zr::Json_getFloat(frame, "rotation", 0), 0);
                const float scaleX = finiteOr(zr::Json_getFloat(frame, "scalex", 1), 1);
                const float scaleY = finiteOr(zr::Json_getFloat(frame, "scaley", 1), 1);
                // Clamping has to come before the cast to eight bits, where 256 would wrap round
                // to 0 and make the node invisible.
                const int opacity = std::clamp(zr::Json_getInt(frame, "opacity", 255), 0, 255);
                // The four parts share one duration, so they end together at the key frame's pose.
                // The easing is then put round the whole group and bends all four alike.
                ActionInterval* step = platform::Spawn::create({
                    platform::MoveTo::create(seconds, position),
                    platform::RotateTo::create(seconds, rotation),
                    platform::ScaleTo::create(seconds, scaleX, scaleY),
                    platform::FadeTo::create(seconds, static_cast<uint8_t>(opacity)),
                });
                if (!step) continue;
                steps.push_back(eased(step, zr::Json_getInt(frame, "tweenType", 0), frame));
            }
            if (steps.empty()) continue;
            ActionInterval* sequence = platform::Sequence::create(steps);
            if (!sequence) continue;
            platform::Action* action = sequence;
            // Each node repeats its own sequence: one whose last frame is 10 starts again while
            // another is still on its way to frame 20.
            if (loop) action = platform::RepeatForever::create(sequence);
            if (!action) continue;
            action->setTag(zr::Json_getInt(animated, "ActionTag", 0));
            timeline->addNodeAction(node, action);
            // The timeline lasts as long as its longest node, counted for a single pass even when
            // it loops. With a unit of 0.1, nodes ending at frames 10 and 20 give 2 seconds.
            timeline->duration = std::max(timeline->duration, static_cast<float>(previousFrame * unitTime));
        }
        animations_[name] = std::move(timeline);  // a later animation of the same name wins
    }
}
