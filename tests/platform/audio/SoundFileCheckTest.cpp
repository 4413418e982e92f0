// The container check on its own: every sound of the resource pack (when the
// build made one) and the test tones are whole; cut or damaged copies are not.
#include "platform/audio/SoundFileCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

// Reads the bytes unchanged, in binary mode. A file that cannot be opened gives an empty vector
// and no error, so callers have to check the size where it matters.
std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SoundFileCheckTest, WholeFilesPassAndCutOrDamagedOnesAreNamed) {
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    const std::string fixtures =
        (source ? std::string(source) + "/tests/fixtures/audio" : std::string(VELMORA_AUDIO_FIXTURES));
    const std::vector<uint8_t> mp3 = readAll(fixtures + "/tone.mp3");
    // Catches a missing fixture, and makes sure that the 400 bytes taken below are a real cut
    // within the file.
    ASSERT_GT(mp3.size(), 500u);
    std::string why;
    EXPECT_TRUE(soundFileLooksWhole(mp3, why)) << why;
    EXPECT_TRUE(soundFileLooksWhole(readAll(fixtures + "/tone.ogg"), why)) << "left to its decoder";

    // An ID3v1 tag is 128 bytes at the very end, starting with TAG: 3 + 125. It follows the last
    // frame but must not count as damage.
    std::vector<uint8_t> withId3v1 = mp3;
    std::string tag = "TAG" + std::string(125, ' ');
    withId3v1.insert(withId3v1.end(), tag.begin(), tag.end());
    EXPECT_TRUE(soundFileLooksWhole(withId3v1, why)) << why;

    // The hand-made headers promise more than they hold. The ID3 size uses seven bits per byte, so
    // 0, 0, 1, 0 means 128 bytes where one follows, and the WAV data chunk claims 100 bytes but
    // has 2.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"cut mid-frame", std::vector<uint8_t>(mp3.begin(), mp3.begin() + 400), "cut short"},
        {"cut inside the tag", {'I', 'D', '3', 3, 0, 0, 0, 0, 1, 0, 'x'}, "ID3"},
        {"words after the frames", [&] {
             std::vector<uint8_t> b = mp3;
             for (char c : std::string("and then some words"))
                 b.push_back(static_cast<uint8_t>(c));
             return b;
         }(), "damaged"},
        {"no frames at all", {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0, 'x', 'y', 'z', 'w'}, "no MPEG audio frames"},
        {"wav cut in its data", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 100, 0, 0, 0, 1, 2},
         "cut short"},
    };
    for (const auto& c : cases) {
        // Emptied so that a reason left by the case before cannot satisfy the search.
        why.clear();
        EXPECT_FALSE(soundFileLooksWhole(c.bytes, why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }

    // No sound the pack generator writes is taken for a broken one.
    const char* build = std::getenv("VELMORA_BUILD_DIR");
    std::filesystem::path pack = std::string(build ? build : "") + "/assets/sound";
    std::error_code error;
    // Without a built pack the test ends here and passes. The error code keeps is_directory from
    // throwing.
    if (!build || !std::filesystem::is_directory(pack, error)) return;
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pack)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_TRUE(soundFileLooksWhole(readAll(entry.path().string()), why)) << entry.path() << ": " << why;
        ++checked;
    }
    // An empty folder would otherwise pass with nothing checked.
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace platform
