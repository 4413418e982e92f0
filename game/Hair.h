// One tuft of the pet's hair: a sprite whose picture follows its state (long, short,
// root, shaved; straight or one of two curls; a colour number), whose rotation is one
// of 36 directions when combed, whose horizontal scale is its length, and whose
// drawing order comes from its direction and the place of its root. It keeps the list
// of riders (accessories, bubbles) that sit on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/nodes/Sprite.h"

namespace platform {
class Touch;
class ValueDict;
}  // namespace platform
struct HairInfo;
class HairRider;

class Hair : public platform::Sprite {
public:
    // Tags on a tuft: actions 10 growing, 11 delayed end of growing, 12 shaking,
    // 15 swinging down under the shower; child 16 the water-drop emitter.
    static constexpr int kTagGrowing = 10;
    static constexpr int kTagGrowEnd = 11;
    static constexpr int kTagShaking = 12;
    static constexpr int kTagShowerSwing = 15;
    static constexpr int kTagWaterDrops = 16;

    // Tool kinds the care operations tell apart (the salon's tool numbers).
    static constexpr int kKindScissors = 3;
    static constexpr int kKindClipper = 4;
    static constexpr int kKindRazor = 5;
    static constexpr int kKindCurly = 7;
    static constexpr int kKindCurly2 = 8;
    static constexpr int kKindTowel = 32;
    static constexpr int kMostBubbles = 20;
    static constexpr int64_t kBubbleIntervalMs = 100;

    // The directions combing snaps to: 0, 10, … 350, filled by the first create.
    static std::vector<float> s_hairDegreesArray;

    // Autoreleased; null (with a log line) without a hair info record. A missing
    // picture leaves an empty tuft that still works.
    static Hair* create(const std::string& file, HairInfo* hairInfo, bool topHair, int hairNo);

    // Remembers the name in fileName, then shows the picture; always true.
    using platform::Sprite::initWithFile;
    bool initWithFile(const std::string& file) override;
    // Sets the rotation, then recomputes the drawing order.
    void setRotation(float degrees) override;

    // ---- pictures
    std::string getCurrentStatusHairFileName(bool drop) const;  // drop: a falling cut piece
    // Picture of the current state, scales 1, this anchor; colour and rotation kept.
    void loadHairSprite(const platform::Point& anchor);
    // Another picture, keeping anchor, colour, opacity, rotation and scales.
    void loadNewSpriteTexture(const std::string& file);
    const std::string& getFileName() const { return fileName_; }

    // ---- length states
    bool isHairNormalMode() const { return !shortHair_ && !rootMode_ && !noneMode_; }
    void saveNormalHairStatus();     // long only: scales and anchor become the normal ones
    void restoreNormalHairStatus();  // back to long with the normal scales and anchor
    void gotoHairShortMode();
    void gotoHairRootMode();
    void gotoHairNoneMode();
    bool isShortHair() const { return shortHair_; }
    bool isRootMode() const { return rootMode_; }
    bool isNoneMode() const { return noneMode_; }

    // ---- curl, colour, wetness
    bool isCurly() const { return curly_; }
    bool isCurly2() const { return curly2_; }
    void setCurlStyle(int style);  // 1 first curl, 2 second, anything else straight; no reload
    int getHairColorNo() const { return hairColorNo_; }
    void setHairColorNo(int colorNo) { hairColorNo_ = colorNo; }  // no reload
    bool isWet() const { return wet_; }

    // ---- direction and drawing order
    static int getRotationIndex(float angle);  // nearest of s_hairDegreesArray; ties take the smaller
    // One comb step towards targetAngle along the shorter arc; direction 1 = the stroke went right.
    void rotateOneStep(float targetAngle, int direction);
    void resetHairZOrder();
    void normalHair() { resetHairZOrder(); }
    // The drawing order for a rotation and root place (0 for a root tuft is the caller's).
    static int zOrderFor(float rotation, int defaultZOrderX, int defaultZOrderY);
    void setDefaultZOrderX(int x) { defaultZOrderX_ = x; }  // the order is not recomputed
    int getDefaultZOrderX() const { return defaultZOrderX_; }
    void setDefaultZOrderY(int y) { defaultZOrderY_ = y; }
    int getDefaultZOrderY() const { return defaultZOrderY_; }
    int getHairNo() const { return hairNo_; }
    bool isTopHair() const { return topHair_; }
    HairInfo* getHairInfo() const { return hairInfo_; }

    // ---- saved poses: "color", "curly", "rotation", "scale" {x,y}, "status", all text.
    // A missing or malformed entry keeps what the tuft had (false and a log line).
    bool restoreHairFromDict(const platform::ValueDict& dict);
    int debug_getHairStatusNo() const;  // 3 shaved, 2 root, 1 short, 0 long
    int debug_getHairColorNo() const { return hairColorNo_; }
    int debug_getHairCurly() const;  // 1 first curl, 2 second, 0 straight

    // ---- riders
    // A world point on the tuft binds the rider here (moved into the tuft's rider layer
    // at order 200) and answers true; elsewhere the rider is unbound and dropped from the list.
    bool checkTopperInHair(HairRider* topper, const platform::Point& worldPoint);
    // Riders whose place lies beyond x along the tuft leave at once, unbound; −1000
    // removes them all. A listed rider that is bound elsewhere by now is only forgotten.
    void checkCutTopper(float x);
    const std::vector<HairRider*>& getRiders() const { return riders_; }
    int getBubbleCount() const { return bubbleCount_; }
    void removeHairWater();  // the water-drop emitter, if any

    // ---- care operations. A touch is converted into the tuft's own space here; a
    // point or rectangle is in the front hair layout's space (the tuft's parent).
    // Cutting: hairCut on every tuft for each move of a blade (kind 3 scissors,
    // 4 clipper, 5 razor), then endHairCut on every tuft: true when this one was cut
    // (a piece and powder fall in the tuft's parent).
    void hairCut(platform::Touch* touch, int kind);
    bool endHairCut(int kind);
    bool isCutting() const { return cutting_; }
    const platform::Point& getCutPoint() const { return cutPoint_; }
    // Regrowing while the finger stays on or near the tuft; true when it is.
    bool hairGrow(const platform::Point& point);
    void endHairGrow();  // the tuft keeps the length reached
    // Combing (and towelling, kind 32, which also dries): one step towards `angle`;
    // direction 1 = the stroke went right. True on a long or short tuft under the touch.
    void beginCombHair(platform::Touch* touch);
    bool combHair(platform::Touch* touch, float angle, int direction, int kind);
    void endCombHair();  // the comb's stretch springs back
    bool isCombStretched() const { return combStretched_; }
    // Curling (kind 7 first curl, 8 second), straightening and dyeing shake the tuft
    // while the finger is on it.
    bool curlyHair(platform::Touch* touch, int kind);
    void endCurlyHair();
    bool straightHair(platform::Touch* touch);
    void endStraightHair();
    void dyeHair(platform::Touch* touch, int colorNo);
    void endDyeHair();
    void startShakeHairTimer();
    void stopShakeHair();
    void onShakeHairActionTimer();
    float getShakeRotation() const { return shakeRotation_; }
    // Shampoo: at most 20 bubbles, at least 100 ms apart; true when one was added.
    bool addBubble(platform::Touch* touch);
    // The bubbles pop after 0.5 s, following the tuft until then (unbound should it go first).
    void removeAllBubble();
    int64_t getLastBubbleTime() const { return lastBubbleTime_; }
    // The shower over `rect`: the tuft hangs down, greys one step and its bubbles pop.
    void showerMoving(const platform::Rect& rect);
    // The drier at `point`: bubbles go, one drying step, the tuft is blown away from it.
    void hairDrier(const platform::Point& point);
    // Wetting greys the tuft down to level 200; drying lightens it back to 255 (dry).
    void changeHairToGrayOneStep();
    void changeHairToLightOneStep();
    void addHairWater();  // now and then a water-drop emitter (child 16)

    std::string describe() const override;

protected:
    Hair(HairInfo* hairInfo, bool topHair, int hairNo);
    ~Hair() override;

    void addRider(HairRider* rider);     // retained, once
    void removeRider(HairRider* rider);  // released; the owner is left to the caller
    // Takes the rider at `index` off the list and unbinds it (it keeps no pointer to
    // this tuft), keeping the bubble count; the caller's reference is the list's.
    HairRider* letRiderGo(size_t index);
    // Forgets the leaving riders that have gone or that another tuft has taken.
    void pruneLeavingRiders();
    platform::Point touchInTuft(platform::Touch* touch) const;  // unscaled own space; far off without a touch
    bool isOnTuft(const platform::Point& local) const;          // (0, 0, content size)
    // Back to long: the long picture, the normal anchor and scales, the rotation again;
    // riders' places shrink back by minScale when adjustRiders.
    void restoreLongState(bool adjustRiders);

    int hairNo_;
    std::string fileName_;
    HairInfo* hairInfo_;  // not owned
    bool topHair_;
    int defaultZOrderX_ = 0;
    int defaultZOrderY_ = 0;
    int hairColorNo_ = 1;
    platform::Point cutPoint_;
    bool cutting_ = false;
    float shakeRotation_ = 0;
    float normalScaleX_ = 1;
    float normalScaleY_ = 1;
    platform::Point normalAnchorPoint_;
    bool curly_ = false;
    bool curly2_ = false;
    bool shortHair_ = false;
    bool rootMode_ = false;
    bool noneMode_ = false;
    std::vector<HairRider*> riders_;  // each rider's node retained
    // Riders let go that still follow this tuft while they leave (popping bubbles),
    // retained so that the tuft can unbind them if it goes first.
    std::vector<HairRider*> leavingRiders_;
    int64_t lastBubbleTime_ = 0;
    int bubbleCount_ = 0;
    float combScaleX_ = 1;
    bool combStretched_ = false;
    bool wet_ = false;
};
