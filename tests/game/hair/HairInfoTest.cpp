// The pet's hair info file: what a good file gives, and the broken files that are
// refused with a log line while the record keeps its values.
#include <gtest/gtest.h>

#include <fstream>

#include "HairFixture.h"
#include "platform/base/Value.h"
#include "platform/data/PlistWriter.h"

using platform::Point;
using platform::Value;
using platform::ValueDict;

namespace hairtest {
namespace {

// Builds one dictionary from key and value pairs; a key given twice is set twice, in list order.
ValueDict section(std::initializer_list<std::pair<const char*, Value>> entries) {
    ValueDict d;
    for (const auto& e : entries)
        d.set(e.first, e.second);
    return d;
}

// The valid record that the tests start from, with scalars and points held as text. Each call
// builds a new tree, so a test may edit its copy without touching another's.
ValueDict goodInfo() {
    ValueDict root;
    root.set("normal", Value(section({{"anchor", Value("{0.042,0.5}")},
                                      {"minScale", Value("0.45")},
                                      {"maxScale", Value("1.25")}})));
    root.set("short", Value(section({{"anchor", Value("{0.078,0.5}")}})));
    root.set("root", Value(section({{"anchor", Value("{0.3,0.5}")}})));
    return root;
}

TEST_F(HairTest, HairInfoReadsAnchorsAndLengthRange) {
    HairInfo info;
    ASSERT_TRUE(info.readFromDict(goodInfo()));
    EXPECT_EQ(info.normalAnchor, Point(0.042f, 0.5f));
    EXPECT_FLOAT_EQ(info.minScale, 0.45f);
    EXPECT_FLOAT_EQ(info.maxScale, 1.25f);
    EXPECT_EQ(info.shortAnchor, Point(0.078f, 0.5f));
    EXPECT_EQ(info.rootAnchor, Point(0.3f, 0.5f));

    // Scalars may be stored as numbers.
    ValueDict numbers = goodInfo();
    // asDict gives access to the section inside this copy, so the edit lands in the tree that is
    // read next. One value is a fraction and the other a whole number, to cover both kinds.
    // Reading into the same info also shows that a second good read replaces 0.45 and 1.25.
    numbers.find("normal")->asDict().set("minScale", Value(0.5));
    numbers.find("normal")->asDict().set("maxScale", Value(2));
    ASSERT_TRUE(info.readFromDict(numbers));
    EXPECT_FLOAT_EQ(info.minScale, 0.5f);
    EXPECT_FLOAT_EQ(info.maxScale, 2.0f);
}

TEST_F(HairTest, HairInfoFromAFile) {
    // The file is written under its full path but read back by its relative name, so the lookup
    // goes through the search path set in SetUp. The hairs folder already exists, since the
    // pictures were written below it.
    std::string path = dir() + "/haircut/model1/hairs/info.plist";
    ASSERT_TRUE(
        platform::PlistWriter::writeToFile(Value(goodInfo()), path, platform::PlistWriter::Format::Xml));
    HairInfo info;
    EXPECT_TRUE(info.readFromFile("haircut/model1/hairs/info.plist"));
    EXPECT_FLOAT_EQ(info.maxScale, 1.25f);

    EXPECT_FALSE(info.readFromFile("haircut/model9/hairs/info.plist"));
    EXPECT_TRUE(log_->contains("model9/hairs/info.plist"));
    // The temporary stream is closed at the end of this statement, so the cut-off text is on disk
    // before the read. Its dictionary never ends.
    std::ofstream(dir() + "/broken.plist") << "<plist><dict><key>normal</key>";
    EXPECT_FALSE(info.readFromFile("broken.plist"));
    // Still the value from the good file, after two failed reads into the same record.
    EXPECT_FLOAT_EQ(info.maxScale, 1.25f);
}

TEST_F(HairTest, BrokenHairInfoIsRefusedAndChangesNothing) {
    using Edit = void (*)(ValueDict&);
    // Each edit breaks one thing in an otherwise good record. An absent scale has its own message,
    // while one that is present but unusable (text, zero, negative, infinite, nan) is reported as
    // a bad length range. The 0.4 case fails against the minScale of 0.45 that goodInfo supplies,
    // and 1e99 is beyond what a float can hold. Nan needs its own case because every ordering
    // comparison with it is false.
    const struct {
        const char* what;
        Edit edit;
        const char* logged;
    } cases[] = {
        {"no normal section", [](ValueDict& d) { d.erase("normal"); }, "normal: no anchor"},
        {"normal not a dictionary", [](ValueDict& d) { d.set("normal", Value("x")); }, "normal: no anchor"},
        {"no short section", [](ValueDict& d) { d.erase("short"); }, "short: no anchor"},
        {"no root anchor", [](ValueDict& d) { d.find("root")->asDict().erase("anchor"); }, "root: no anchor"},
        {"anchor without comma",
         [](ValueDict& d) { d.find("short")->asDict().set("anchor", Value("{0.5}")); }, "short: no anchor"},
        {"anchor as an array",
         [](ValueDict& d) { d.find("root")->asDict().set("anchor", Value(platform::ValueArray{Value(1)})); },
         "root: no anchor"},
        {"anchor out of range",
         [](ValueDict& d) { d.find("normal")->asDict().set("anchor", Value("{1e99,0.5}")); },
         "normal: anchor point out of range"},
        {"no minScale", [](ValueDict& d) { d.find("normal")->asDict().erase("minScale"); }, "no minScale"},
        {"no maxScale", [](ValueDict& d) { d.find("normal")->asDict().erase("maxScale"); }, "no maxScale"},
        {"minScale 0", [](ValueDict& d) { d.find("normal")->asDict().set("minScale", Value("0")); },
         "length range"},
        {"minScale text", [](ValueDict& d) { d.find("normal")->asDict().set("minScale", Value("short")); },
         "length range"},
        {"negative minScale", [](ValueDict& d) { d.find("normal")->asDict().set("minScale", Value("-1")); },
         "length range"},
        {"maxScale below minScale",
         [](ValueDict& d) { d.find("normal")->asDict().set("maxScale", Value("0.4")); }, "length range"},
        {"maxScale infinite", [](ValueDict& d) { d.find("normal")->asDict().set("maxScale", Value("inf")); },
         "length range"},
        {"minScale nan", [](ValueDict& d) { d.find("normal")->asDict().set("minScale", Value("nan")); },
         "length range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases expect the same message, so a line left by an earlier case would hide a
        // missing one.
        log_.sink().clear();
        ValueDict root = goodInfo();
        c.edit(root);
        HairInfo info;
        // These values differ from the 0.45 and 0.078 in goodInfo. With only the root anchor
        // broken, the normal and short sections are still good, so a reader that stored values as
        // it went would be caught here.
        info.minScale = 0.7f;
        info.shortAnchor = Point(0.2f, 0.2f);
        EXPECT_FALSE(info.readFromDict(root));
        EXPECT_TRUE(log_->contains(c.logged));
        EXPECT_FLOAT_EQ(info.minScale, 0.7f);
        EXPECT_EQ(info.shortAnchor, Point(0.2f, 0.2f));
    }
}

}  // namespace
}  // namespace hairtest
