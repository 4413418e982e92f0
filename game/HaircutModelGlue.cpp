// Every frame the face group (both hair layouts, both rider layers, the face layer)
// follows the head's bone and the body layer the body's bone; and the show scene
// borrows the pet layer and hands it back.
#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "platform/skeletal/Bone.h"
#include "platform/skeletal/Slot.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"

using platform::Point;

void Haircut::glueLayersToSkeleton() {
    if (!skeleton || !faceSlot || !bodySlot) return;
    platform::Bone* root = skeleton->findBone("root");
    const Point base = skeleton->getPosition() + (root ? Point(root->x, root->y) : Point());

    const platform::Bone& face = faceSlot->getBone();
    const Point facePosition = base + Point(face.x, face.y);
    // Bones turn counter-clockwise, nodes clockwise.
    const float faceRotation = -(face.rotation - faceBoneRotation);
    for (platform::Node* layer :
         {static_cast<platform::Node*>(frontHairLayer), static_cast<platform::Node*>(frontRiderLayer),
          static_cast<platform::Node*>(backHairLayer), static_cast<platform::Node*>(backRiderLayer),
          static_cast<platform::Node*>(faceLayer)}) {
        if (!layer) continue;
        layer->setRotation(faceRotation);
        layer->setPosition(facePosition);
        layer->setScaleX(face.scaleX);
        layer->setScaleY(face.scaleY);
    }

    if (!bodyLayer) return;
    const platform::Bone& body = bodySlot->getBone();
    // The body turns the same way as the head: what rides on it must turn with it.
    bodyLayer->setRotation(-(body.rotation - bodyBoneRotation));
    bodyLayer->setPosition(base + Point(body.x, body.y));
    bodyLayer->setScaleX(body.scaleX);
    bodyLayer->setScaleY(body.scaleY);
}

QZLayerPList* Haircut::getModelPlistLayer() {
    if (!modelLayer) return nullptr;
    if (platform::Node* sofa = modelLayer->getSubNodeByKey("sofa")) sofa->setVisible(false);
    for (QZLayer* layer : {frontRiderLayer, backRiderLayer, bodyLayer})
        if (layer) layer->setEnabled(false, true);
    selectedTool = -1;
    unscheduleUpdate();
    modelUpdating = false;
    return modelLayer;
}

QZLayerPList* Haircut::restoreModelPlistLayer() {
    if (!modelLayer) return nullptr;
    modelLayer->retain();
    if (modelLayer->getParent()) modelLayer->removeFromParentAndCleanup(false);
    addChild(modelLayer, kModelZOrder);
    modelLayer->release();
    if (platform::Node* sofa = modelLayer->getSubNodeByKey("sofa")) sofa->setVisible(true);
    for (QZLayer* layer : {frontRiderLayer, backRiderLayer, bodyLayer})
        if (layer) layer->setEnabled(true, true);
    selectCurrentPageFirstTool();
    scheduleUpdateWithPriority(1);
    modelUpdating = true;
    return modelLayer;
}
