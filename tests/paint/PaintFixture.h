// Shared set-up of the paint tests: headless GL, the pack's brush ("pen/solid_8.png")
// and a 2 × 2 opaque test brush ("dot2.png", a dab at (x, y) covers exactly the
// pixels x−1…x, y−1…y), a pen that records its dabs (in PenTest drawing into a
// render texture), and picture read-back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paint/QZCanvas.h"
#include "paint/QZPen.h"
#include "paint/QZPenDouble.h"
#include "platform/base/Color.h"
#include "platform/base/Ref.h"
#include "platform/render/Image.h"
#include "platform/render/nodes/RenderTexture.h"

namespace painttest {

constexpr const char* kBrush = "pen/solid_8.png";
constexpr const char* kDot = "dot2.png";

struct Dab {
    platform::Point position;
    float rotation = 0;
    platform::Color3B colour;
};

// A pen that notes every dab it draws (one sprite, or the visible dabs of a batch).
class RecordingPen : public QZPen {
public:
    static RecordingPen* create(const char* file);

    std::vector<Dab> dabs;
    std::vector<size_t> batchFlushes;  // dabs per batch draw
    int lines = 0, beziers = 0, quadratics = 0;

    void drawLine(const platform::Point& a, const platform::Point& b) override;
    void drawBezier(const platform::Point& p0, const platform::Point& c1, const platform::Point& c2,
                    const platform::Point& p1) override;
    void drawQuadraticBezier(const platform::Point& p0, const platform::Point& c,
                             const platform::Point& p1) override;
    std::vector<float> xs() const;

protected:
    void drawDabs(platform::Node* dabs) override;
};

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A canvas of w × h with a pen of `brush` (or none) added to it.
    QZCanvas* canvas(int w, int h, QZPen* pen = nullptr);
    // The picture, first row at the top (autoreleased).
    static platform::Image* picture(QZCanvas* canvas);
    // A pixel of an image read with y counted from the bottom, as the canvas counts.
    static platform::Color4B at(platform::Image* image, int x, int y);
    static int paintedPixels(platform::Image* image);  // alpha > 0

    platform::AutoreleasePool pool_;
    std::string tempDir_;
};

// A recording pen with the test brush, drawing into a square render texture that
// has begun (and is ended after the test).
class PenTest : public PaintTest {
protected:
    explicit PenTest(int targetSize = 64) : targetSize_(targetSize) {}
    void SetUp() override;
    void TearDown() override;

    platform::RenderTexture* target_ = nullptr;
    RecordingPen* pen_ = nullptr;

private:
    int targetSize_;
};

}  // namespace painttest
