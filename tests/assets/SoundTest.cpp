// The pack's sounds: the registered effects are all there under their exact
// names, every MP3 decodes to a plausible length of real sound, and the set stays small.
#include <gtest/gtest.h>
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "assets/generator/SoundTable.h"
#include "tests/assets/PackFiles.h"

using namespace assets_test;

namespace {

std::string keyOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = file.rfind('.');
    return file.substr(start, dot == std::string::npos || dot < start ? std::string::npos : dot - start);
}

struct Decoded {
    bool ok = false;
    int sampleRate = 0;
    int channels = 0;
    std::size_t samples = 0;
    int peak = 0;            // of 32767
    std::vector<short> pcm;  // the decoded samples (first channel)
    double seconds() const { return sampleRate ? static_cast<double>(samples) / sampleRate : 0.0; }
};

Decoded decodeMp3(const std::vector<std::uint8_t>& bytes) {
    Decoded d;
    hip_t hip = hip_decode_init();
    if (!hip) return d;
    // Quiet: a broken file must show as a failed expectation, not as decoder chatter.
    hip_set_errorf(hip, nullptr);
    hip_set_debugf(hip, nullptr);
    hip_set_msgf(hip, nullptr);
    short left[4608], right[4608];
    mp3data_struct info{};
    bool headerSeen = false;
    int frameErrors = 0;
    auto take = [&](int n) {
        if (n < 0) {
            ++frameErrors;
            return;
        }
        if (info.header_parsed) headerSeen = true;
        d.samples += static_cast<std::size_t>(n);
        for (int i = 0; i < n; ++i)
            d.peak = std::max(d.peak, std::abs(static_cast<int>(left[i])));
        d.pcm.insert(d.pcm.end(), left, left + n);
    };
    constexpr std::size_t kChunk = 1024;
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        const std::size_t len = std::min(kChunk, bytes.size() - at);
        int n =
            hip_decode1_headers(hip, const_cast<unsigned char*>(bytes.data() + at), len, left, right, &info);
        take(n);
        // A call that returns no samples (the info frame, or a frame still
        // incomplete) may leave whole frames buffered: drain until it runs dry.
        do {
            n = hip_decode1_headers(hip, nullptr, 0, left, right, &info);
            take(n);
        } while (n > 0);
    }
    hip_decode_exit(hip);
    d.ok = headerSeen && frameErrors == 0 && d.samples > 0;
    d.sampleRate = info.samplerate;
    d.channels = info.stereo;
    return d;
}

bool isTrack(const std::string& file) {
    return file.rfind("sound/background", 0) == 0;
}

// The title's ambience, played in a loop for as long as the title shows.
bool isAmbienceLoop(const std::string& file) {
    return file == "sound/children1.mp3" || file == "sound/birds.mp3" || file == "sound/ferrisWheel.mp3";
}

Decoded decodeFile(const std::string& file) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(packDir() + "/" + file, bytes)) return Decoded();
    return decodeMp3(bytes);
}

double rms(const std::vector<short>& pcm, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < pcm.size(); ++i)
        sum += static_cast<double>(pcm[i]) * pcm[i];
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

// Stretches of sound: runs of 10 ms windows louder than a quarter of the loudest, in seconds.
std::vector<double> bursts(const Decoded& d) {
    const std::size_t window = static_cast<std::size_t>(d.sampleRate / 100);
    std::vector<double> level;
    for (std::size_t at = 0; at + window <= d.pcm.size(); at += window)
        level.push_back(rms(d.pcm, at, window));
    const double loudest = level.empty() ? 0 : *std::max_element(level.begin(), level.end());
    std::vector<double> runs;
    int run = 0;
    for (std::size_t i = 0; i <= level.size(); ++i) {
        if (i < level.size() && level[i] > loudest * 0.25) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run * 0.01);
            run = 0;
        }
    }
    return runs;
}

// The zero crossings a second: a rough measure of how high a sound sits.
double crossingsPerSecond(const Decoded& d) {
    std::size_t crossings = 0, counted = 0;
    for (std::size_t i = 1; i < d.pcm.size(); ++i) {
        if (std::abs(d.pcm[i]) < 300 && std::abs(d.pcm[i - 1]) < 300) continue;  // quiet: not counted
        ++counted;
        crossings += (d.pcm[i - 1] < 0) != (d.pcm[i] < 0);
    }
    return counted ? static_cast<double>(crossings) * d.sampleRate / static_cast<double>(counted) : 0.0;
}

}  // namespace

TEST(SoundTable, HoldsTheRegisteredEffectsInOrder) {
    ASSERT_EQ(assets::kSoundEffectCount, 85u);
    const std::string first = assets::kSoundEffectFiles[0];
    const std::string last = assets::kSoundEffectFiles[84];
    EXPECT_EQ(first, "sound/spring.mp3");
    EXPECT_EQ(last, "sound/expression/rabbit_well.mp3");
    // The one WAV, and the key registered twice (the first registration wins).
    EXPECT_STREQ(assets::kSoundEffectFiles[12], "sound/camera.wav");
    EXPECT_STREQ(assets::kSoundEffectFiles[18], "sound/monkey_hi.mp3");
    EXPECT_STREQ(assets::kSoundEffectFiles[70], "sound/expression/monkey_hi.mp3");
    std::set<std::string> files, keys;
    int duplicateKeys = 0;
    for (const char* f : assets::kSoundEffectFiles) {
        EXPECT_TRUE(files.insert(f).second) << "file listed twice: " << f;
        if (!keys.insert(keyOf(f)).second) ++duplicateKeys;
    }
    EXPECT_EQ(duplicateKeys, 1);
}

TEST(Sounds, EveryRegisteredEffectAndTrackIsInThePack) {
    const auto manifest = readManifest(packDir());
    const std::set<std::string> listed(manifest.begin(), manifest.end());
    for (const char* f : assets::kSoundEffectFiles)
        EXPECT_TRUE(listed.count(f)) << f;
    for (int n : assets::kMusicTrackNumbers) {
        const std::string track = "sound/background" + std::to_string(n) + ".mp3";
        EXPECT_TRUE(listed.count(track)) << track;
    }
}

TEST(Sounds, EveryMp3DecodesToAPlausibleLength) {
    int decoded = 0;
    for (const auto& f : readManifest(packDir())) {
        if (!endsWith(f, ".mp3")) continue;
        SCOPED_TRACE(f);
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(readFile(packDir() + "/" + f, bytes));
        const Decoded d = decodeMp3(bytes);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.sampleRate, 22050);
        EXPECT_EQ(d.channels, 1);
        if (isTrack(f)) {
            EXPECT_GE(d.seconds(), 40.0) << "a shorter loop repeats too often";
            EXPECT_LE(d.seconds(), 75.0);
        } else if (isAmbienceLoop(f)) {
            EXPECT_GE(d.seconds(), 6.0) << "a shorter loop grates";
            EXPECT_LE(d.seconds(), 12.0);
        } else {
            EXPECT_GE(d.seconds(), 0.05);
            EXPECT_LE(d.seconds(), 3.0);
        }
        EXPECT_GT(d.peak, 3000) << "nearly silent";
        ++decoded;
    }
    EXPECT_GT(decoded, 0);
}

TEST(Sounds, CameraIsPlainPcmWav) {
    std::vector<std::uint8_t> b;
    ASSERT_TRUE(readFile(packDir() + "/sound/camera.wav", b));
    ASSERT_GT(b.size(), 44u);
    auto u32 = [&](std::size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
    };
    auto u16 = [&](std::size_t at) { return b[at] | b[at + 1] << 8; };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(u32(40), b.size() - 44);
}

TEST(Sounds, WholeSetStaysUnderThreeMegabytes) {
    std::size_t total = 0;
    for (const auto& f : readManifest(packDir())) {
        if (f.rfind("sound/", 0) != 0) continue;
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(readFile(packDir() + "/" + f, bytes)) << f;
        total += bytes.size();
    }
    EXPECT_LT(total, 3u * 1024 * 1024);
}

// Loops join without a seam: the sound runs on at the same loudness across the
// loop point, with no fade out at the end or in at the start. The encoder's delay
// and padding (under 2048 samples) are left out.
TEST(Sounds, LoopsRunOnAcrossTheirLoopPoint) {
    std::vector<std::string> loops = {"sound/children1.mp3", "sound/birds.mp3", "sound/ferrisWheel.mp3"};
    for (int n : assets::kMusicTrackNumbers)
        loops.push_back("sound/background" + std::to_string(n) + ".mp3");
    for (const std::string& f : loops) {
        SCOPED_TRACE(f);
        const Decoded d = decodeFile(f);
        ASSERT_TRUE(d.ok);
        const std::size_t edge = 2048, span = static_cast<std::size_t>(d.sampleRate * 0.4);
        ASSERT_GT(d.pcm.size(), 2 * (edge + span));
        const double start = rms(d.pcm, edge, span), end = rms(d.pcm, d.pcm.size() - edge - span, span);
        EXPECT_GT(start, 200) << "silent at the start";
        EXPECT_GT(end, 200) << "silent at the end";
        EXPECT_LT(std::max(start, end) / std::max(1.0, std::min(start, end)), 4.0) << start << " / " << end;
    }
}

// Each pet answers in its own animal's voice: the dog in short barks, the cat in
// one long meow, the monkey in a chatter of many calls, the rabbit in high squeaks.
TEST(Sounds, EachPetSoundsLikeItsAnimal) {
    for (const char* expression : {"hi", "hello", "a"}) {
        SCOPED_TRACE(expression);
        auto load = [&](const char* kind) {
            return decodeFile(std::string("sound/expression/") + kind + "_" + expression + ".mp3");
        };
        const Decoded dog = load("dog"), cat = load("cat"), monkey = load("monkey"), rabbit = load("rabbit");
        ASSERT_TRUE(dog.ok && cat.ok && monkey.ok && rabbit.ok);
        const auto longest = [](const std::vector<double>& runs) {
            return runs.empty() ? 0.0 : *std::max_element(runs.begin(), runs.end());
        };
        EXPECT_LE(longest(bursts(dog)), 0.25) << "a bark is short";
        EXPECT_GE(longest(bursts(cat)), 0.3) << "a meow is drawn out";
        EXPECT_GE(bursts(monkey).size(), 3u) << "a chatter is many calls";
        EXPECT_GT(crossingsPerSecond(rabbit), 1.5 * crossingsPerSecond(cat)) << "a squeak sits high";
    }
    // The title greets with the scenery's "monkey_hi" (its key is registered first): a chatter too.
    const Decoded greeting = decodeFile("sound/monkey_hi.mp3");
    ASSERT_TRUE(greeting.ok);
    EXPECT_GE(bursts(greeting).size(), 3u);
}
