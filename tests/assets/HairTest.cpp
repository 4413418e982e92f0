// The pets' hair pictures: every name the tuft's file-name rule can form exists
// for every pet and colour, the strands lie where the code expects them (root at
// the left, body across y 22 … 44), and dyed tufts really differ in colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "assets/generator/HairColors.h"
#include "platform/data/PlistReader.h"
#include "tests/assets/PackFiles.h"
#include "tests/assets/PngFile.h"

using namespace assets_test;

namespace {

std::string tuftPath(int pet, const std::string& state, int color) {
    char name[96];
    std::snprintf(name, sizeof(name), "haircut/model%d/hairs/%s/%03d.png", pet, state.c_str(), color);
    return name;
}

// Every state folder the rule can produce: root, or length + curl + drop.
std::vector<std::string> allStates() {
    std::vector<std::string> states = {"root", "powder"};
    for (const char* length : {"long", "short"}) {
        for (const char* curl : {"", "_curly", "_curly2"}) {
            for (const char* drop : {"", "_drop"})
                states.push_back(std::string(length) + curl + drop);
        }
    }
    return states;
}

}  // namespace

TEST(Hair, EveryStateAndColourOfEveryPetExists) {
    const auto m = readManifest(packDir());
    const std::set<std::string> pack(m.begin(), m.end());
    EXPECT_TRUE(pack.count("haircut/hair_none.png"));
    for (int pet = 1; pet <= 4; ++pet) {
        EXPECT_TRUE(pack.count("haircut/model" + std::to_string(pet) + "/hairs/info.plist")) << pet;
        for (const auto& state : allStates()) {
            for (int c = 1; c <= assets::kHairColorCount; ++c)
                EXPECT_TRUE(pack.count(tuftPath(pet, state, c))) << tuftPath(pet, state, c);
        }
    }
}

TEST(Hair, LongTuftsAreRootedLeftWithTheirBodyInTheDyeBand) {
    for (int pet = 1; pet <= 4; ++pet) {
        SCOPED_TRACE(pet);
        const Rgba img = readPng(packDir() + "/" + tuftPath(pet, "long", 1));
        ASSERT_TRUE(img.ok);
        EXPECT_EQ(img.width, 206u);
        EXPECT_EQ(img.height, 66u);
        // Thick and opaque near the root, across the whole band …
        for (unsigned y : {24u, 33u, 42u})
            EXPECT_GT(img.alphaAt(12, y), 200) << "y " << y;
        // … clear above and below it there, and thin towards the tip.
        EXPECT_EQ(img.alphaAt(12, 8), 0);
        EXPECT_EQ(img.alphaAt(12, 58), 0);
        EXPECT_EQ(img.alphaAt(150, 20), 0);
        EXPECT_EQ(img.alphaAt(150, 46), 0);
    }
}

TEST(Hair, DyedPicturesTakeTheirColour) {
    for (int c = 1; c <= assets::kHairColorCount; ++c) {
        SCOPED_TRACE(c);
        const Rgba img = readPng(packDir() + "/" + tuftPath(1, "long", c));
        ASSERT_TRUE(img.ok);
        // The body near the root, between the shine and the shade.
        const auto px = img.at(40, 35);
        const auto& want = assets::kHairColors[c - 1];
        EXPECT_NEAR(px[0], want.r, 40);
        EXPECT_NEAR(px[1], want.g, 40);
        EXPECT_NEAR(px[2], want.b, 40);
    }
}

TEST(Hair, CurlsChangeTheOutline) {
    const Rgba straight = readPng(packDir() + "/" + tuftPath(2, "long", 3));
    for (const char* curl : {"long_curly", "long_curly2"}) {
        const Rgba curled = readPng(packDir() + "/" + tuftPath(2, curl, 3));
        ASSERT_TRUE(straight.ok && curled.ok);
        ASSERT_EQ(straight.pixels.size(), curled.pixels.size());
        std::size_t differ = 0;
        for (std::size_t i = 3; i < straight.pixels.size(); i += 4) {
            differ += (straight.pixels[i] > 128) != (curled.pixels[i] > 128);
        }
        EXPECT_GT(differ, 800u) << curl;
    }
}

TEST(Hair, InfoGivesAnchorsAndAScaleRange) {
    for (int pet = 1; pet <= 4; ++pet) {
        SCOPED_TRACE(pet);
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(
            readFile(packDir() + "/haircut/model" + std::to_string(pet) + "/hairs/info.plist", bytes));
        platform::ValueDict info;
        ASSERT_TRUE(platform::PlistReader::readDictionaryFromBytes(bytes.data(), bytes.size(), info));
        const platform::ValueDict* normal = info.getDict("normal");
        ASSERT_NE(normal, nullptr);
        const float minScale = normal->getFloat("minScale"), maxScale = normal->getFloat("maxScale");
        EXPECT_GT(minScale, 0.0f);
        EXPECT_LT(minScale, maxScale);
        for (const char* state : {"normal", "short", "root"}) {
            const platform::ValueDict* d = info.getDict(state);
            ASSERT_NE(d, nullptr) << state;
            const std::string anchor = d->getString("anchor");
            float x = -1, y = -1;
            ASSERT_EQ(std::sscanf(anchor.c_str(), "{%f,%f}", &x, &y), 2) << anchor;
            EXPECT_GE(x, 0.0f);
            EXPECT_LE(x, 1.0f);
            EXPECT_FLOAT_EQ(y, 0.5f);
        }
    }
}
