// The hair layout record shared by every tuft of the pet: the anchor points and the
// length range of the states, the hair and face rectangles of the front layout and
// the layers the riders and the body live in. The salon scene owns it; it is filled
// from the pet's hair info file (pet folder + "/hairs/info.plist") and the layouts.
#pragma once

#include <string>

#include "platform/base/Geometry.h"

namespace platform {
class Node;
class ValueDict;
}  // namespace platform

struct HairInfo {
    platform::Point normalAnchor{0.5f, 0.5f};  // long tufts, unit coordinates of the picture
    float minScale = 1.0f;                     // shortest long tuft; at or below it a cut changes state
    float maxScale = 1.0f;                     // regrowing stops here
    platform::Point shortAnchor{0.5f, 0.5f};
    platform::Point rootAnchor{0.5f, 0.5f};
    const platform::Rect* hairRect = nullptr;   // "rect_hair" of the front layout; not owned
    const platform::Rect* faceRect = nullptr;   // "rect_face" of the front layout; not owned
    platform::Node* frontRiderLayer = nullptr;  // riders of front tufts; not retained
    platform::Node* backRiderLayer = nullptr;   // riders of back tufts; not retained
    platform::Node* bodyLayer = nullptr;        // follows the pet's body slot; not retained

    // Takes "normal" → "anchor", "minScale", "maxScale", "short" → "anchor" and
    // "root" → "anchor" (scalars read as text). On a missing or malformed entry, or a
    // length range that is not 0 < minScale ≤ maxScale, answers false with a log line
    // and leaves the record as it was.
    bool readFromDict(const platform::ValueDict& root);
    bool readFromFile(const std::string& file);  // a plist file, found through the search paths
};
