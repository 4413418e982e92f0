// Cutting a tuft with scissors, clipper or razor: the part cut away and a little
// powder fall from where the blade went, riders beyond the cut leave with it, and a
// tuft cut short enough changes state (short, root or shaved by the blade).
#include <algorithm>
#include <cstdio>

#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/HairModel.h"
#include "platform/action/ActionColor.h"
#include "platform/action/ActionEase.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "toolkit/QZActions.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace {

constexpr float kFallDistance = 400;
constexpr float kFallDuration = 1;
constexpr float kScatterAcross = 50;  // a cut across a long tuft
constexpr float kScatterClear = 20;   // clearing a short or root tuft

std::string powderFile(int colorNo) {
    char name[64];
    std::snprintf(name, sizeof name, "haircut/model%d/hairs/powder/%03d.png", g_modelNo, colorNo);
    return name;
}

// Down the screen, fading and tumbling, then gone.
void fallAndVanish(Node* node, float fadeTime) {
    const float turn = 180 + static_cast<float>(QZUtils::randomInt(180));
    node->runAction(Sequence::create(
        {Spawn::create({EaseSineIn::create(MoveBy::create(kFallDuration, Point(0, -kFallDistance))),
                        FadeOut::create(fadeTime), RotateBy::create(fadeTime, turn)}),
         QZActionRemove::create()}));
}

}  // namespace

void Hair::hairCut(Touch* touch, int kind) {
    const bool bare = rootMode_ || noneMode_;
    const bool refused = (kind == kKindScissors && !isHairNormalMode()) || (kind == kKindClipper && bare) ||
                         (kind == kKindRazor && noneMode_) || kind < kKindScissors || kind > kKindRazor;
    if (refused) {
        cutting_ = false;
        return;
    }
    Point p = touchInTuft(touch);
    p.x *= getScaleX();
    const Size& size = getContentSize();
    cutting_ = Rect(0, 0, size.width * getScaleX(), size.height).containsPoint(p);
    cutPoint_ = p;
}

bool Hair::endHairCut(int kind) {
    if (!cutting_) return false;
    Node* parent = getParent();
    const float fadeTime = 0.5f + static_cast<float>(QZUtils::randomInt(5)) / 10;
    // The pieces look like the tuft did before the blade changed it.
    const Color3B color = getColor();
    const float rotation = getRotation();
    const int order = getZOrder();

    QZSprite* powder = QZSprite::create(powderFile(hairColorNo_));
    if (powder && parent) {
        powder->setColor2(color);  // a tint its clones take over
        powder->setRotation(rotation);
        parent->addChild(powder, order);
    } else {
        powder = nullptr;
    }

    Sprite* piece = nullptr;
    float pieceScaleX = 1;
    float scatter = kScatterClear;
    if (isHairNormalMode()) {
        const float width = getContentSize().width;
        const float scaleX = getScaleX();
        const float ratio = width > 0 ? cutPoint_.x / width : 0;
        const float length = std::min(std::max(ratio, hairInfo_->minScale), hairInfo_->maxScale);
        const Point p(scaleX != 0 ? cutPoint_.x / scaleX : 0, cutPoint_.y);  // unscaled
        const Point middleCutAway = p + Point((width - p.x) * 0.5f, 0);
        pieceScaleX = scaleX - length;
        if (parent) {
            piece = Sprite::create(getCurrentStatusHairFileName(true));
            if (piece) {
                piece->setAnchorPoint(getAnchorPoint());
                piece->setScaleX(pieceScaleX);
                piece->setScaleY(getScaleY());
                piece->setPosition(parent->convertToNodeSpace(convertToWorldSpace(middleCutAway)));
                piece->setAnchorPoint(Point(0.5f, 0.5f));
                parent->addChild(piece);
            }
            if (powder) powder->setPosition(parent->convertToNodeSpace(convertToWorldSpace(p)));
        }
        if (length <= hairInfo_->minScale) {
            if (kind == kKindScissors) {
                gotoHairShortMode();
            } else if (kind == kKindClipper) {
                gotoHairRootMode();
            } else {
                gotoHairNoneMode();
            }
        } else {
            setScaleX(length);
            checkCutTopper(p.x);
        }
        scatter = kScatterAcross;
    } else {
        if (parent) {
            piece = Sprite::create(fileName_);
            if (piece) {
                piece->setPosition(getPosition());
                piece->setAnchorPoint(getAnchorPoint());
                piece->setScale(1);
                parent->addChild(piece);
            }
            if (powder) powder->setPosition(getPosition());
        }
        if (kind == kKindClipper) {
            gotoHairRootMode();
        } else {
            gotoHairNoneMode();
        }
    }

    if (piece) {
        piece->setRotation(rotation);
        piece->setColor(color);
        piece->setZOrder(order);
        fallAndVanish(piece, fadeTime);
    }

    // The powder spreads as a random walk: each grain starts where the last one went.
    // Every grain added falls, so at least the first one does.
    const int grains = std::max(1, static_cast<int>(pieceScaleX * 10 / 5 + 1));
    const int reach = static_cast<int>(scatter);
    for (int i = 1; powder && i <= grains; ++i) {
        const float dx = scatter - static_cast<float>(QZUtils::randomInt(2 * reach));
        const float dy = scatter - static_cast<float>(QZUtils::randomInt(2 * reach));
        powder->setPosition(powder->getPosition() + Point(dx, dy));
        fallAndVanish(powder, fadeTime);
        if (i == grains) break;
        QZSprite* next = dynamic_cast<QZSprite*>(powder->clone(false, false));
        if (!next) break;
        parent->addChild(next, order);
        powder = next;
    }
    return true;
}
