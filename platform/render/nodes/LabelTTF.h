// A text label drawn from a TrueType font: UTF-8 text, a font name ("Arial" and
// friends map to the Liberation faces, a .ttf path is used as it is), a size,
// and an optional area the text is wrapped and aligned in. The text is rendered
// into a texture of white coverage, so the node's colour and opacity tint it.
#pragma once

#include <string>

#include "platform/render/nodes/Sprite.h"
#include "platform/render/text/TextAlignment.h"

namespace platform {

class LabelTTF : public Sprite {
public:
    static LabelTTF* create();  // empty text, "Arial", 20
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment = TextVAlignment::Top);

    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    // Each setter renders the texture again when the value changes.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);  // 0 × 0: as large as the text
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // False when the font could not be opened (the label then draws nothing).
    bool hasFont() const { return fontOpened_; }
    int getLineCount() const { return lineCount_; }

    std::string describe() const override;

protected:
    LabelTTF() = default;
    void updateTexture();

    std::string text_;
    std::string fontName_ = "Arial";
    float fontSize_ = 20;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    bool fontOpened_ = false;
    bool fontFailureReported_ = false;  // one log line per font name, not per change
    int lineCount_ = 0;
    bool initialised_ = false;
};

}  // namespace platform
