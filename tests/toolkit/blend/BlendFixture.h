// Shared pictures of the blend sprite tests: a picture of four colour columns and
// a mask of five colour rows, 8 × 8 pixels a cell, so that one drawing shows every
// picture colour against every mask colour; and helpers that draw and read cells.
#pragma once

#include <gtest/gtest.h>

#include "platform/base/Color.h"
#include "platform/base/Ref.h"
#include "tests/support/Near.h"

namespace platform {
class Image;
class Node;
class Texture2D;
}  // namespace platform

namespace blendtest {

constexpr int kCell = 8;
constexpr int kColumns = 4;  // picture colours
constexpr int kRows = 5;     // mask colours
constexpr int kWidth = kCell * kColumns;
constexpr int kHeight = kCell * kRows;

// Straight (not premultiplied) colours.
extern const platform::Color4B kPicture[kColumns];
extern const platform::Color4B kMask[kRows];

platform::Texture2D* columnsTexture();  // each column one picture colour
platform::Texture2D* rowsTexture();     // each row one mask colour
// w × h cells of straight colours, first row at the top (autoreleased, nearest filtering).
platform::Texture2D* textureOf(const platform::Color4B* cells, int columns, int rows);

// Draws the node at `scale` into a transparent picture of kWidth·scale × kHeight·scale,
// the node centred.
platform::Image* draw(platform::Node* node, int scale = 1);
// The pixel (premultiplied) at the centre of a cell of a scale-1 drawing.
platform::Color4B cell(platform::Image* image, int column, int row);

using testsupport::near;

class BlendTest : public ::testing::Test {
protected:
    void SetUp() override;
    platform::AutoreleasePool pool_;
};

}  // namespace blendtest
