/*
 * Builds the test pictures from tables of cell colours, draws a node centred into an image and
 * reads one cell back. The picture repeats its colours down the columns and the mask along the
 * rows, both on the same grid, so cell (column, row) of a drawing shows one picture colour blended
 * with one mask colour. Tests are skipped where no headless GL renderer is available.
 */
#include "BlendFixture.h"

#include <cstdlib>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Node.h"

using namespace platform;

namespace blendtest {

const Color4B kPicture[kColumns] = {
    {200, 60, 40, 255},    // brick red
    {30, 160, 120, 255},   // teal
    {128, 128, 128, 255},  // grey: no hue of its own
    {255, 128, 0, 128},    // half-transparent orange
};

const Color4B kMask[kRows] = {
    {40, 80, 220, 255},   // blue
    {230, 210, 30, 255},  // yellow
    {90, 70, 60, 255},    // dark brown
    {0, 0, 0, 0},         // transparent
    {40, 80, 220, 128},   // half-transparent blue
};

// The cells are read row by row and must number columns × rows. With four columns, pixel (17, 9)
// lies in column 2 of row 1 and takes cell 1 × 4 + 2 = 6.
Texture2D* textureOf(const Color4B* cells, int columns, int rows) {
    const int w = columns * kCell, h = rows * kCell;
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B& c = cells[(y / kCell) * columns + x / kCell];
            uint8_t* p = &pixels[static_cast<size_t>((y * w + x) * 4)];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    Image* image = Image::create();
    image->initWithRawData(pixels.data(), w, h, /*premultiplied=*/false);
    Texture2D* texture = new Texture2D();
    texture->initWithImage(image);
    // Without nearest filtering, neighbouring cells would mix at their edges when a drawing is
    // enlarged.
    texture->setAliasTexParameters();
    // The pool takes over the reference from new; whoever needs the texture longer has to retain
    // it.
    texture->autorelease();
    return texture;
}

Texture2D* columnsTexture() {
    std::vector<Color4B> cells;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            cells.push_back(kPicture[c]);
    return textureOf(cells.data(), kColumns, kRows);
}

Texture2D* rowsTexture() {
    std::vector<Color4B> cells;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            cells.push_back(kMask[r]);
    return textureOf(cells.data(), kColumns, kRows);
}

Image* draw(Node* node, int scale) {
    // The target grows with the scale: at scale 4 it is 128 × 160 pixels and the centre is (64,
    // 80).
    node->setPosition(kWidth * scale / 2.0f, kHeight * scale / 2.0f);
    node->setScale(static_cast<float>(scale));
    return rendertest::renderToImage(node, kWidth * scale, kHeight * scale);
}

Color4B cell(Image* image, int column, int row) {
    // A failed drawing reads as transparent, so the comparison fails instead of crashing.
    if (!image) return Color4B(0, 0, 0, 0);
    // The middle of a cell keeps clear of its edges: column 2, row 1 is read at (20, 12).
    return image->getPixel(column * kCell + kCell / 2, row * kCell + kCell / 2);
}

void BlendTest::SetUp() {
    if (!rendertest::renderer()) GTEST_SKIP() << "no headless GL";
}

}  // namespace blendtest
