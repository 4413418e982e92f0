/*
 * Builds a tuft, picks its picture and moves it between the long, short, root and shaved states.
 * Three flags hold the state: each transition sets at most one and clears the others, then the
 * file name is built from the flags, curl and colour number, so these must be up to date before a
 * picture is loaded. Leaving the long state stores scales and anchor, which returning to it puts
 * back. Restoring a saved pose sets the plain values first and runs the state change last, so that
 * one load shows them all.
 */
#include "game/Hair.h"

#include <cmath>
#include <cstdio>

#include "game/HairInfo.h"
#include "game/HairModel.h"
#include "game/HairRider.h"
#include "platform/base/Value.h"
#include "toolkit/QZUtils.h"

std::vector<float> Hair::s_hairDegreesArray;

namespace {

constexpr int kDirections = 36;

// Pads with zeros to at least three digits: 7 gives "007", while 1234 stays "1234".
std::string threeDigits(int number) {
    char digits[16];  // any int fits
    std::snprintf(digits, sizeof digits, "%03d", number);
    return digits;
}

}  // namespace

// Shows no picture yet; create loads it. The state changes read hairInfo_ without a check, so it
// must not be null, which create ensures.
Hair::Hair(HairInfo* hairInfo, bool topHair, int hairNo)
    : hairNo_(hairNo), hairInfo_(hairInfo), topHair_(topHair) {}

Hair::~Hair() {
    // Riders outlive a tuft in their own layer: they must not keep pointing at it.
    for (HairRider* rider : riders_) {
        // A rider may have been bound to another tuft since it was listed; that newer owner must
        // stay. The list's reference is released either way.
        if (rider->getOwnerHair() == this) rider->setOwnerHair(nullptr);
        rider->riderNode()->release();
    }
    riders_.clear();
    for (HairRider* rider : leavingRiders_) {
        if (rider->getOwnerHair() == this) rider->setOwnerHair(nullptr);
        rider->riderNode()->release();
    }
    leavingRiders_.clear();
}

Hair* Hair::create(const std::string& file, HairInfo* hairInfo, bool topHair, int hairNo) {
    if (!hairInfo) {
        qzLog("Hair::create", "no hair info");
        return nullptr;
    }
    // Shared by all tufts and filled once: 36 entries, i * 10, so index 9 holds 90 degrees.
    if (s_hairDegreesArray.empty()) {
        for (int i = 0; i < kDirections; ++i)
            s_hairDegreesArray.push_back(static_cast<float>(i * 10));
    }
    Hair* hair = new Hair(hairInfo, topHair, hairNo);
    hair->autorelease();
    hair->initWithFile(file);
    return hair;
}

bool Hair::initWithFile(const std::string& file) {
    // The name is stored before loading, so after a failed load it is the name asked for, not that
    // of the picture still shown.
    fileName_ = file;
    // A missing picture keeps what the tuft showed; a tuft that never had one is an
    // empty sprite, so every later state change still works on it.
    if (!platform::Sprite::initWithFile(file) && !texture_) {
        platform::Sprite::initWithTexture(nullptr, platform::Rect(), false);
    }
    return true;
}

void Hair::setRotation(float degrees) {
    platform::Sprite::setRotation(degrees);
    normalHair();
}

// ---- pictures

std::string Hair::getCurrentStatusHairFileName(bool drop) const {
    // Shaved comes first and ignores colour, curl and drop; the colour number is kept for when the
    // hair is back.
    if (noneMode_) return "haircut/hair_none.png";
    std::string name = "haircut/model" + std::to_string(g_modelNo) + "/hairs/";
    if (rootMode_) {
        name += "root";
    } else {
        // With model 2, a short tuft with the first curl and colour 7 gives
        // "haircut/model2/hairs/short_curly/007.png". A root tuft takes neither the curl nor the
        // drop suffix.
        name += shortHair_ ? "short" : "long";
        if (curly_) {
            name += "_curly";
        } else if (curly2_) {
            name += "_curly2";
        }
        if (drop) name += "_drop";
    }
    return name + "/" + threeDigits(hairColorNo_) + ".png";
}

void Hair::loadHairSprite(const platform::Point& anchor) {
    // Colour and rotation are read before the load and set again after it, so they hold whatever
    // the load does to them.
    platform::Color3B color = getColor();
    float rotation = getRotation();
    initWithFile(getCurrentStatusHairFileName(false));
    setScaleX(1);
    setScaleY(1);
    setAnchorPoint(anchor);
    setColor(color);
    setRotation(rotation);
}

void Hair::loadNewSpriteTexture(const std::string& file) {
    platform::Point anchor = getAnchorPoint();
    platform::Color3B color = getColor();
    uint8_t opacity = getOpacity();
    float rotation = getRotation();
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    initWithFile(file);
    setAnchorPoint(anchor);
    setColor(color);
    setOpacity(opacity);
    // The base class call leaves the drawing order alone, as the direction has not changed; the
    // override would recompute it.
    platform::Sprite::setRotation(rotation);
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Hair::setCurlStyle(int style) {
    curly_ = style == 1;
    curly2_ = style == 2;
}

// ---- length states

void Hair::saveNormalHairStatus() {
    // Outside the long state the scales are those of another picture, usually 1. Going from short
    // to root must not overwrite the stored long length with them.
    if (!isHairNormalMode()) return;
    normalScaleX_ = getScaleX();
    normalScaleY_ = getScaleY();
    normalAnchorPoint_ = getAnchorPoint();
}

void Hair::restoreNormalHairStatus() {
    if (isHairNormalMode()) return;
    restoreLongState(true);
}

void Hair::restoreLongState(bool adjustRiders) {
    // The flags are cleared before the file name is built, or the old state's picture would be
    // loaded again.
    shortHair_ = rootMode_ = noneMode_ = false;
    platform::Color3B color = getColor();
    float rotation = getRotation();
    initWithFile(getCurrentStatusHairFileName(false));
    setColor(color);
    setAnchorPoint(normalAnchorPoint_);
    setScaleX(normalScaleX_);
    setScaleY(normalScaleY_);
    setRotation(rotation);
    // Going short stretched the riders' places by the length; growing back takes the
    // shortest length as the start.
    if (adjustRiders && hairInfo_->minScale > 0) {
        // A place at 80 with minScale 0.4 moves to 200. The check above keeps a zero minScale from
        // dividing.
        for (HairRider* rider : riders_)
            rider->getPositionInHair().x /= hairInfo_->minScale;
    }
}

void Hair::gotoHairShortMode() {
    if (shortHair_) return;
    // Riders beyond the shortest length leave first, while the places are not yet scaled. The
    // scaling below needs the old horizontal scale, so it must run before loadHairSprite sets it
    // to 1.
    checkCutTopper(getContentSize().width * hairInfo_->minScale);
    for (HairRider* rider : riders_)
        rider->getPositionInHair().x *= getScaleX();
    // Must come before the flag is set and the picture loaded: it saves only while the tuft is
    // long, and the load replaces scales and anchor.
    saveNormalHairStatus();
    shortHair_ = true;
    noneMode_ = rootMode_ = false;
    loadHairSprite(hairInfo_->shortAnchor);
}

void Hair::gotoHairRootMode() {
    if (rootMode_) return;
    saveNormalHairStatus();
    rootMode_ = true;
    shortHair_ = noneMode_ = false;
    loadHairSprite(hairInfo_->rootAnchor);
    // loadHairSprite puts the old rotation back, so the upright pose has to be set after it. The
    // shaved state keeps its rotation instead.
    setRotation(0);
    checkCutTopper(-1000);
    removeHairWater();
}

void Hair::gotoHairNoneMode() {
    if (noneMode_) return;
    saveNormalHairStatus();
    noneMode_ = true;
    shortHair_ = rootMode_ = false;
    loadHairSprite(platform::Point(0.5f, 0.5f));
    checkCutTopper(-1000);
    removeHairWater();
}

// ---- saved poses

namespace {

// Clears ok on a missing or non-text entry but never sets it to true, so one bad entry marks the
// whole pose while the others are still applied.
const platform::Value* poseEntry(const platform::ValueDict& dict, const char* key, bool& ok) {
    const platform::Value* value = dict.find(key);
    if (!value || value->isArray() || value->isDict() || value->isData()) {
        qzLog("Hair::restoreHairFromDict", (std::string("no text for ") + key).c_str());
        ok = false;
        return nullptr;
    }
    return value;
}

}  // namespace

bool Hair::restoreHairFromDict(const platform::ValueDict& dict) {
    const char* const function = "Hair::restoreHairFromDict";
    bool ok = true;
    // Colour and curl only change fields here; the picture follows in the status step, which
    // builds the file name from them.
    if (const platform::Value* color = poseEntry(dict, "color", ok)) {
        int number = color->asInt();
        if (number >= 1) {
            hairColorNo_ = number;
        } else {
            qzLog(function, "colour number below 1", number);
            ok = false;
        }
    }
    if (const platform::Value* curly = poseEntry(dict, "curly", ok)) setCurlStyle(curly->asInt());
    if (const platform::Value* rotation = poseEntry(dict, "rotation", ok)) {
        float degrees = rotation->asFloat();
        // Infinity and NaN are refused, since the rotation also decides the drawing order.
        if (std::isfinite(degrees)) {
            setRotation(degrees);
        } else {
            qzLog(function, "rotation out of range");
            ok = false;
        }
    }
    bool scaleGiven = false;
    if (const platform::Value* scale = poseEntry(dict, "scale", ok)) {
        // Starts from the current scales, and nothing is set until both numbers have proved
        // finite.
        float x = getScaleX(), y = getScaleY();
        if (scale->asString().find(',') != std::string::npos) QZUtils::parsePositionString(scale, x, y);
        if (scale->asString().find(',') != std::string::npos && std::isfinite(x) && std::isfinite(y)) {
            setScaleX(x);
            setScaleY(y);
            scaleGiven = true;
        } else {
            qzLog(function, "scale is not {x,y}");
            ok = false;
        }
    }
    // Without a status the tuft keeps its state but still shows the new colour and curl.
    const platform::Value* statusValue = poseEntry(dict, "status", ok);
    int status = statusValue ? statusValue->asInt() : debug_getHairStatusNo();

    // The pose's scale is the tuft's long length. A long tuft saves it on leaving the
    // long state; any other tuft takes it as its normal length here.
    if (scaleGiven && !isHairNormalMode()) {
        // Showing a short, root or shaved picture sets the scales to 1, so a given length of 0.8
        // would be lost if it were not stored here for the return to long.
        normalScaleX_ = getScaleX();
        normalScaleY_ = getScaleY();
    }
    // Already in the state asked for, the transition would do nothing: the picture
    // (new colour, new curl) is shown here.
    auto reapply = [&](const platform::Point& anchor) { loadHairSprite(anchor); };
    // Any number other than 1, 2 or 3 means long.
    switch (status) {
        case 1:
            if (shortHair_) {
                reapply(hairInfo_->shortAnchor);
            } else {
                gotoHairShortMode();
            }
            break;
        case 2:
            if (rootMode_) {
                reapply(hairInfo_->rootAnchor);
                // The pose's rotation was applied above and kept by the reload; a root tuft stands
                // at 0 all the same, as in gotoHairRootMode.
                setRotation(0);
            } else {
                gotoHairRootMode();
            }
            break;
        case 3:
            if (noneMode_) {
                reapply(platform::Point(0.5f, 0.5f));
            } else {
                gotoHairNoneMode();
            }
            break;
        default:
            if (isHairNormalMode()) {
                // Long already: its riders were never stretched, so their places stay.
                saveNormalHairStatus();
                // Puts back the scales and anchor saved just before, so the reload shows the new
                // colour and curl at the pose's length.
                restoreLongState(false);
            } else {
                restoreLongState(true);
            }
            break;
    }
    return ok;
}

// Same numbers as the status cases of restoreHairFromDict, so a saved value leads back to the same
// state.
int Hair::debug_getHairStatusNo() const {
    if (noneMode_) return 3;
    if (rootMode_) return 2;
    if (shortHair_) return 1;
    return 0;
}

// Matches setCurlStyle: passing the result back gives the same curl.
int Hair::debug_getHairCurly() const {
    if (curly_) return 1;
    if (curly2_) return 2;
    return 0;
}

std::string Hair::describe() const {
    return "Hair #" + std::to_string(hairNo_) + (topHair_ ? " front " : " back ") + fileName_ + " " +
           platform::Sprite::describe();
}
