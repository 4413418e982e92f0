// The seed fill and the alpha helpers on small pictures built in code.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>

#include "platform/render/Image.h"
#include "toolkit/QZGraphics.h"

using platform::Color4B;
using platform::Image;
using platform::Point;

namespace {
const Color4B kWhite(255, 255, 255, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kWall(0, 0, 0, 255);

struct Picture {
    Image* image = new Image();
    Picture(int w, int h, Color4B color = kWhite) { image->initWithColor(w, h, color, false); }
    ~Picture() { image->release(); }
    Color4B at(int x, int y) const { return image->getPixel(x, y); }
    // One character a pixel, rows top to bottom: '#' wall, 'o' painted, '.' other.
    std::string map() const {
        std::string out;
        for (int y = 0; y < image->getHeight(); ++y) {
            for (int x = 0; x < image->getWidth(); ++x) {
                Color4B c = at(x, y);
                out += c == kWall ? '#' : c == kRed ? 'o' : '.';
            }
            out += '\n';
        }
        return out;
    }
};
}  // namespace

TEST(QZGraphicsFill, WithoutBoundaryPaintsAllButTheFrameOrTheSeedsOwnRun) {
    // 7 × 5 white pictures, seeds inside, on frame rows and columns, and outside.
    struct Case { Point seed; const char* expected; } cases[] = {
        {{3, 2}, ".......\n.ooooo.\n.ooooo.\n.ooooo.\n.......\n"},
        {{0, 2}, ".......\n.ooooo.\noooooo.\n.ooooo.\n.......\n"},  // column 0 only on the seed's row
        {{3, 0}, ".ooooo.\n.ooooo.\n.ooooo.\n.ooooo.\n.......\n"},  // a frame row spreads inwards only
        {{6, 2}, ".......\n.ooooo.\n.ooooo.\n.ooooo.\n.......\n"},  // the last column is never painted
        {{-5, 100}, ".......\n.ooooo.\n.ooooo.\n.ooooo.\noooooo.\n"},  // clamped to (0, 4)
        {{2.7f, 2.9f}, ".......\n.ooooo.\n.ooooo.\n.ooooo.\n.......\n"},
    };
    for (const auto& c : cases) {
        Picture p(7, 5);
        QZGraphics::fillColor(p.image, c.seed, kRed, QZGraphics::ColorList{}, 0);
        EXPECT_EQ(p.map(), c.expected) << "seed " << c.seed.x << "," << c.seed.y;
    }
}

TEST(QZGraphicsFill, StopsAtBoundariesAndASeedOnOnePaintsOnlyLeftwards) {
    Picture p(9, 6);
    for (int y = 0; y < 6; ++y) QZGraphics::setPointColor(p.image, 4, y, kWall);
    Point onWall(4, 2);
    EXPECT_EQ(QZGraphics::fillLine(p.image, &onWall, kRed, {kWall}, false, 0), 0);
    QZGraphics::fillColor(p.image, onWall, kRed, kWall, 0);
    EXPECT_EQ(p.map(),
              "....#....\n"
              ".ooo#....\n"
              ".ooo#....\n"
              ".ooo#....\n"
              ".ooo#....\n"
              "....#....\n");
}

TEST(QZGraphicsFill, OneBoundaryColourIsTheSameAsAListOfOne) {
    Picture a(12, 9), b(12, 9);
    std::mt19937 random(7);
    for (int i = 0; i < 30; ++i) {
        int x = static_cast<int>(random() % 12), y = static_cast<int>(random() % 9);
        QZGraphics::setPointColor(a.image, x, y, kWall);
        QZGraphics::setPointColor(b.image, x, y, kWall);
    }
    QZGraphics::fillColor(a.image, Point(5, 4), kRed, kWall, 0);
    QZGraphics::fillColor(b.image, Point(5, 4), kRed, QZGraphics::ColorList{kWall}, 0);
    EXPECT_EQ(a.map(), b.map());
}

TEST(QZGraphicsFill, ToleranceDecidesWhatStopsARun) {
    const Color4B nearWall(1, 0, 0, 255);
    struct Case { int tolerance; int paintedOnSeedRow; } cases[] = {{0, 5}, {1, 2}, {1020, 0}};
    for (const auto& c : cases) {
        Picture p(7, 5);
        QZGraphics::setPointColor(p.image, 3, 2, nearWall);
        Point seed(1, 2);
        int painted = QZGraphics::fillLine(p.image, &seed, kRed, {kWall}, false, c.tolerance);
        EXPECT_EQ(painted, c.paintedOnSeedRow) << "tolerance " << c.tolerance;
    }
    Picture all(7, 5);
    QZGraphics::fillColor(all.image, Point(3, 2), kRed, QZGraphics::ColorList{kWall}, 1020);
    EXPECT_EQ(all.map().find('o'), std::string::npos);  // every pixel is a boundary pixel
}

TEST(QZGraphicsFill, AnAlreadyFilledRegionRepaintsOnlyTheSeedRun) {
    Picture p(7, 5, kRed);
    Point seed(3, 2);
    EXPECT_EQ(QZGraphics::fillLine(p.image, &seed, kRed, {}, true, 0), 2);  // pixels already red still count
    QZGraphics::SeedStack seeds;
    QZGraphics::searchNewSeed(p.image, seeds, 1, 5, 1, kRed, {}, 0);
    EXPECT_TRUE(seeds.empty());
    QZGraphics::fillColor(p.image, seed, kRed, QZGraphics::ColorList{}, 0);  // terminates, nothing changes
    EXPECT_EQ(p.map().find('.'), std::string::npos);
}

TEST(QZGraphicsFill, PaintsExactlyTheConnectedRegionInsideWalls) {
    // Random mazes inside a wall frame, compared with a breadth-first four-neighbour fill.
    std::mt19937 random(1234);
    for (int round = 0; round < 40; ++round) {
        const int w = 20 + static_cast<int>(random() % 30), h = 15 + static_cast<int>(random() % 30);
        Picture p(w, h);
        std::vector<char> wall(static_cast<size_t>(w * h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool isWall = x == 0 || y == 0 || x == w - 1 || y == h - 1 || random() % 100 < 35;
                wall[static_cast<size_t>(y * w + x)] = isWall;
                if (isWall) QZGraphics::setPointColor(p.image, x, y, kWall);
            }
        int sx = 1 + static_cast<int>(random() % (w - 2)), sy = 1 + static_cast<int>(random() % (h - 2));
        if (wall[static_cast<size_t>(sy * w + sx)]) continue;
        std::vector<char> expected(wall.size(), 0);
        std::deque<std::pair<int, int>> queue{{sx, sy}};
        expected[static_cast<size_t>(sy * w + sx)] = 1;
        while (!queue.empty()) {
            auto [x, y] = queue.front();
            queue.pop_front();
            const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                size_t i = static_cast<size_t>((y + dy[k]) * w + x + dx[k]);
                if (!wall[i] && !expected[i]) {
                    expected[i] = 1;
                    queue.push_back({x + dx[k], y + dy[k]});
                }
            }
        }
        QZGraphics::fillColor(p.image, Point(static_cast<float>(sx), static_cast<float>(sy)), kRed, kWall, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(p.at(x, y) == kRed, expected[static_cast<size_t>(y * w + x)] == 1)
                    << "round " << round << " pixel " << x << "," << y;
    }
}

TEST(QZGraphicsPixels, WordFormIsLittleEndianRgba) {
    Picture p(2, 2);
    QZGraphics::setImagePointColor(p.image, 1, 1, Color4B(1, 2, 3, 4));
    EXPECT_EQ(QZGraphics::getPointColor(p.image, 1, 1), 0x04030201u);
    Color4B out;
    QZGraphics::getImagePointColor(p.image, 1, 1, &out);
    EXPECT_EQ(out, Color4B(1, 2, 3, 4));
    EXPECT_EQ(QZGraphics::getImagePointColor(p.image, 0, 0), 0xFFFFFFFFu);
}

TEST(QZGraphicsAlpha, UnblendTruncatesInSinglePrecisionAndSaturatesInvalidPixels) {
    struct Case { Color4B in; Color4B out; } cases[] = {
        {{1, 1, 0, 1}, {254, 254, 0, 1}},     {{2, 2, 2, 2}, {254, 254, 254, 2}},
        {{4, 4, 4, 4}, {254, 254, 254, 4}},   {{5, 5, 5, 5}, {254, 254, 254, 5}},
        {{8, 8, 8, 8}, {254, 254, 254, 8}},   {{9, 9, 9, 9}, {254, 254, 254, 9}},
        {{10, 10, 10, 10}, {254, 254, 254, 10}}, {{255, 128, 0, 255}, {255, 128, 0, 255}},
        {{64, 32, 0, 128}, {127, 63, 0, 128}}, {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{200, 10, 0, 100}, {255, 25, 0, 100}},  // a channel above its alpha saturates
        {{7, 0, 0, 0}, {255, 0, 0, 0}},          // colour without alpha saturates
    };
    for (const auto& c : cases) {
        Picture p(1, 1, c.in);
        QZGraphics::unblendAlpha(p.image);
        EXPECT_EQ(p.at(0, 0), c.out) << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b) << "," << int(c.in.a);
    }
}

TEST(QZGraphicsAlpha, BlendMultipliesByAlphaAndTruncates) {
    Picture p(1, 1, Color4B(255, 100, 3, 128));
    QZGraphics::blendAlpha(p.image);
    EXPECT_EQ(p.at(0, 0), Color4B(128, 50, 1, 128));
}
