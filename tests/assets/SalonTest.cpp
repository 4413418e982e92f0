// The salon's resources: the toolbar pages hold every tool the salon numbers, each
// over its shadow; the dye list matches the dyed hair; the room and model layouts
// and the particle effects carry what the scene looks up.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "assets/generator/HairColors.h"
#include "platform/data/PlistReader.h"
#include "tests/assets/PackFiles.h"

using namespace assets_test;

namespace {

// An unreadable file gives a default-constructed Value instead of failing here, so each test has
// to notice it through the type or the keys it checks next.
platform::Value loadPlist(const std::string& file) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(packDir() + "/" + file, bytes)) return {};
    return platform::PlistReader::readBytes(bytes);
}

// rfind with position 0 can only match at index 0, so this is a prefix test that does not search
// the rest of the string.
bool startsWith(const std::string& s, const std::string& head) {
    return s.rfind(head, 0) == 0;
}

// key → page number, over all ten pages.
std::map<std::string, int> toolbarKeys() {
    // Pages are read in rising order and a later one overwrites, so a key present on two pages
    // ends up with the higher number. A page without a "subSprite" dictionary adds nothing; its
    // tools then show up as missing keys in the test.
    std::map<std::string, int> keys;
    for (int page = 1; page <= 10; ++page) {
        const platform::Value v = loadPlist("haircut/toolbar/page" + std::to_string(page) + ".plist");
        if (const platform::ValueDict* subs = v.asDict().getDict("subSprite")) {
            for (const auto& k : subs->keys())
                keys[k] = page;
        }
    }
    return keys;
}

}  // namespace

TEST(Salon, ToolbarHoldsEveryNumberedToolOverItsShadow) {
    const auto keys = toolbarKeys();
    // With the dyes 10 to 21 added below, this makes 23 tools, and each needs two keys: tool 7 is
    // looked up as "tool_007" and "tool_007_shadow".
    std::vector<int> tools = {1, 2, 3, 4, 5, 6, 7, 8, 9, 30, 32};
    for (int dye = 10; dye <= 21; ++dye)
        tools.push_back(dye);
    for (int n : tools) {
        char key[16];
        std::snprintf(key, sizeof(key), "tool_%03d", n);
        EXPECT_TRUE(keys.count(key)) << key;
        EXPECT_TRUE(keys.count(std::string(key) + "_shadow")) << key;
    }
    // The twelve dye colours share one page.
    std::set<int> dyePages;
    for (int dye = 10; dye <= 21; ++dye) {
        char key[16];
        std::snprintf(key, sizeof(key), "tool_%03d", dye);
        // at() throws on an absent key, so a missing dye, already reported by the loop above, is
        // skipped. The set then holds one entry only if every dye found sits on the same page, and
        // none if no dye was found.
        if (keys.count(key)) dyePages.insert(keys.at(key));
    }
    EXPECT_EQ(dyePages.size(), 1u);

    int showers = 0, toppers = 0, pasters = 0, clothes = 0, headOnly = 0;
    for (const auto& [key, page] : keys) {
        // A shadow key has the same prefix as its tool, so it would be counted as a second item
        // and the check for exactly one shower would fail.
        if (key.find("_shadow") != std::string::npos) continue;
        showers += startsWith(key, "shower_");
        toppers += startsWith(key, "topper_");
        pasters += startsWith(key, "paster_");
        clothes += startsWith(key, "clothes");
        // Page numbers start at 1 here while the index starts at 0. A topper on this page counts
        // in both toppers and headOnly.
        headOnly += startsWith(key, "topper_") && page == 9;  // page index 8
    }
    EXPECT_EQ(showers, 1);
    EXPECT_GT(toppers, 0);
    EXPECT_GT(pasters, 0);
    EXPECT_GT(clothes, 0);
    EXPECT_GT(headOnly, 0);
}

TEST(Salon, ShowerHasItsSprayingPicture) {
    const platform::Value v = loadPlist("haircut/toolbar/page1.plist");
    const platform::ValueDict* subs = v.asDict().getDict("subSprite");
    ASSERT_NE(subs, nullptr);
    for (const auto& [key, entry] : subs->entries()) {
        if (!startsWith(key, "shower_") || key.find("_shadow") != std::string::npos) continue;
        std::string file = entry.asDict().getString("filename");
        ASSERT_TRUE(endsWith(file, ".png"));
        // Puts the suffix before the four characters of ".png", so "a.png" becomes "a_back.png".
        // The assertion above has to come first, because the position counts back from the end of
        // the name.
        file.insert(file.size() - 4, "_back");  // what the salon loads while it sprays
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(readFile(packDir() + "/" + file, bytes)) << file;
    }
}

TEST(Salon, DyeListMatchesTheHairColours) {
    const platform::Value v = loadPlist("haircut/toolbar/page4/colors.plist");
    ASSERT_TRUE(v.isArray());
    const platform::ValueArray& colors = v.asArray();
    // This stops the test on a length mismatch, since the loop below indexes the list by the
    // generator's count. Order matters too: entry i must be colour i.
    ASSERT_EQ(colors.size(), static_cast<std::size_t>(assets::kHairColorCount));
    for (int i = 0; i < assets::kHairColorCount; ++i) {
        // Each entry is text such as "120|80|40". All three numbers must convert, so the starting
        // values of -1 never reach the comparisons.
        int r = -1, g = -1, b = -1;
        ASSERT_EQ(std::sscanf(colors[i].asString().c_str(), "%d|%d|%d", &r, &g, &b), 3) << i;
        EXPECT_EQ(r, assets::kHairColors[i].r);
        EXPECT_EQ(g, assets::kHairColors[i].g);
        EXPECT_EQ(b, assets::kHairColors[i].b);
    }
}

TEST(Salon, RoomAndModelLayoutsHoldTheirKeys) {
    const platform::Value bg = loadPlist("haircut/bg.plist");
    const platform::ValueDict* bgSubs = bg.asDict().getDict("subSprite");
    ASSERT_NE(bgSubs, nullptr);
    EXPECT_TRUE(bgSubs->contains("bg"));
    EXPECT_TRUE(bgSubs->contains("window"));

    const platform::Value model = loadPlist("haircut/model.plist");
    const platform::ValueDict* subs = model.asDict().getDict("subSprite");
    const platform::ValueDict* rects = model.asDict().getDict("rects");
    ASSERT_NE(subs, nullptr);
    ASSERT_NE(rects, nullptr);
    EXPECT_TRUE(subs->contains("body"));
    EXPECT_TRUE(subs->contains("sofa"));
    const platform::ValueDict* touch = rects->getDict("rect_touch");
    ASSERT_NE(touch, nullptr);
    float w = 0, h = 0;
    // The size is text such as "{300,420}"; both numbers must convert before either is compared
    // with zero.
    ASSERT_EQ(std::sscanf(touch->getString("size").c_str(), "{%f,%f}", &w, &h), 2);
    EXPECT_GT(w, 0.0f);
    EXPECT_GT(h, 0.0f);
}

TEST(Salon, ParticleEffectsNameTexturesBesideThem) {
    for (const char* name : {"water", "paint", "drier", "magic", "shower2"}) {
        SCOPED_TRACE(name);
        const platform::Value v = loadPlist(std::string("particles/") + name + ".plist");
        ASSERT_TRUE(v.isDict());
        const platform::ValueDict& d = v.asDict();
        for (const char* key : {"maxParticles", "duration", "particleLifespan", "startParticleSize", "speed",
                                "angle", "emitterType", "blendFuncSource", "blendFuncDestination"}) {
            EXPECT_TRUE(d.contains(key)) << key;
        }
        EXPECT_GT(d.getInt("maxParticles"), 0);
        // The effect gives only a file name, which is resolved against the particles folder, so
        // the picture has to be packed there.
        const std::string texture = d.getString("textureFileName");
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(readFile(packDir() + "/particles/" + texture, bytes)) << texture;
    }
}
