// The seed fill and the alpha helpers on small pictures built in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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
// The three colours map() tells apart; a pixel one step off the wall colour, such as (1, 0, 0,
// 255), prints as '.'.
const Color4B kWall(0, 0, 0, 255);

// Holds the reference that new gives and releases it at the end of the scope. A copy would share
// the pointer and release the same image twice, so build a second Picture instead, as the
// comparing tests do.
struct Picture {
    Image* image = new Image();
    Picture(int w, int h, Color4B color = kWhite) { image->initWithColor(w, h, color, false); }
    ~Picture() { image->release(); }
    Color4B at(int x, int y) const { return image->getPixel(x, y); }
    // One character a pixel, rows top to bottom: '#' wall, 'o' painted, '.' other.
    std::string map() const {
        // Each row ends in a newline, so a 7 × 5 picture gives 40 characters and a failed
        // comparison prints as a readable picture.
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

// With no boundary colours only the picture's edges stop a run. From seed (0, 2) the seed's run
// paints columns 0 to 5; the runs it starts in rows 1 and 3 are seeded at column 5, and scanning
// left from there ends at column 1, which is why column 0 is painted on one row only.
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
        // The empty list is written with its type so that the call picks the overload taking a
        // list and not the one taking a single colour.
        QZGraphics::fillColor(p.image, c.seed, kRed, QZGraphics::ColorList{}, 0);
        EXPECT_EQ(p.map(), c.expected) << "seed " << c.seed.x << "," << c.seed.y;
    }
}

// The wall fills column 4 and the seed stands on it. The rightward run includes the seed pixel and
// so stops at once, while the leftward run starts one pixel before it and paints columns 3 to 1.
// The search of the rows above and below then covers only those columns, so nothing right of the
// wall is reached.
TEST(QZGraphicsFill, StopsAtBoundariesAndASeedOnOnePaintsOnlyLeftwards) {
    Picture p(9, 6);
    for (int y = 0; y < 6; ++y) QZGraphics::setPointColor(p.image, 4, y, kWall);
    Point onWall(4, 2);
    // With the flag false, fillLine runs rightwards from the seed itself; with true it runs
    // leftwards from the pixel before it. The result is the number of pixels painted.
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
    // A fixed seed gives the same walls on each run. Draws may repeat, so there are at most 30
    // walls, and the start pixel may be one of them; both pictures are then treated alike.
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

// The distance between colours is the sum of the four channel differences, and a pixel stops the
// run when that sum is at most the tolerance. nearWall is 1 away from the wall: tolerance 0 runs
// through it and paints columns 1 to 5, tolerance 1 stops before column 3 and paints two. 1020 is
// 4 × 255, the largest possible sum, so even the white seed pixel stops the run.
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

// Painting a run does not look at whether pixels already have the fill colour, but the search for
// new seeds does. That search is what ends the fill: rows already filled give no seeds, so
// neighbouring rows cannot go on seeding each other.
TEST(QZGraphicsFill, AnAlreadyFilledRegionRepaintsOnlyTheSeedRun) {
    Picture p(7, 5, kRed);
    Point seed(3, 2);
    EXPECT_EQ(QZGraphics::fillLine(p.image, &seed, kRed, {}, true, 0), 2);  // pixels already red still count
    QZGraphics::SeedStack seeds;
    // Looks along row 1 from column 1 to column 5, the span a run on row 2 would hand on.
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
                // The frame is wall all round, so the fill's special treatment of edge rows and
                // columns cannot show and the result must be the plain connected region. About 35
                // in 100 inner pixels become walls too.
                bool isWall = x == 0 || y == 0 || x == w - 1 || y == h - 1 || random() % 100 < 35;
                wall[static_cast<size_t>(y * w + x)] = isWall;
                if (isWall) QZGraphics::setPointColor(p.image, x, y, kWall);
            }
        int sx = 1 + static_cast<int>(random() % (w - 2)), sy = 1 + static_cast<int>(random() % (h - 2));
        // A seed on a wall paints leftwards only, which the breadth-first fill does not imitate,
        // so such rounds are skipped.
        if (wall[static_cast<size_t>(sy * w + sx)]) continue;
        std::vector<char> expected(wall.size(), 0);
        std::deque<std::pair<int, int>> queue{{sx, sy}};
        expected[static_cast<size_t>(sy * w + sx)] = 1;
        while (!queue.empty()) {
            auto [x, y] = queue.front();
            queue.pop_front();
            const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                // No range check is needed: frame pixels are walls and never enter the queue, so
                // each neighbour of a queued pixel lies inside the picture.
                size_t i = static_cast<size_t>((y + dy[k]) * w + x + dx[k]);
                if (!wall[i] && !expected[i]) {
                    // Marked when queued, not when taken out, so that no pixel is queued twice.
                    expected[i] = 1;
                    queue.push_back({x + dx[k], y + dy[k]});
                }
            }
        }
        QZGraphics::fillColor(p.image, Point(static_cast<float>(sx), static_cast<float>(sy)), kRed, kWall, 0);
        // Checks both ways: a reachable pixel left unpainted fails, and so does a painted one that
        // cannot be reached.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(p.at(x, y) == kRed, expected[static_cast<size_t>(y * w + x)] == 1)
                    << "round " << round << " pixel " << x << "," << y;
    }
}

// Red is the lowest byte of the word and alpha the highest, so the channels 1, 2, 3, 4 read as
// 0x04030201.
TEST(QZGraphicsPixels, WordFormIsLittleEndianRgba) {
    Picture p(2, 2);
    QZGraphics::setImagePointColor(p.image, 1, 1, Color4B(1, 2, 3, 4));
    EXPECT_EQ(QZGraphics::getPointColor(p.image, 1, 1), 0x04030201u);
    Color4B out;
    QZGraphics::getImagePointColor(p.image, 1, 1, &out);
    EXPECT_EQ(out, Color4B(1, 2, 3, 4));
    EXPECT_EQ(QZGraphics::getImagePointColor(p.image, 0, 0), 0xFFFFFFFFu);
}

// Each colour channel becomes channel × 255 / alpha with the fraction cut off, and alpha stays. 64
// at alpha 128 gives 127.5, stored as 127. Small equal values such as 5 at alpha 5 would be
// exactly 255 on paper but are expected as 254, so a change in precision or in the order of the
// arithmetic can break these rows.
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
        // The casts make the channels print as numbers; a byte-sized value would be written as a
        // character.
        EXPECT_EQ(p.at(0, 0), c.out) << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b) << "," << int(c.in.a);
    }
}

// 100 × 128 / 255 is 50.2 and gives 50; 3 × 128 / 255 is 1.5 and gives 1, where rounding would
// give 2. Alpha is not changed.
TEST(QZGraphicsAlpha, BlendMultipliesByAlphaAndTruncates) {
    Picture p(1, 1, Color4B(255, 100, 3, 128));
    QZGraphics::blendAlpha(p.image);
    EXPECT_EQ(p.at(0, 0), Color4B(128, 50, 1, 128));
}

namespace {
// The fill as first written, one pixel at a time: the picture every faster fill must
// paint exactly, quirks included (column 0 only from a seed standing in it, the last
// column never, the first and last rows only from the seed's own run).
bool near(const uint8_t* p, const QZGraphics::ColorList& boundary, int tolerance) {
    for (const Color4B& c : boundary)
        if (std::abs(p[0] - c.r) + std::abs(p[1] - c.g) + std::abs(p[2] - c.b) + std::abs(p[3] - c.a) <= tolerance)
            return true;
    // An empty list always ends here, so then nothing but the edges stops a run.
    return false;
}

// Works from a stack of seeds. Each seed paints its run left and right, then the rows above and
// below are searched between the run's ends, and each stretch still to be filled puts one new seed
// on the stack. It writes straight into the image's bytes.
void referenceFill(Image* image, Point seed, const Color4B& fill, const QZGraphics::ColorList& boundary,
                   int tolerance) {
    const int w = image->getWidth(), h = image->getHeight();
    auto px = [&](int x, int y) { return image->getData() + (static_cast<size_t>(y) * w + x) * 4; };
    auto paint = [&](uint8_t* p) { p[0] = fill.r, p[1] = fill.g, p[2] = fill.b, p[3] = fill.a; };
    auto isFill = [&](const uint8_t* p) { return p[0] == fill.r && p[1] == fill.g && p[2] == fill.b && p[3] == fill.a; };
    // Clamping comes before any pixel is addressed, since the seed may lie outside. Fractions
    // inside the picture are kept and cut off only when a column or row is needed.
    seed.x = std::min(std::max(seed.x, 0.0f), static_cast<float>(w - 1));
    seed.y = std::min(std::max(seed.y, 0.0f), static_cast<float>(h - 1));
    std::vector<Point> seeds{seed};
    while (!seeds.empty()) {
        const Point p = seeds.back();
        seeds.pop_back();
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        int left = 0, right = 0;
        // Starts left of the seed and stops before column 0. The comma keeps painting and counting
        // in one loop body.
        for (int c = x - 1; c > 0 && !near(px(c, y), boundary, tolerance); --c) paint(px(c, y)), ++left;
        for (int c = x; c < w - 1 && !near(px(c, y), boundary, tolerance); ++c) paint(px(c, y)), ++right;
        // In a 7-wide open row, a seed at column 3 gives left 2 and right 3, so the span is 1 to
        // 5. When the seed pixel itself stops the run, right is 0 and the span ends one column
        // before the seed.
        const int xRight = std::min(static_cast<int>(p.x + static_cast<float>(right) - 1), w - 1);
        const int xLeft = std::max(static_cast<int>(p.x - static_cast<float>(left)), 0);
        for (const int row : {static_cast<int>(p.y - 1), static_cast<int>(p.y + 1)}) {
            // The first and last rows are never searched, so only a seed given there by the caller
            // paints them.
            if (row <= 0 || row >= h - 1) continue;
            // The last fillable column of the stretch being followed, or -1 while there is none.
            int runEnd = -1;
            for (int c = xLeft; c <= xRight; ++c) {
                // Without the test for the fill colour, two open neighbouring rows would seed each
                // other without end.
                const bool fillable = !isFill(px(c, row)) && !near(px(c, row), boundary, tolerance);
                if (fillable) {
                    runEnd = c;
                } else if (runEnd != -1) {
                    // The seed is the pixel just after the stretch, not its last one. With columns
                    // 1 and 2 open and a wall at 3, the seed is 3 and its leftward run paints 2
                    // and 1.
                    seeds.push_back(Point(static_cast<float>(c), static_cast<float>(row)));
                    runEnd = -1;
                }
            }
            // A stretch that reaches the end of the span is seeded on its own last pixel, so the
            // rightward run can carry on beyond the span.
            if (runEnd != -1) seeds.push_back(Point(static_cast<float>(runEnd), static_cast<float>(row)));
        }
    }
}
}  // namespace

TEST(QZGraphicsFill, PaintsWhatTheOnePixelAtATimeFillPaints) {
    // Pictures with no frame, walls of two colours, pixels already of the fill colour,
    // seeds anywhere (edges, fractions, outside), exact and tolerant boundaries, and a
    // fill colour that is itself a boundary.
    std::mt19937 random(99);
    const Color4B kGrey(10, 10, 10, 255), kBlue(0, 0, 255, 255);
    for (int round = 0; round < 600; ++round) {
        // Sizes go down to a single row, column or pixel, where the edge rules leave little or
        // nothing to paint.
        const int w = 1 + static_cast<int>(random() % 150), h = 1 + static_cast<int>(random() % 40);
        const int wallShare = static_cast<int>(random() % 60), fillShare = static_cast<int>(random() % 15);
        Picture mine(w, h), theirs(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int r = static_cast<int>(random() % 100);
                // With shares of 30 and 10, draws 0 to 29 are walls, those divisible by 3 grey, 30
                // to 39 have the fill colour and the rest are white.
                const Color4B c = r < wallShare ? (r % 3 ? kWall : kGrey) : r < wallShare + fillShare ? kRed : kWhite;
                QZGraphics::setPointColor(mine.image, x, y, c);
                QZGraphics::setPointColor(theirs.image, x, y, c);
            }
        const int kind = round % 5;
        QZGraphics::ColorList boundary = kind == 0   ? QZGraphics::ColorList{kWall}
                                         : kind == 1 ? QZGraphics::ColorList{kWall, kGrey}
                                         : kind == 2 ? QZGraphics::ColorList{kBlue}
                                         : kind == 3 ? QZGraphics::ColorList{kWall, kRed}
                                                     : QZGraphics::ColorList{kWall};
        // Measured from blue, the wall is 255 away and the grey 265, both within 300, while white
        // and red are 510 away. Grey is 30 from the wall, so 40 makes it a boundary.
        const int tolerance = kind == 2 ? 300 : kind == 4 ? 40 : 0;  // 300 and 40 reach the grey, 300 the red too
        // The whole part runs from -2 to one past the size, so some seeds need clamping. The
        // remainder is cast to int before 2 is taken off, as an unsigned value would wrap. The
        // order in which the two arguments draw numbers is up to the compiler, but both fills get
        // the same seed.
        const Point seed(static_cast<float>(static_cast<int>(random() % (w + 4)) - 2) + (random() % 2 ? 0.5f : 0.0f),
                         static_cast<float>(static_cast<int>(random() % (h + 4)) - 2) + (random() % 2 ? 0.25f : 0.0f));
        QZGraphics::fillColor(mine.image, seed, kRed, boundary, tolerance);
        referenceFill(theirs.image, seed, kRed, boundary, tolerance);
        ASSERT_EQ(std::memcmp(mine.image->getData(), theirs.image->getData(), static_cast<size_t>(w) * h * 4), 0)
            << "round " << round << " (" << w << "x" << h << ", seed " << seed.x << "," << seed.y << ")\n"
            << mine.map() << "\n"
            << theirs.map();
    }
}
