// Bezier paths from a plist: "points" holds anchors with their arriving and leaving
// control points ('{x,y}|{x,y}|{x,y}'), "curves" lists point indices per curve.
#include <cmath>

#include "platform/action/ActionInstant.h"
#include "platform/action/ActionMotion.h"
#include "platform/base/Value.h"
#include "platform/data/PlistReader.h"
#include "toolkit/QZUtils.h"

namespace {

// Builds one list of actions per curve from plist text. readBezierActionPlist loads the dictionary
// and passes it to readBezierActionDict, which parses the points first and then walks each curve's
// indices. The first index becomes a Place at that anchor, and each later one a BezierTo. A
// refusal at any step logs its reason and returns an empty result, dropping the curves already
// built.
struct PathPoint {
    platform::Point anchor;
    platform::Point arriving;  // the control point of a segment that ends here
    platform::Point leaving;   // the control point of a segment that starts here
};

PathPoint readPathPoint(const std::string& text) {
    PathPoint p;
    size_t first = text.find('|');
    size_t second = first == std::string::npos ? std::string::npos : text.find('|', first + 1);
    // Without a '|', first is npos and the whole text is taken as the anchor.
    QZUtils::parsePositionCString(text.substr(0, first).c_str(), p.anchor.x, p.anchor.y);
    if (first != std::string::npos) {
        // For "{0,0}|{1,2}|{3,4}" the bars are at 5 and 11, so five characters from index 6 give
        // "{1,2}".
        std::string arriving =
            text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        QZUtils::parsePositionCString(arriving.c_str(), p.arriving.x, p.arriving.y);
    }
    if (second != std::string::npos)
        QZUtils::parsePositionCString(text.substr(second + 1).c_str(), p.leaving.x, p.leaving.y);
    return p;
}

std::vector<QZBezierCurve> refuse(const char* why) {
    qzLog("readBezierActionPlist", why);
    return {};
}

}  // namespace

std::vector<QZBezierCurve> QZUtils::readBezierActionPlist(const char* file, float segmentDuration,
                                                          bool closed) {
    if (!file) return refuse("no file");
    platform::ValueDict dict;
    if (!platform::PlistReader::readDictionary(file, dict)) return refuse("cannot read the file");
    return readBezierActionDict(dict, segmentDuration, closed);
}

std::vector<QZBezierCurve> QZUtils::readBezierActionDict(const platform::ValueDict& dict,
                                                         float segmentDuration, bool closed) {
    const platform::ValueArray* pointTexts = dict.getArray("points");
    const platform::ValueArray* curveTexts = dict.getArray("curves");
    if (!pointTexts || !curveTexts) return refuse("missing points or curves");
    // Zero is accepted; negative, infinite and NaN durations are not.
    if (!std::isfinite(segmentDuration) || segmentDuration < 0) return refuse("bad segment duration");

    std::vector<PathPoint> points;
    points.reserve(pointTexts->size());
    for (const platform::Value& text : *pointTexts)
        points.push_back(readPathPoint(text.asString()));
    // Signed, so that parsed indices, which may be negative, compare correctly.
    const int count = static_cast<int>(points.size());

    std::vector<QZBezierCurve> curves;
    for (const platform::Value& text : *curveTexts) {
        std::vector<int> indices;
        parseIntString(text.asString().c_str(), indices);
        QZBezierCurve actions;
        for (size_t j = 0; j < indices.size(); ++j) {
            const int i = indices[j];
            platform::FiniteTimeAction* action = nullptr;
            if (j == 0) {
                if (i < 0 || i >= count) return refuse("first index outside the points");
                action = platform::Place::create(points[i].anchor);
            } else {
                platform::BezierConfig config;
                // The last index's own value is not used: 0,1,2,0 over three points ends with a
                // segment from point 2 to point 0. Reaching this branch means the first index
                // passed its range check, so points cannot be empty.
                if (closed && j + 1 == indices.size()) {
                    // The closing segment runs from the last point of the file back to the first.
                    config.endPosition = points[0].anchor;
                    config.controlPoint1 = points[count - 1].leaving;
                    config.controlPoint2 = points[0].arriving;
                } else {
                    // A segment leaves from the preceding entry of "points", so index 0 has none.
                    if (i == 0) return refuse("index 0 after the first position");
                    if (i < 1 || i >= count) return refuse("index outside the points");
                    config.endPosition = points[i].anchor;
                    // After index 0, index 3 takes its first control point from point 2, not from
                    // point 0.
                    config.controlPoint1 = points[i - 1].leaving;
                    config.controlPoint2 = points[i].arriving;
                }
                action = platform::BezierTo::create(segmentDuration, config);
            }
            if (!action) return refuse("bad point");
            actions.push_back(action);
        }
        // An entry without indices still adds an empty curve, so results line up with the entries
        // of "curves".
        curves.push_back(std::move(actions));
    }
    return curves;
}
