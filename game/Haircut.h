// The salon scene's layer: the chosen pet (skeleton body, front and back hair layouts
// whose placeholders become tufts, rider layers, body and face layers, eyes that look
// at the finger) glued to its animated skeleton every frame, the paged tool bar and
// the tools that act on the tufts, the decorations, and the scene menu. Each concern
// lives in its own files (HaircutModel*, HaircutToolbar*, HaircutTools*, HaircutFrame*,
// HaircutTouches*, HaircutDecorations*, HaircutMenu*); this header gathers their state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Value.h"
#include "platform/scene/Layer.h"

namespace platform {
class Node;
class ParticleSystem;
class Ref;
class RenderTexture;
class Scene;
class Slot;
class Sprite;
class Touch;
}  // namespace platform

struct HairInfo;
class Hair;
class QZBase;
class QZCanvas;
class QZHScrollLayer;
class QZLayer;
class QZLayerPList;
struct QZMoveEvent;
class QZSkeletonAnimation;
class QZSprite;
class QZTrackBar;
class Topper;
class ZRPopupMenu;
class ZRSnapshotLayer;

class Haircut : public platform::Layer {
    // ---- pet model
public:
    // Drawing orders inside the pet layer and its layers.
    static constexpr int kCutLineZOrder = 100;       // scissors line canvas
    static constexpr int kParticlesZOrder = 200;     // shower, drier, growing particles
    static constexpr int kEyeWhiteZOrder = 90000001;  // above every rider of the back layer
    static constexpr int kEyeLeftZOrder = 90000002;
    static constexpr int kEyeRightZOrder = 90000003;
    static constexpr int kModelZOrder = 1;           // the pet layer in the scene
    static constexpr float kEyeReach = 150;          // finger distance at which pupils reach full travel
    static constexpr float kEyeReturnTime = 0.15f;   // s for the pupils to come back

    // Autoreleased, or null (with a log line) when a required file is missing.
    static Haircut* create();
    // A new scene holding `haircut` (taken off a parent it still has first), or a
    // newly created salon when `haircut` is null; null when nothing could be built.
    static platform::Scene* scene(Haircut* haircut);
    // The pet folder of the chosen pet: "haircut/model" + g_modelNo.
    static std::string petFolder();

    bool init() override;
    void update(float dt) override;  // the glue step, then the tool side of the frame
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void didAccelerate(const platform::Acceleration& acceleration) override;

    // Set-up steps, in the order init runs them; each answers false with a log line
    // when a file it needs is missing or malformed.
    bool initBackground();
    bool initModel();
    bool readHairInfoFromPlist();
    // Every sub-node of `layout` keyed "hair…" becomes a tuft, in layout order; answers
    // how many were made.
    int initHairs(QZLayerPList* layout, bool topHair);
    // The slot's bone and region attachment as the anchor point of the attachment's
    // rectangle that lies on the bone, the bone's place in the pet layer and its
    // rotation; false (outputs untouched) for a slot without a bone or region.
    bool getSlotInfo(platform::Slot* slot, platform::Point& anchorOut, platform::Point& positionOut,
                     float& rotationOut) const;
    // The pose file when there is one, else every tuft blown out from the hair centre.
    void restoreHairPoseFromPlist();
    bool restoreHairPoseFromDict(const platform::ValueDict& pose);  // false: malformed
    // Keeps the face group and the body layer on the animated skeleton.
    void glueLayersToSkeleton();

    // The eyes follow a finger on the pet and come back when it lifts.
    void onTouchMovingEye(platform::Touch* touch);
    void onTouchMovingEyeEnd();
    float getEyeFactor() const;  // 0.10 for the rabbit, 0.15 for the others

    // The show scene borrows the pet layer and gives it back.
    QZLayerPList* getModelPlistLayer();
    QZLayerPList* restoreModelPlistLayer();

    // Writes the accessories under `node` as pose-file "topper" entries keyed
    // counter, counter + 1, …; `index` is not read.
    void debug_saveTopperToDict(platform::Node* node, int index, platform::ValueDict& dict, int& counter);
    // The tufts and the accessories of the rider layers, as the pose file stores them.
    void debug_savePoseToDict(platform::ValueDict& dict);

    QZLayerPList* getBgLayer() const { return bgLayer; }
    QZLayerPList* getModelLayer() const { return modelLayer; }
    QZSkeletonAnimation* getSkeleton() const { return skeleton; }
    const std::vector<Hair*>& getHairs() const { return hairs; }
    HairInfo* getHairInfo() const { return hairInfo; }
    QZLayerPList* getFrontHairLayer() const { return frontHairLayer; }
    QZLayerPList* getBackHairLayer() const { return backHairLayer; }
    QZLayer* getFrontRiderLayer() const { return frontRiderLayer; }
    QZLayer* getBackRiderLayer() const { return backRiderLayer; }
    QZLayer* getBodyLayer() const { return bodyLayer; }
    QZLayer* getFaceLayer() const { return faceLayer; }
    QZLayerPList* getBodyLayout() const { return bodyLayout; }
    platform::Slot* getFaceSlot() const { return faceSlot; }
    platform::Slot* getBodySlot() const { return bodySlot; }
    QZSprite* getEyeWhite() const { return eyeWhite; }
    const std::vector<QZSprite*>& getEyes() const { return eyes; }
    int getSelectedTool() const { return selectedTool; }

protected:
    Haircut();
    ~Haircut() override;

    QZLayerPList* bgLayer = nullptr;     // child, order −1
    platform::Point bgRestPosition;      // "bg" sub-sprite at set-up
    platform::Point windowRestPosition;  // "window" sub-sprite at set-up
    QZLayerPList* modelLayer = nullptr;  // child, order 1
    std::vector<Hair*> hairs;            // front tufts in layout order, then back; children of the layouts
    HairInfo* hairInfo = nullptr;        // owned
    QZSkeletonAnimation* skeleton = nullptr;
    platform::Slot* faceSlot = nullptr;
    platform::Slot* bodySlot = nullptr;
    float faceBoneRotation = 0;
    float bodyBoneRotation = 0;
    QZLayer* faceLayer = nullptr;
    QZLayerPList* frontHairLayer = nullptr;
    QZLayer* bodyLayer = nullptr;
    QZLayer* frontRiderLayer = nullptr;
    QZLayer* backRiderLayer = nullptr;
    QZLayerPList* backHairLayer = nullptr;
    QZLayerPList* bodyLayout = nullptr;  // retained, never shown
    QZSprite* eyeWhite = nullptr;
    std::vector<QZSprite*> eyes;         // left, right pupils; children of backRiderLayer
    bool modelUpdating = false;          // the per-frame update is scheduled

    // ---- tools, toolbar and frame loop
public:
    // Tool numbers: "tool_<n>" items of the bar; 10 … 21 are the twelve dyes.
    static constexpr int kToolComb = 1;
    static constexpr int kToolDrier = 2;
    static constexpr int kToolScissors = 3;
    static constexpr int kToolClipper = 4;
    static constexpr int kToolRazor = 5;
    static constexpr int kToolRestorer = 6;
    static constexpr int kToolPerm = 7;
    static constexpr int kToolCurlers = 8;
    static constexpr int kToolStraightener = 9;
    static constexpr int kToolDye = 10;  // selectedTool of every dye colour
    static constexpr int kToolLastDye = 21;
    static constexpr int kToolShampoo = 30;
    static constexpr int kToolTowel = 32;
    static constexpr int kToolbarPages = 10;
    static constexpr int kToolbarZOrder = 10;
    static constexpr int kToolbarPriority = -50000;  // the strip; its items see touches first
    static constexpr int kToolItemPriority = -50002;
    static constexpr int kDraggedItemZOrder = 1000;
    // Animation states of the pet.
    static constexpr int kAnimIdle = 1;
    static constexpr int kAnimDrying = 3;
    static constexpr int kAnimReaction = 5;

    // The bar: ten pages laid out from their layouts, page dots, the tool particles
    // and the dye colours.
    void initScrollToolbar();
    // Touch settings and listeners of every item of one page layout, by key.
    void attachScrollItemEvent(int page, QZLayerPList* layout);
    // Accessories, stickers and clothes: dragged or tapped out of the bar.
    void attachDecorationItemEvent(const std::string& key, QZBase* item);
    // Pages off the screen are hidden, so that they cost no drawing.
    void showOnlyVisibleToolbarPages();
    // The layout of page `page` (0 … 9), or null.
    QZLayerPList* getToolbarPage(int page) const;

    // ---- tool selection
    static std::string getScrollItemKey(platform::Node* node);  // its key in its page layout
    static platform::Node* getScrollItemByKey(platform::Node* node, const std::string& key);
    static int getScrollItemNo(platform::Node* node);  // the n of "tool_<n>", −1 for other items
    static QZSprite* getShadowSprite(platform::Node* node);  // the sibling keyed key + "_shadow"
    void setSelectedTool(int number);  // dyes: dyeColorNo = number − 9, selectedTool = 10
    // Selects the tool with its click sound and lift; the page's selected tool again,
    // or an item that is no tool, does nothing.
    void toolClicked(platform::Node* node);
    void playToolSelectedAni(platform::Node* sprite);  // lifted, wobbling, its shadow shrunk
    void showScrollItemShadow(platform::Node* node, bool on);
    void selectCurrentPageFirstTool();
    // The tool a page remembers as selected (the page layout's user object), or null.
    static QZSprite* getPageSelectedTool(QZLayerPList* page);
    void onToolbarPageChanged(platform::Node* strip, int page, int previousPage);
    // An item dragged out of the bar goes back: order and place at once, rotation and
    // scale (from 0.2) over 0.3 s.
    void restoreToolButton(platform::Node* node);

    // ---- tools picked from the bar: a tap selects, a drag up out of it uses the tool
    // on the pet with the same touch.
    // The drag-out rule: more than 30 points up, less than 50 sideways.
    static bool isDragOutOfBar(const QZMoveEvent* event);
    void onScrollItemTouchAble(platform::Node* node, void* touch);
    bool onScrollItemWillMoveTo(platform::Node* node, void* event);
    void onScrollItemTouchEnded(platform::Node* node, void* event);
    // The shower is held: dragged out it washes the tufts it passes over.
    void onToolShowerTouchAble(platform::Node* node, void* touch);
    void onToolShowerMoving(platform::Node* node, void* event);
    void onToolShowerTouchEnded(platform::Node* node, void* event);

    // Touches on the pet (listeners of the pet layer).
    void onModelPlistLayerTouchAble(platform::Node* node, void* touch);
    bool onModelPlistLayerWillMoveTo(platform::Node* node, void* event);
    void onModelPlistLayerTouchEnded(platform::Node* node, void* event);

    // ---- the operations of the tools, on every tuft in list order
    void beginCombHair(platform::Touch* touch);
    void combHair(QZMoveEvent* event);  // acts once the finger is 20 points from the last comb point
    void hairCut(platform::Touch* touch);
    void endHairCut();
    void hairGrow(platform::Touch* touch);
    void curlyHair(platform::Touch* touch);
    void straightHair(platform::Touch* touch);
    void addBubble(platform::Touch* touch);
    void beginDyeHair(platform::Touch* touch);
    void dyeHair(platform::Touch* touch);
    void endDyeHair();
    void hairDrier(const platform::Point& point);  // in the front hair layout's space
    void showerMoving(platform::Touch* touch);
    void startHairDrier(platform::Touch* touch);
    void setParticleDrierPosition(platform::Touch* touch);
    void onHairDrierTimer(float dt);
    void stopHairDrier();
    // Plays `name` once more than `gap` ms passed since the last such sound; true when it did.
    bool playEffect(const char* name, int64_t gap);
    void beginNewEffect() { lastEffectTime = 0; }
    void clearCutLine();

    // ---- pet animations and expression sounds
    // Reaction table: 0 Idle, 1 Hair drier, 2 Surprise, 3 Very Happy, 4 Well, 5 Smill.
    static const char* reactionAnimationName(int index);
    static const char* reactionSoundSuffix(int index);
    void playAnimationIdle(bool first, bool forceSound);
    void waitPlayModelAnimation();  // a spontaneous reaction after 10 to 20 s
    void onChangeAnimation();
    void stopChangeAnimation();
    // With `chance`: only on an even chance and at most once per 5 s.
    void changeAnimation(int index, bool chance);
    void playRandomAnimation();
    void playRandomAnimationGood();
    void playAnimationDrier();
    void playExpressionEffect(const char* suffix, bool force);

    // The rest of the frame after the glue step (reaction end, scissors line).
    void updateToolsFrame(float dt);

    QZLayer* getToolbarLayer() const { return toolbarLayer; }
    QZHScrollLayer* getToolbar() const { return toolbar; }
    QZTrackBar* getToolbarDots() const { return toolbarDots; }
    int getDyeColorNo() const { return dyeColorNo; }
    int getAnimationState() const { return animationState; }
    unsigned getEffectSoundId() const { return effectSoundId; }
    int64_t getLastEffectTime() const { return lastEffectTime; }
    const platform::Point& getCombPoint() const { return combPoint; }
    bool isDrierOn() const { return drierOn; }
    const std::vector<platform::Point>& getCutTrail() const { return cutTrail; }
    bool isCutLineShown() const { return cutLineShown; }
    QZCanvas* getCutLineCanvas() const { return cutLineCanvas; }
    platform::ParticleSystem* getDrierParticles() const { return drierParticles; }
    platform::ParticleSystem* getShowerParticles() const { return showerParticles; }
    platform::ParticleSystem* getMagicParticles() const { return magicParticles; }
    platform::ParticleSystem* getPaintParticles() const { return paintParticles; }
    const platform::ValueArray& getDyeColors() const { return dyeColors; }
    bool isFirstEnter() const { return firstEnter; }

protected:
    QZLayer* toolbarLayer = nullptr;  // child, order 10
    QZHScrollLayer* toolbar = nullptr;
    QZTrackBar* toolbarDots = nullptr;
    std::vector<QZLayerPList*> toolbarPages;  // the strip's items keep them alive
    int selectedTool = -1;
    bool firstEnter = true;
    unsigned effectSoundId = 0;
    int64_t lastEffectTime = 0;
    int animationState = 0;  // 1 idle, 3 drying, 5 one-shot reaction
    int64_t lastReactionTime = 0;
    platform::Point combPoint;
    bool drierOn = false;
    platform::Point drierPoint;
    platform::ParticleSystem* drierParticles = nullptr;
    QZCanvas* cutLineCanvas = nullptr;
    std::vector<platform::Point> cutTrail;
    int64_t lastTrailTime = 0;
    bool cutLineShown = false;
    platform::ParticleSystem* magicParticles = nullptr;
    int dyeColorNo = 1;
    platform::ParticleSystem* paintParticles = nullptr;  // the stroke's; leaves 0.5 s after it
    platform::ValueArray dyeColors;  // colour strings of the twelve dyes
    platform::ParticleSystem* showerParticles = nullptr;
    unsigned showerSoundId = 0;
    int64_t lastExpressionTime = 0;

    // ---- decorations
public:
    // Where a dropped accessory lands; true when it was placed. `keep` null throws it away.
    bool checkTopper(platform::Node* keep, Topper* accessory, bool initial);
    // The front (topHairs) or back tufts in list order; the first that takes the
    // accessory ends the search. Never for a head-only accessory.
    bool checkTopperInHair(Topper* accessory, bool topHairs, const platform::Point& worldPoint);
    void setTopperNewZOrder(Topper* accessory);  // on top: next order, its negative as priority
    // At the next action step (after the accessory's first positioning), onCheckTopper.
    void scheduleCheckTopper(Topper* accessory);
    void onCheckTopper(platform::Node* node, void* accessory);  // placed → a happy reaction

    // Accessories taken from the toolbar ("topper_…" items).
    void onToolTopperTouchAble(platform::Node* item, void* touch);
    bool onToolTopperWillMoveTo(platform::Node* item, void* event);
    void onToolTopperTouchEnded(platform::Node* item, void* event);
    // Placed accessories: picked up on top; a quick tap throws one away.
    void onTopperTouchAble(platform::Node* accessory, void* touch);
    void onTopperTouchEnded(platform::Node* accessory, void* event);

    // Face stickers taken from the toolbar ("paster_…" items) and placed ones.
    void onToolPasterTouchAble(platform::Node* item, void* touch);
    bool onToolPasterWillMoveTo(platform::Node* item, void* event);
    void onToolPasterTouchEnded(platform::Node* item, void* event);
    void onFacePasterSpriteTouchAble(platform::Node* sticker, void* touch);
    void onFacePasterSpriteTouchEnded(platform::Node* sticker, void* event);
    // Kept when it touches the face (and not thrown away); otherwise it falls and goes.
    bool checkFacePaster(QZSprite* sticker, bool throwAway);
    // The sticker texture anew from facePasters (all but `except`), clipped by the face mask.
    void redrawFacePaster(QZSprite* except);

    // The face canvas's drawing shown in faceTexture, clipped by the face mask.
    void onFaceCanvasDraw(platform::Node* node, void* data);
    // After a lost GL context every render texture comes back empty: the stickers
    // kept on the face are painted again (salons alive are told by a restore hook).
    void repaintAfterContextLoss();
    void watchForContextLoss(bool alive);  // from the constructor and the destructor

    // Clothes ("clothes…" items): a tap or a drag up out of the bar dresses the pet.
    void onToolClothesTouchEnded(platform::Node* item, void* event);
    void changeClothing(const char* file);  // slot "clothes"; null: "base/none.png"

    const std::vector<QZSprite*>& getFacePasters() const { return facePasters; }
    int getPasterZOrder() const { return pasterZOrder; }

    platform::RenderTexture* getPasterTexture() const { return pasterTexture; }
    QZSprite* getFacePasterMask() const { return facePasterMask; }
    QZCanvas* getFaceCanvas() const { return faceCanvas; }
    platform::RenderTexture* getFaceTexture() const { return faceTexture; }
    int getTopperZOrder() const { return topperZOrder; }

protected:
    platform::RenderTexture* pasterTexture = nullptr;  // in frontHairLayer, order −1
    QZSprite* facePasterMask = nullptr;                // in frontHairLayer, order −1, hidden
    std::vector<QZSprite*> facePasters;                // hidden children of frontRiderLayer, painted in order
    int pasterZOrder = 200;
    int topperZOrder = 10000;
    QZCanvas* faceCanvas = nullptr;                  // in faceLayer, hidden
    platform::RenderTexture* faceTexture = nullptr;  // in faceLayer

    // ---- scene menu
public:
    // The salon's controls (HaircutMenu.cpp): the shared scene menu with a next button,
    // above the pet's touches, hiding the tool bar while a photo is shown.
    void initPopMenu();
    void resetPopMenuPosition();  // on entering the stage
    void moveMoreGameButton();
    void screenShot(const char* picturePath);  // null: a photo of the salon
    void showARCamera();
    void onButtonClick(platform::Ref* sender);
    void onDialogCallBack(int tag, const char* answer);

    ZRPopupMenu* getPopMenu() const { return popMenu; }
    ZRSnapshotLayer* getSnapshotLayer() const { return snapshotLayer; }

protected:
    class SceneMenu sceneMenu();  // a view of the fields below
    ZRPopupMenu* popMenu = nullptr;
    ZRSnapshotLayer* snapshotLayer = nullptr;
};
