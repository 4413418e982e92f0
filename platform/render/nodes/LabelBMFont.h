// A text label drawn from a bitmap font (an AngelCode text .fnt and its page
// pictures): one textured quad per glyph, sent through the GL renderer so that
// a whole label on one page costs one draw call. Lines break at '\n' and align
// left, centre or right within the widest line; pairs kern as the file says.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/BlendFunc.h"
#include "platform/render/Quad.h"
#include "platform/render/text/TextAlignment.h"
#include "platform/scene/Node.h"

namespace platform {

class BMFontConfiguration;
class Texture2D;

class LabelBMFont : public Node {
public:
    // Null with one log line when the .fnt is missing or malformed or a page picture is missing.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile,
                               TextHAlignment alignment = TextHAlignment::Left);
    bool initWithString(const std::string& text, const std::string& fntFile, TextHAlignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }
    const std::string& getFntFile() const { return fntFile_; }

    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    // The glyph quads in node space (colour is applied when drawing).
    const std::vector<Quad>& getQuads() const { return quads_; }
    size_t getLineCount() const { return lineCount_; }
    size_t getMissingGlyphCount() const { return missingGlyphs_; }  // code points the font lacks

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    std::string describe() const override;

protected:
    LabelBMFont() = default;
    ~LabelBMFont() override;
    void layout();

    std::string text_;
    std::string fntFile_;
    TextHAlignment alignment_ = TextHAlignment::Left;
    std::shared_ptr<const BMFontConfiguration> font_;
    std::vector<Texture2D*> pages_;  // retained, by page id
    std::vector<Quad> quads_;
    std::vector<int> quadPages_;
    std::vector<Quad> scratch_;
    size_t lineCount_ = 0;
    size_t missingGlyphs_ = 0;
    BlendFunc blendFunc_ = BlendFunc::premultiplied();
};

}  // namespace platform
