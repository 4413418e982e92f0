/*
 * Renders text through FreeType into a texture that the base sprite then draws. Initialisation and
 * every setter that changes a value end in updateTexture, which resolves the font, rasterizes the
 * whole text and replaces the texture and its rectangle. A missing font, empty result or failed
 * upload leaves the sprite without a texture instead of failing the label. Several changes in a
 * row therefore cost one full render each.
 */
#include "platform/render/nodes/LabelTTF.h"

#include <cstdio>

#include "platform/base/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/render/text/FontLookup.h"
#include "platform/render/text/FreeTypeRasterizer.h"

namespace platform {

LabelTTF* LabelTTF::create() {
    LabelTTF* label = new LabelTTF();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    // An empty size sets no wrapping area, so centring here only matters between lines of
    // different length.
    return create(text, fontName, fontSize, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    LabelTTF* label = new LabelTTF();
    if (!label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelTTF::init() {
    return initWithString("", "Arial", 20, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The sprite has to be set up, without a texture, before updateTexture can hand it one.
    if (!Sprite::initWithTexture(nullptr, Rect(), false)) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    fontFailureReported_ = false;
    // Set once the fields are filled and before the call below, because updateTexture does nothing
    // while this is false.
    initialised_ = true;
    updateTexture();
    return true;  // a missing font still makes a label: it is empty and says so once
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateTexture();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    // A new name may log its own failure. The other setters leave the flag alone, so resizing a
    // label with a missing font doesn't repeat the message.
    fontFailureReported_ = false;
    updateTexture();
}

void LabelTTF::setFontSize(float fontSize) {
    if (fontSize == fontSize_) return;
    fontSize_ = fontSize;
    updateTexture();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    updateTexture();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == hAlignment_) return;
    hAlignment_ = alignment;
    updateTexture();
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == vAlignment_) return;
    vAlignment_ = alignment;
    updateTexture();
}

void LabelTTF::updateTexture() {
    if (!initialised_) return;
    TextStyle style;
    style.fontPath = FontLookup::resolve(fontName_);
    // Rendered at the screen's pixel density; the sprite measures in points.
    const float scale = Texture2D::getContentScaleFactor() > 0 ? Texture2D::getContentScaleFactor() : 1;
    // At a scale of 2, size 20 is rendered at 40 pixels and a 100 by 50 area becomes 200 by 100.
    // The final rectangle divides by the same scale, so the label keeps its size in points.
    style.fontSize = fontSize_ * scale;
    style.dimensions = Size(dimensions_.width * scale, dimensions_.height * scale);
    style.hAlignment = hAlignment_;
    style.vAlignment = vAlignment_;

    FreeTypeRasterizer* rasterizer = FreeTypeRasterizer::getInstance();
    TextBitmap bitmap;
    // Opening is tested apart from rendering so that hasFont reports only a missing font, not a
    // failed render.
    fontOpened_ = rasterizer->canOpen(style.fontPath);
    if (!fontOpened_) {
        if (!fontFailureReported_) {
            PLATFORM_LOG_ERROR("LabelTTF: no font '%s' (looked for '%s'); the label stays empty",
                               fontName_.c_str(), style.fontPath.c_str());
            fontFailureReported_ = true;
        }
    } else if (!rasterizer->render(text_, style, bitmap)) {
        // Discards whatever a failed render left, which leads to the empty case below.
        bitmap = TextBitmap();
    }
    lineCount_ = bitmap.lineCount;

    if (bitmap.empty()) {
        // Drops the old texture too, or the previous text would stay visible after the string is
        // cleared.
        setTexture(nullptr);
        setTextureRect(Rect());
        return;
    }
    std::vector<uint8_t> rgba = bitmap.toPremultipliedRGBA();
    Texture2D* texture = new Texture2D();
    if (!texture->initWithData(rgba.data(), bitmap.width, bitmap.height)) {
        // The object from new holds one reference, which has to be given up on this path as well.
        texture->release();
        setTexture(nullptr);
        setTextureRect(Rect());
        return;
    }
    setTexture(texture);
    // Gives up the creator's reference now that the sprite holds the texture. Doing this before
    // setTexture would destroy it too early.
    texture->release();
    setTextureRect(Rect(0, 0, float(bitmap.width) / scale, float(bitmap.height) / scale));
}

std::string LabelTTF::describe() const {
    char head[96];
    std::snprintf(head, sizeof head, "<LabelTTF tag=%d size=%.1f lines=%d text=\"", tag_, fontSize_,
                  lineCount_);
    // Only the fixed part goes through the buffer; the text is appended to the string, so its
    // length can't overflow or truncate head.
    std::string out = head;
    out += text_.size() > 40 ? text_.substr(0, 40) + "..." : text_;
    out += "\">";
    return out;
}

}  // namespace platform
