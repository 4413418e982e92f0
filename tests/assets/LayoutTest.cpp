// The pack's layouts: each plist loads through the platform's reader and each
// JSON layout parses, every picture they name is in the pack, and the dialogs
// carry the keys, indices and widget classes the code looks up.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/data/PlistReader.h"
#include "tests/assets/PackFiles.h"

using namespace assets_test;

namespace {

std::set<std::string> manifestSet() {
    // The vector needs a name: begin and end must come from the same object, which two separate
    // calls to readManifest would not give.
    const auto m = readManifest(packDir());
    return {m.begin(), m.end()};
}

// Takes a path relative to the pack. False covers both a file that can't be opened and one that
// does not parse as a dictionary.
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
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(readFile(packDir() + "/" + f, bytes));
        // Reads a general value because a plist's root may be an array as well as a dictionary.
        // Arrays are checked for loading and nothing more, since the picture keys below belong to
        // dictionaries.
        const platform::Value value = platform::PlistReader::readBytes(bytes);
        ASSERT_TRUE(value.isDict() || value.isArray());
        if (!value.isDict()) continue;
        const platform::ValueDict& root = value.asDict();
        const std::string file = root.getString("filename");
        if (!file.empty()) {
            EXPECT_TRUE(pack.count(file)) << file;
        }
        // The subSprite table is optional; a plist without one is done after its own filename.
        if (const platform::ValueDict* subs = root.getDict("subSprite")) {
            std::set<int> indices;
            for (const auto& [key, entry] : subs->entries()) {
                ASSERT_TRUE(entry.isDict()) << key;
                const platform::ValueDict& e = entry.asDict();
                const std::string pic = e.getString("filename");
                if (!pic.empty()) {
                    EXPECT_TRUE(pack.count(pic)) << key << ": " << pic;
                }
                // An entry without an index reads as -1 and so fails the lower bound below.
                const int index = e.getInt("index", -1);
                // The three checks together force the indices to be exactly 0 to n - 1, each used
                // once. With three entries, 0, 1, 2 passes; 0, 1, 3 fails the upper bound and 0,
                // 1, 1 fails the insert.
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
    // The same key may carry a different index in each dialog: btnClose is 1 in forParent and 0 in
    // infoDialog. A change to a layout's indices has to be matched here and in the code that
    // compares tags.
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
        // With -1 the key has to exist but its index is free, as for "num".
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

namespace {

// Collects every widget's name and class, and every picture path, of a JSON layout.
void walkWidgets(const rapidjson::Value& node, std::map<std::string, std::string>& classes,
                 std::vector<std::string>& paths) {
    // A node without options is skipped together with its children. Members are tested before they
    // are read, here and below, because operator[] on a missing member is an assertion failure in
    // rapidjson.
    if (!node.IsObject() || !node.HasMember("options")) return;
    const rapidjson::Value& o = node["options"];
    // Widgets without a name are not recorded. If a name occurs twice, the one visited later
    // overwrites the first, and parents are visited before their children.
    if (o.HasMember("name") && o["name"].IsString() && node.HasMember("classname")) {
        classes[o["name"].GetString()] = node["classname"].GetString();
    }
    // These are the picture slots looked at. A widget may have none of them, and a slot that is no
    // object or has no path is passed over.
    for (const char* key : {"fileNameData", "normalData", "pressedData", "disabledData"}) {
        if (o.HasMember(key) && o[key].IsObject() && o[key].HasMember("path"))
            paths.push_back(o[key]["path"].GetString());
    }
    if (node.HasMember("children") && node["children"].IsArray()) {
        for (const auto& child : node["children"].GetArray())
            walkWidgets(child, classes, paths);
    }
}

}  // namespace

TEST(Layouts, SurveyLayoutsHoldTheButtonsAndLabelTheCodeWires) {
    const auto pack = manifestSet();
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> cases = {
        {"playerSurvey/gender/gender.json", {{"btnGirl", "Button"}, {"btnBoy", "Button"}}},
    };
    // Both age variants must offer the same 13 widgets: OK, cancel, the label and the digit
    // buttons num0 to num9. The folder and the file share the variant's name, as in
    // playerSurvey/age_pink/age_pink.json.
    for (const char* variant : {"age_pink", "age_green"}) {
        std::vector<std::pair<std::string, std::string>> wanted = {
            {"btnOK", "Button"}, {"btnCancel", "Button"}, {"textAge", "Label"}};
        for (int d = 0; d <= 9; ++d)
            wanted.push_back({"num" + std::to_string(d), "Button"});
        cases.push_back({std::string("playerSurvey/") + variant + "/" + variant + ".json", wanted});
    }
    for (const auto& [file, wanted] : cases) {
        SCOPED_TRACE(file);
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(readFile(packDir() + "/" + file, bytes));
        rapidjson::Document doc;
        // The byte vector has no terminating zero, so the length is passed along.
        doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        ASSERT_FALSE(doc.HasParseError());
        // Has to hold before doc["widgetTree"] is read further down.
        ASSERT_TRUE(doc.IsObject() && doc.HasMember("widgetTree"));
        std::map<std::string, std::string> classes;
        std::vector<std::string> paths;
        walkWidgets(doc["widgetTree"], classes, paths);
        // Indexing the map adds an empty class for a widget that was not found, so a missing
        // button shows up as a mismatch with its name.
        for (const auto& [name, classname] : wanted)
            EXPECT_EQ(classes[name], classname) << name;
        for (const auto& p : paths)
            EXPECT_TRUE(pack.count(p)) << p;
    }
}
