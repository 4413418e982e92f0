// Seed fill and alpha un-premultiplying on 2048² pictures; OpenCV's flood fill on the
// same pixels when it is available, so the two can be compared in one run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/render/Image.h"
#include "toolkit/QZGraphics.h"

#ifdef VELMORA_BENCH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

using platform::Color4B;
using platform::Image;

namespace {
constexpr int kSide = 2048;
const Color4B kWhite(255, 255, 255, 255);
const Color4B kWall(0, 0, 0, 255);
const Color4B kFill(250, 120, 40, 255);

// Walls every 16 pixels in both directions with a random door in every wall segment:
// one connected region that winds through the whole picture.
std::vector<uint8_t> makePixels(bool maze) {
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4, 255);
    auto set = [&](int x, int y) {
        uint8_t* p = &pixels[(static_cast<size_t>(y) * kSide + x) * 4];
        p[0] = p[1] = p[2] = 0;
    };
    for (int i = 0; i < kSide; ++i) {
        set(i, 0), set(i, kSide - 1), set(0, i), set(kSide - 1, i);
    }
    if (!maze) return pixels;
    std::mt19937 random(42);
    for (int line = 16; line < kSide - 1; line += 16)
        for (int segment = 0; segment < kSide; segment += 16) {
            int door = segment + 2 + static_cast<int>(random() % 12);
            for (int i = segment; i < segment + 16 && i < kSide; ++i) {
                if (i >= door && i < door + 3) continue;
                set(line, i);
                set(i, line);
            }
        }
    return pixels;
}

void ourFill(benchmark::State& state, bool maze) {
    std::vector<uint8_t> source = makePixels(maze);
    Image* image = new Image();
    image->initWithRawData(source.data(), kSide, kSide, false);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(image->getData(), source.data(), source.size());
        state.ResumeTiming();
        QZGraphics::fillColor(image, platform::Point(5, 5), kFill, kWall, 0);
        benchmark::ClobberMemory();
    }
    image->release();
}

void BM_FillColor_Maze(benchmark::State& state) { ourFill(state, true); }
void BM_FillColor_Open(benchmark::State& state) { ourFill(state, false); }
BENCHMARK(BM_FillColor_Maze)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillColor_Open)->Unit(benchmark::kMillisecond);

#ifdef VELMORA_BENCH_OPENCV
void openCvFill(benchmark::State& state, bool maze) {
    std::vector<uint8_t> source = makePixels(maze);
    // OpenCV fills one- or three-channel pictures: the same RGBA bytes seen as one
    // 32-bit value a pixel make an exact-colour fill of the same pixels.
    cv::Mat picture(kSide, kSide, CV_32SC1);
    int32_t fillWord;
    const uint8_t fillBytes[4] = {kFill.r, kFill.g, kFill.b, kFill.a};
    std::memcpy(&fillWord, fillBytes, 4);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(picture.data, source.data(), source.size());
        state.ResumeTiming();
        cv::floodFill(picture, cv::Point(5, 5), cv::Scalar(fillWord), nullptr, cv::Scalar(0), cv::Scalar(0), 4);
        benchmark::ClobberMemory();
    }
}
void BM_OpenCvFloodFill_Maze(benchmark::State& state) { openCvFill(state, true); }
void BM_OpenCvFloodFill_Open(benchmark::State& state) { openCvFill(state, false); }
BENCHMARK(BM_OpenCvFloodFill_Maze)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCvFloodFill_Open)->Unit(benchmark::kMillisecond);
#endif

void BM_UnblendAlpha(benchmark::State& state) {
    std::vector<uint8_t> source(static_cast<size_t>(kSide) * kSide * 4);
    std::mt19937 random(3);
    for (size_t i = 0; i < source.size(); i += 4) {
        uint8_t a = static_cast<uint8_t>(random());
        source[i + 3] = a;
        for (int c = 0; c < 3; ++c) source[i + c] = a ? static_cast<uint8_t>(random() % (a + 1)) : 0;
    }
    Image* image = new Image();
    image->initWithRawData(source.data(), kSide, kSide, true);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(image->getData(), source.data(), source.size());
        state.ResumeTiming();
        QZGraphics::unblendAlpha(image);
        benchmark::ClobberMemory();
    }
    image->release();
}
BENCHMARK(BM_UnblendAlpha)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
