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
    int peak = 0;  // of 32767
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
            EXPECT_GE(d.seconds(), 10.0);
            EXPECT_LE(d.seconds(), 20.5);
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
