// The pack's plist layouts: each one loads through the platform's reader, every
// picture it names is in the pack, and the dialogs carry the keys and indices
// the code looks up.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/data/PlistReader.h"
#include "tests/assets/PackFiles.h"

using namespace assets_test;

namespace {

std::set<std::string> manifestSet() {
    const auto m = readManifest(packDir());
    return {m.begin(), m.end()};
}

bool loadDict(const std::string& file, platform::ValueDict& out) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(packDir() + "/" + file, bytes)) return false;
    return platform::PlistReader::readDictionaryFromBytes(bytes.data(), bytes.size(), out);
}

}  // namespace

TEST(Layouts, EveryPlistLoadsAndNamesOnlyPicturesOfThePack) {
    const auto pack = manifestSet();
    for (const auto& f : pack) {
        if (!endsWith(f, ".plist")) continue;
        SCOPED_TRACE(f);
        platform::ValueDict root;
        ASSERT_TRUE(loadDict(f, root));
        const std::string file = root.getString("filename");
        if (!file.empty()) {
            EXPECT_TRUE(pack.count(file)) << file;
        }
        if (const platform::ValueDict* subs = root.getDict("subSprite")) {
            std::set<int> indices;
            for (const auto& [key, entry] : subs->entries()) {
                ASSERT_TRUE(entry.isDict()) << key;
                const platform::ValueDict& e = entry.asDict();
                const std::string pic = e.getString("filename");
                if (!pic.empty()) {
                    EXPECT_TRUE(pack.count(pic)) << key << ": " << pic;
                }
                const int index = e.getInt("index", -1);
                EXPECT_TRUE(indices.insert(index).second) << key << " shares index " << index;
                EXPECT_GE(index, 0) << key;
                EXPECT_LT(index, static_cast<int>(subs->size())) << key;
            }
        }
    }
}

// The code finds dialog parts by key and tells buttons apart by tag (= index).
TEST(Layouts, DialogsHoldTheKeysAndIndicesTheCodeUses) {
    struct Case {
        const char* layout;
        const char* key;
        int index;  // -1: any
    };
    const Case cases[] = {
        {"forParent/dialog.plist", "btnClose", 1},      {"forParent/dialog.plist", "bird", 2},
        {"forParent/dialog.plist", "num", -1},          {"infoDialog/dialog.plist", "btnClose", 0},
        {"infoDialog/dialog.plist", "btnLikeUs", 1},    {"infoDialog/dialog.plist", "btnContactUs", 2},
        {"infoDialog/dialog.plist", "btnRateForUs", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.key);
        platform::ValueDict root;
        ASSERT_TRUE(loadDict(c.layout, root));
        const platform::ValueDict* subs = root.getDict("subSprite");
        ASSERT_NE(subs, nullptr);
        const platform::ValueDict* entry = subs->getDict(c.key);
        ASSERT_NE(entry, nullptr);
        if (c.index >= 0) {
            EXPECT_EQ(entry->getInt("index", -1), c.index);
        }
    }
}

// The gate builds these names itself: the numbers 2 to 4 with three digits and
// four bird frames numbered from 1 with one digit.
TEST(Layouts, GatePicturesTheCodeNamesExist) {
    const auto pack = manifestSet();
    for (const char* f :
         {"forParent/002.png", "forParent/003.png", "forParent/004.png", "forParent/bird1.png",
          "forParent/bird2.png", "forParent/bird3.png", "forParent/bird4.png"}) {
        EXPECT_TRUE(pack.count(f)) << f;
    }
}
