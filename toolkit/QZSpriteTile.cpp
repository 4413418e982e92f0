/*
 * Creates a sprite from a file and sets its texture to repeat, so coordinates past the picture's
 * edge start it again.
 */
#include "toolkit/QZSpriteTile.h"

#include "platform/render/Texture2D.h"
#include "toolkit/QZUtils.h"

using namespace platform;

QZSpriteTile* QZSpriteTile::create(const char* fileName, const Rect& rect) {
    if (!fileName || !*fileName) {
        qzLog("QZSpriteTile::create", "no file name");
        return nullptr;
    }
    QZSpriteTile* sprite = new QZSpriteTile();
    if (!sprite->initWithFile(fileName, rect) || !sprite->getTexture()) {
        sprite->release();
        return nullptr;
    }
    TexParams params;
    params.minFilter = kTexFilterLinear;
    params.magFilter = kTexFilterLinear;
    // A rectangle 256 wide over a picture 64 wide shows it four times across.
    params.wrapS = kTexWrapRepeat;
    params.wrapT = kTexWrapRepeat;
    sprite->getTexture()->setTexParameters(params);
    sprite->autorelease();
    return sprite;
}
