// Assembling the pet: the skeleton body in place of the layout's "body" placeholder,
// the front and back hair layouts (their "hair…" placeholders become tufts), the body,
// face and rider layers on the skeleton's slots, the eyes, the sticker and face
// textures, the scissors line, and the starting pose.
#include "app/ScreenScale.h"
#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "paint/QZCanvas.h"
#include "paint/QZPen.h"
#include "platform/render/BlendFunc.h"
#include "platform/render/Texture2D.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/runtime/Director.h"
#include "platform/skeletal/Bone.h"
#include "platform/skeletal/RegionAttachment.h"
#include "platform/skeletal/Slot.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using platform::Point;
using platform::Size;

namespace {

const char* const kPenFile = "pen/solid_8.png";

platform::RegionAttachment* regionOf(platform::Slot* slot) {
    platform::Attachment* attachment = slot ? slot->getAttachment() : nullptr;
    if (!attachment || attachment->getType() != platform::AttachmentType::Region) return nullptr;
    return static_cast<platform::RegionAttachment*>(attachment);
}

// A layer of the face group: the anchor honoured, on the face slot's bone.
void placeOnSlot(platform::Node* node, const Point& anchor, const Point& position) {
    node->ignoreAnchorPointForPosition(false);
    node->setAnchorPoint(anchor);
    node->setPosition(position);
}

QZLayerPList* petLayout(const std::string& file) {
    QZLayerPList* layout = QZLayerPList::create(file, false);
    if (!layout) qzLog("Haircut::initModel", ("no pet layout " + file).c_str());
    return layout;
}

// Moves a node to another parent, kept alive on the way.
void moveTo(platform::Node* node, platform::Node* parent, int zOrder) {
    node->retain();
    node->removeFromParentAndCleanup(false);
    parent->addChild(node, zOrder);
    node->release();
}

}  // namespace

bool Haircut::readHairInfoFromPlist() {
    const std::string file = petFolder() + "/hairs/info.plist";
    auto* info = new HairInfo();
    if (!QZUtils::fileExists(file.c_str()) || !info->readFromFile(file)) {
        qzLog("Haircut::readHairInfoFromPlist", ("no usable hair info " + file).c_str());
        delete info;
        return false;
    }
    delete hairInfo;
    hairInfo = info;
    return true;
}

bool Haircut::getSlotInfo(platform::Slot* slot, Point& anchorOut, Point& positionOut,
                          float& rotationOut) const {
    platform::RegionAttachment* region = regionOf(slot);
    if (!slot || !region || !skeleton || region->width == 0 || region->height == 0) {
        qzLog("Haircut::getSlotInfo", "the slot shows no picture with a size");
        return false;
    }
    const platform::Bone& bone = slot->getBone();
    const float bx = bone.getWorldX(), by = bone.getWorldY();
    const float w = region->width, h = region->height;
    // The attachment's centre; a picture packed turned by −90 has its offset turned too.
    const Point s = region->rotation == -90 ? Point(bx - region->y, by + region->x)
                                            : Point(bx + region->x, by + region->y);
    anchorOut = Point((bx - (s.x - w * 0.5f)) / w, (by - (s.y - h * 0.5f)) / h);
    Point root;
    if (platform::Bone* rootBone = skeleton->findBone("root"))
        root = Point(rootBone->getWorldX(), rootBone->getWorldY());
    positionOut = skeleton->getPosition() + root + Point(bx, by);
    rotationOut = bone.rotation;
    return true;
}

int Haircut::initHairs(QZLayerPList* layout, bool topHair) {
    if (!layout || !hairInfo || !hairInfo->hairRect) return 0;
    const platform::Rect& hairRect = *hairInfo->hairRect;
    const std::string picture = petFolder() + "/hairs/long/001.png";
    int made = 0;
    for (int index = 0; index < layout->getSubNodeCount(); ++index) {
        if (!QZUtils::startWith(layout->getSubKeyByIndex(index), "hair")) continue;
        platform::Node* placeholder = layout->getSubNodeByIndex(index);
        if (!placeholder) continue;
        Hair* hair = Hair::create(picture, hairInfo, topHair, made);
        if (!hair) continue;
        const Point position = placeholder->getPosition();
        hair->setPosition(position);
        hair->setAnchorPoint(hairInfo->normalAnchor);
        hair->setRotation(90);
        hair->setDefaultZOrderX(static_cast<int>(position.x - hairRect.getMinX()));
        hair->setDefaultZOrderY(static_cast<int>(position.y - hairRect.getMinY()));
        if (!layout->setSubNode(index, hair)) continue;
        // The layout put the tuft at its slot's order; tufts stack by direction and root.
        hair->resetHairZOrder();
        hair->retain();
        hairs.push_back(hair);
        ++made;
    }
    return made;
}

bool Haircut::initModel() {
    const Size win = platform::Director::getInstance()->getWinSize();
    const std::string folder = petFolder();

    // 1. The layer that holds the whole pet; touches anywhere on the window reach it.
    modelLayer = petLayout("haircut/model.plist");
    if (!modelLayer) return false;
    modelLayer->setAnchorPoint(Point(0.5f, 0));
    modelLayer->ignoreAnchorPointForPosition(false);
    modelLayer->setPosition(Point(win.width * 0.5f, 0));
    modelLayer->setScale(TO_SCALE_WIDTH);
    modelLayer->moveAble = true;
    modelLayer->setRelativeMove(true);
    modelLayer->multiTouchScale = false;
    modelLayer->pinchMinScale = 0.5f;
    modelLayer->pinchMaxScale = 1.5f;
    modelLayer->noClickMoveEffect();
    modelLayer->setCustomizeTouchRect(platform::Rect(0, 0, win.width, win.height), false);
    modelLayer->setOnTouchAble(this, callfuncND_selector(Haircut::onModelPlistLayerTouchAble));
    modelLayer->setOnTouchEnded(this, callfuncND_selector(Haircut::onModelPlistLayerTouchEnded));
    modelLayer->setOnTouchCancelled(this, callfuncND_selector(Haircut::onModelPlistLayerTouchEnded));
    modelLayer->setOnWillMoveTo(this, callfuncNDBool_selector(Haircut::onModelPlistLayerWillMoveTo));
    modelLayer->saveCurrentPosition();
    modelLayer->saveCurrentScale();
    addChild(modelLayer, kModelZOrder);

    // 2. The record every tuft shares.
    if (!readHairInfoFromPlist()) return false;

    // 3. The skeleton body in place of the "body" placeholder.
    platform::Node* placeholder = modelLayer->getSubNodeByKey("body");
    if (!placeholder) {
        qzLog("Haircut::initModel", "haircut/model.plist has no \"body\" placeholder");
        return false;
    }
    const int b = placeholder->getZOrder();
    skeleton =
        QZSkeletonAnimation::createWithFile(folder + "/skeleton.json", folder + "/skeleton.atlas", 1.0f);
    if (!skeleton) {
        qzLog("Haircut::initModel", ("no skeleton in " + folder).c_str());
        return false;
    }
    skeleton->setPosition(placeholder->getPosition());
    modelLayer->setSubNode("body", skeleton);
    skeleton->updateWorldTransform();

    // 4. The head and body slots.
    faceSlot = skeleton->findSlot("Face");
    bodySlot = skeleton->findSlot("Body");
    Point faceAnchor, facePosition, bodyAnchor, bodyPosition;
    if (!faceSlot || !bodySlot || !getSlotInfo(faceSlot, faceAnchor, facePosition, faceBoneRotation) ||
        !getSlotInfo(bodySlot, bodyAnchor, bodyPosition, bodyBoneRotation)) {
        qzLog("Haircut::initModel",
              ("the skeleton of " + folder + " lacks a \"Face\" or \"Body\" picture").c_str());
        return false;
    }

    // 5. Reactions blend in and out of idling.
    for (const char* to : {"Smill", "surprise", "Well", "Very Happy"})
        skeleton->setAnimationMix("Idle", to, 1.0f);
    skeleton->setAnimationMix("Hair drier", "Idle", 1.0f);

    // 6. The body's rectangles, for accessories dropped on it.
    bodyLayout = petLayout(folder + "/model_body.plist");
    if (!bodyLayout) return false;
    bodyLayout->retain();

    // 7. The layer that follows the body.
    bodyLayer = QZLayer::create();
    platform::RegionAttachment* bodyRegion = regionOf(bodySlot);
    bodyLayer->setContentSize(Size(bodyRegion->width, bodyRegion->height));
    placeOnSlot(bodyLayer, bodyAnchor, bodyPosition);
    modelLayer->addChild(bodyLayer, b + 3);
    hairInfo->bodyLayer = bodyLayer;

    // 8. The tufts in front of the head.
    frontHairLayer = petLayout(folder + "/model_hair_front.plist");
    if (!frontHairLayer) return false;
    placeOnSlot(frontHairLayer, faceAnchor, facePosition);
    modelLayer->addChild(frontHairLayer, b + 2);
    const Size s = frontHairLayer->getContentSize();
    const int sw = static_cast<int>(s.width), sh = static_cast<int>(s.height);
    const Point centre(s.width / 2, s.height / 2);

    // 9. Riders of front tufts and free accessories.
    frontRiderLayer = QZLayer::create();
    frontRiderLayer->setContentSize(s);
    placeOnSlot(frontRiderLayer, faceAnchor, facePosition);
    modelLayer->addChild(frontRiderLayer, b + 4);
    hairInfo->frontRiderLayer = frontRiderLayer;

    // 10. Face painting: a hidden canvas drawn into a texture clipped by the face mask.
    faceLayer = QZLayer::create();
    faceLayer->setContentSize(s);
    placeOnSlot(faceLayer, faceAnchor, facePosition);
    modelLayer->addChild(faceLayer, b + 1);
    faceTexture = platform::RenderTexture::create(sw, sh);
    if (faceTexture) {
        faceTexture->setPosition(centre);
        faceLayer->addChild(faceTexture);
    }
    faceCanvas = QZCanvas::create();
    if (faceCanvas) {
        faceCanvas->setCanvasSize(sw, sh);
        if (QZPen* pen = QZPen::create(kPenFile)) {
            pen->setPenColor(platform::Color3B(255, 0, 0), 0);
            faceCanvas->setPen(pen);
        }
        faceCanvas->setTouchDrawEnabled(false, false, false, false);
        faceCanvas->setVisible(false);
        faceCanvas->setOnTouchDrawBegan(this, qzcanvastouch_selector(Haircut::onFaceCanvasDraw));
        faceCanvas->setOnTouchDrawing(this, qzcanvastouch_selector(Haircut::onFaceCanvasDraw));
        if (platform::Sprite* sprite = faceCanvas->getCanvasSprite())
            if (sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
        faceLayer->addChild(faceCanvas);
    }

    // 11. The front tufts, inside the hair rectangle.
    hairInfo->hairRect = frontHairLayer->getRectByKey("rect_hair");
    hairInfo->faceRect = frontHairLayer->getRectByKey("rect_face");
    if (!hairInfo->hairRect || !hairInfo->faceRect) {
        qzLog("Haircut::initModel", "the front hair layout lacks \"rect_hair\" or \"rect_face\"");
        return false;
    }
    initHairs(frontHairLayer, true);

    // 12. The tufts behind the head.
    backHairLayer = petLayout(folder + "/model_hair_back.plist");
    if (!backHairLayer) return false;
    placeOnSlot(backHairLayer, faceAnchor, facePosition);
    modelLayer->addChild(backHairLayer, b - 2);

    // 13. Riders of back tufts, shaped like the front rider layer.
    backRiderLayer = dynamic_cast<QZLayer*>(frontRiderLayer->clone(false, false));
    if (!backRiderLayer) {
        qzLog("Haircut::initModel", "the back rider layer could not be made");
        return false;
    }
    modelLayer->addChild(backRiderLayer, b - 1);
    hairInfo->backRiderLayer = backRiderLayer;

    // 14.
    initHairs(backHairLayer, false);

    // 15. The eyes sit above every back rider.
    eyeWhite = backHairLayer->getSubSpriteByKey("eyeWhite");
    QZSprite* eyeLeft = backHairLayer->getSubSpriteByKey("eyeLeft");
    QZSprite* eyeRight = backHairLayer->getSubSpriteByKey("eyeRight");
    if (!eyeWhite || !eyeLeft || !eyeRight) {
        qzLog("Haircut::initModel", "the back hair layout lacks \"eyeWhite\", \"eyeLeft\" or \"eyeRight\"");
        return false;
    }
    eyes = {eyeLeft, eyeRight};
    moveTo(eyeWhite, backRiderLayer, kEyeWhiteZOrder);
    moveTo(eyeLeft, backRiderLayer, kEyeLeftZOrder);
    moveTo(eyeRight, backRiderLayer, kEyeRightZOrder);

    // 16. Face stickers are drawn into a texture below the front tufts, clipped by the mask.
    pasterTexture = platform::RenderTexture::create(sw, sh);
    if (pasterTexture) {
        if (pasterTexture->getSprite() && pasterTexture->getSprite()->getTexture())
            pasterTexture->getSprite()->getTexture()->setAntiAliasTexParameters();
        pasterTexture->setPosition(centre);
        frontHairLayer->addChild(pasterTexture, -1);
    }
    facePasterMask = QZSprite::create(folder + "/facePasterMask.png");
    if (facePasterMask) {
        facePasterMask->setAnchorPoint(Point(0, 0));
        facePasterMask->setVisible(false);
        facePasterMask->setBlendFunc(platform::BlendFunc{platform::kBlendZero, platform::kBlendSrcAlpha});
        frontHairLayer->addChild(facePasterMask, -1);
    } else {
        qzLog("Haircut::initModel", ("no face mask in " + folder).c_str());
    }

    // 17. The scissors line over the whole window; touches pass through it.
    cutLineCanvas = QZCanvas::create();
    if (cutLineCanvas) {
        cutLineCanvas->swallowsTouches = false;
        cutLineCanvas->setCanvasSize(static_cast<int>(win.width), static_cast<int>(win.height));
        if (QZPen* pen = QZPen::create(kPenFile)) {
            pen->setPenSize(0.5f, 0);
            cutLineCanvas->setPen(pen);
        }
        modelLayer->addChild(cutLineCanvas, kCutLineZOrder);
    }

    // 18. The glue runs after the skeleton has posed each frame.
    scheduleUpdateWithPriority(1);
    modelUpdating = true;
    restoreHairPoseFromPlist();
    return true;
}
