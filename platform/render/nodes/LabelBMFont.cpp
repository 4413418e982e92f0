/*
 * Turns text into one textured quad per visible glyph and draws those quads tinted and
 * transformed. Initialisation loads the font and its page textures, then calls layout, which a
 * changed string or alignment also triggers. The laid-out quads stay in node space, and each draw
 * works on a copy, so moving or recolouring the label needs no new layout. Quads and their page
 * numbers sit in two parallel vectors that must be filled together.
 */
#include "platform/render/nodes/LabelBMFont.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/Log.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/ShaderCache.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/text/BMFontConfiguration.h"
#include "platform/render/text/CodePoints.h"

namespace platform {

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile,
                                 TextHAlignment alignment) {
    LabelBMFont* label = new LabelBMFont();
    if (!label->initWithString(text, fntFile, alignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

// Balances the retain that initWithString takes on each page.
LabelBMFont::~LabelBMFont() {
    for (Texture2D* page : pages_)
        page->release();
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile,
                                 TextHAlignment alignment) {
    if (!Node::init()) return false;
    std::shared_ptr<BMFontConfiguration> font = BMFontConfiguration::load(fntFile);
    if (!font) return false;  // load has logged
    // Pages gather in a local vector, so the label keeps its previous font, pages and text if one
    // of the pictures can't be loaded.
    std::vector<Texture2D*> pages;
    for (const std::string& pagePath : font->getPages()) {
        Texture2D* texture = TextureCache::getInstance()->addImage(pagePath);
        if (!texture) {
            PLATFORM_LOG_ERROR("LabelBMFont: font '%s' lacks its page picture '%s'", fntFile.c_str(),
                               pagePath.c_str());
            for (Texture2D* page : pages)
                page->release();
            return false;
        }
        texture->retain();
        pages.push_back(texture);
    }
    // The new pages are already retained at this point, so loading the same font again can't
    // destroy a texture both sets share.
    for (Texture2D* page : pages_)
        page->release();
    pages_ = std::move(pages);
    font_ = font;
    fntFile_ = fntFile;
    text_ = text;
    alignment_ = alignment;
    setAnchorPoint(Point(0.5f, 0.5f));
    layout();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    layout();
}

// Rebuilds every quad from text_, font_ and alignment_. It takes two passes because a line can be
// aligned only once the widest line is known.
void LabelBMFont::layout() {
    quads_.clear();
    quadPages_.clear();
    missingGlyphs_ = 0;
    lineCount_ = 0;
    if (!font_) {
        setContentSize(Size());
        return;
    }
    const float lineHeight = float(font_->getLineHeight());

    // First pass in "top-down" coordinates: x from the line start, y from the text top.
    struct Placed {
        Quad quad;
        int page;
        size_t line;
    };
    std::vector<Placed> placed;
    // Starts with one line, so the line index below can't underflow and max_element has an entry
    // even for empty text.
    std::vector<float> lineWidths(1, 0.f);
    float pen = 0;
    uint32_t previous = 0;
    for (char32_t c : decodeUtf8(text_)) {
        // Dropping '\r' makes "\r\n" break the line once.
        if (c == U'\r') continue;
        if (c == U'\n') {
            lineWidths.push_back(0);
            pen = 0;
            // Zero means no left neighbour, so the first glyph of a line isn't kerned against the
            // end of the line above.
            previous = 0;
            continue;
        }
        const BMFontGlyph* g = font_->glyph(uint32_t(c));
        // A missing character takes no space and leaves previous alone, so the glyphs on either
        // side of it kern as neighbours.
        if (!g) {
            ++missingGlyphs_;
            continue;
        }
        if (previous) pen += float(font_->kerning(previous, g->id));
        previous = g->id;
        const size_t line = lineWidths.size() - 1;
        // Glyphs without a picture, such as a space, get no quad but still kern and advance the
        // pen.
        if (g->width > 0 && g->height > 0) {
            Texture2D* page = pages_[size_t(g->page)];
            // The lower bound of 1 avoids dividing by zero for a page without size.
            float pw = std::max(1, page->getPixelsWide());
            float ph = std::max(1, page->getPixelsHigh());
            float left = pen + float(g->xOffset);
            float top = float(line) * lineHeight + float(g->yOffset);
            Placed p;
            p.page = g->page;
            p.line = line;
            Quad& q = p.quad;
            q.tl.x = q.bl.x = left;
            q.tr.x = q.br.x = left + float(g->width);
            q.tl.y = q.tr.y = top;
            q.bl.y = q.br.y = top + float(g->height);
            // Pixel positions become fractions of the page: x = 32 and width 16 on a 256 pixel
            // page give u from 0.125 to 0.1875.
            q.tl.u = q.bl.u = float(g->x) / pw;
            q.tr.u = q.br.u = float(g->x + g->width) / pw;
            q.tl.v = q.tr.v = float(g->y) / ph;
            q.bl.v = q.br.v = float(g->y + g->height) / ph;
            placed.push_back(p);
            // A glyph may reach past its advance, so the line width is the larger of its right
            // edge and the pen.
            lineWidths[line] = std::max(lineWidths[line], left + float(g->width));
        }
        pen += float(g->xAdvance);
        lineWidths[line] = std::max(lineWidths[line], pen);
    }
    // Empty text counts as no lines and has no height, while "a\n" counts as two.
    lineCount_ = text_.empty() ? 0 : lineWidths.size();
    float width = *std::max_element(lineWidths.begin(), lineWidths.end());
    float height = lineCount_ ? lineHeight * float(lineCount_) : 0;

    // Second pass: align each line, turn y upwards (node space has its origin bottom left).
    for (Placed& p : placed) {
        // With a widest line of 100, a line of 60 moves by 20 when centred and by 40 when right
        // aligned.
        float shift = 0;
        if (alignment_ == TextHAlignment::Center) shift = (width - lineWidths[p.line]) / 2;
        if (alignment_ == TextHAlignment::Right) shift = width - lineWidths[p.line];
        for (QuadVertex* v : {&p.quad.tl, &p.quad.bl, &p.quad.tr, &p.quad.br}) {
            v->x += shift;
            // In a text 40 high, a top edge at 0 becomes 40, so tl and tr keep the larger y.
            v->y = height - v->y;
        }
        quads_.push_back(p.quad);
        quadPages_.push_back(p.page);
    }
    setContentSize(Size(width, height));
    if (missingGlyphs_)
        PLATFORM_LOG_DEBUG("LabelBMFont: %zu characters of the text are not in '%s'", missingGlyphs_,
                           fntFile_.c_str());
}

void LabelBMFont::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (quads_.empty()) return;
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl) return;
    GLProgram* program = ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
    if (!program) return;

    const Color3B& c = getDisplayedColor();
    const unsigned a = getDisplayedOpacity();
    // Colour is premultiplied with rounding: 150 at opacity 100 is 15127 / 255 = 59, where plain
    // truncation would give 58.
    const Color4B color(uint8_t((c.r * a + 127) / 255), uint8_t((c.g * a + 127) / 255),
                        uint8_t((c.b * a + 127) / 255), uint8_t(a));
    // The vector is kept between frames to reuse its memory.
    scratch_.resize(quads_.size());
    for (size_t i = 0; i < quads_.size(); ++i) {
        Quad q = quads_[i];
        for (QuadVertex* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
            Point p = nodeToWorld.apply(Point(v->x, v->y));
            v->x = p.x;
            v->y = p.y;
            v->color = color;
        }
        scratch_[i] = q;
    }
    // Runs of glyphs on one page go out together; the renderer merges them further.
    size_t start = 0;
    // Runs one step past the end to send the last run; the size test comes first so quadPages_
    // isn't read out of range. Pages 0, 0, 1 give one call with two quads and one with a single
    // quad.
    for (size_t i = 1; i <= scratch_.size(); ++i) {
        if (i == scratch_.size() || quadPages_[i] != quadPages_[start]) {
            gl->drawQuads(&scratch_[start], i - start, pages_[size_t(quadPages_[start])]->getName(), program,
                          blendFunc_);
            start = i;
        }
    }
}

std::string LabelBMFont::describe() const {
    char head[96];
    std::snprintf(head, sizeof head, "<LabelBMFont tag=%d glyphs=%zu text=\"", tag_, quads_.size());
    std::string out = head;
    out += text_.size() > 40 ? text_.substr(0, 40) + "..." : text_;
    out += "\">";
    return out;
}

}  // namespace platform
