/*
 * Checks that property lists survive reading and writing in XML and binary form, and that bad
 * input is refused without a crash. Values go through PlistWriter to bytes and back through
 * PlistReader, which works out the format by itself. Helpers build broken or extremely deep
 * documents byte by byte, because the writer would not produce them. A refusal leaves the output
 * empty and is reported once: in the caller's reason string if one is given, otherwise as one log
 * line. Some tests also go through FileUtils, whose shared state they reset themselves.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/data/PlistPrecheck.h"
#include "platform/data/PlistReader.h"
#include "platform/data/PlistTree.h"
#include "platform/data/PlistWriter.h"
#include "tests/platform/data/TempFolder.h"

namespace platform {
namespace {

using Format = PlistWriter::Format;
using platform::testing::TempFolder;

// Takes the length from the string, so NUL bytes inside it are kept.
std::vector<uint8_t> bytesOf(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Every kind of value a plist holds, keys deliberately out of alphabetical order.
Value sampleTree() {
    // Used twice below, as an element of the list and as a dictionary entry, so nesting is covered
    // under both kinds of container.
    ValueDict inner;
    inner.set("zebra", Value("last letter first"));
    inner.set("apple", Value(int64_t{-42}));
    inner.set("empty dict", Value(ValueDict()));
    inner.set("empty array", Value(ValueArray()));

    ValueArray list{Value("one"), Value(2), Value(3.5), Value(true), Value(inner)};
    ValueDict root;
    root.set("name",
             Value("Velmora \xc3\xa9t\xc3\xa9 \xe2\x9c\x82 \xf0\x9f\x90\xb6"));  // beyond ASCII and the BMP
    root.set("\xc3\xa9key", Value("non-ASCII key"));
    root.set("empty", Value(""));
    root.set("zero", Value(0));
    // The two ends of the range catch integers that are treated as unsigned or passed through a
    // double, which cannot hold 2^63 - 1 exactly.
    root.set("int64 max", Value(std::numeric_limits<int64_t>::max()));
    root.set("int64 min", Value(std::numeric_limits<int64_t>::min()));
    // 0.1 has no exact binary form, so the XML text needs enough digits to give back the same
    // double. The next two do the same for a very small number and for the largest double.
    root.set("tenth", Value(0.1));
    root.set("tiny", Value(-2.5e-300));
    root.set("huge", Value(1.7976931348623157e308));
    root.set("yes", Value(true));
    root.set("no", Value(false));
    // Ends in a zero byte, which would be lost if the data were handled as C text.
    root.set("bytes", Value::data({0, 1, 2, 0xff, 0}));
    root.set("no bytes", Value::data({}));
    root.set("escape <&>", Value("a < b && c > \"d\""));
    root.set("list", Value(list));
    root.set("nested", Value(inner));
    return Value(root);
}

// The first format of the pair is used for the first write, the second for writing the result
// again.
class PlistRoundTrip : public ::testing::TestWithParam<std::pair<Format, Format>> {};

TEST_P(PlistRoundTrip, KeepsEveryValueTypeAndKeyOrder) {
    const Value original = sampleTree();
    std::vector<uint8_t> first, second;
    ASSERT_TRUE(PlistWriter::writeToBytes(original, GetParam().first, first));
    // No format is passed; the reader has to recognise it from the bytes.
    Value once = PlistReader::readBytes(first);
    ASSERT_TRUE(once.isDict());
    EXPECT_EQ(once, original);
    // Comparing the key lists makes the order of the keys part of the check.
    EXPECT_EQ(once.asDict().keys(), original.asDict().keys());

    ASSERT_TRUE(PlistWriter::writeToBytes(once, GetParam().second, second));
    Value twice = PlistReader::readBytes(second);
    EXPECT_EQ(twice, original);
    // Compared without a tolerance: two trips must not change a single bit of the value.
    EXPECT_EQ(twice.asDict().find("tenth")->asDouble(), 0.1);
    EXPECT_EQ(twice.asDict().find("int64 min")->asInt64(), std::numeric_limits<int64_t>::min());
}

INSTANTIATE_TEST_SUITE_P(Formats, PlistRoundTrip,
                         ::testing::Values(std::make_pair(Format::Xml, Format::Xml),
                                           std::make_pair(Format::Binary, Format::Binary),
                                           std::make_pair(Format::Xml, Format::Binary),
                                           std::make_pair(Format::Binary, Format::Xml)));

// Serves as good input in the next test and, cut short in two places, as bad input further down.
const char kHandWritten[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>zeta</key><string>z</string>
  <key>alpha</key><integer>7</integer>
  <key>mid</key><real>2.25</real>
  <key>when</key><date>2024-01-31T12:34:56Z</date>
  <key>flag</key><true/>
  <key>blob</key><data>AAEC</data>
  <key>list</key><array><string>a</string><integer>-3</integer></array>
</dict>
</plist>
)";

TEST(PlistReaderTest, ReadsHandWrittenXmlInFileOrderWithDatesAsText) {
    ValueDict dict;
    // The size leaves out the NUL that ends the literal, which is not part of the document.
    ASSERT_TRUE(PlistReader::readDictionaryFromBytes(reinterpret_cast<const uint8_t*>(kHandWritten),
                                                     sizeof kHandWritten - 1, dict));
    EXPECT_EQ(dict.keys(),
              (std::vector<std::string>{"zeta", "alpha", "mid", "when", "flag", "blob", "list"}));
    EXPECT_EQ(dict.getString("zeta"), "z");
    // The types are checked as well as the values, because an integer read as a real would still
    // convert to 7.
    EXPECT_EQ(dict.find("alpha")->type(), Value::Type::Integer);
    EXPECT_EQ(dict.getInt("alpha"), 7);
    EXPECT_EQ(dict.find("mid")->type(), Value::Type::Real);
    EXPECT_FLOAT_EQ(dict.getFloat("mid"), 2.25f);
    EXPECT_EQ(dict.getString("when"), "2024-01-31T12:34:56Z");
    EXPECT_TRUE(dict.getBool("flag"));
    EXPECT_EQ(dict.find("blob")->asData(), (std::vector<uint8_t>{0, 1, 2}));
    ASSERT_NE(dict.getArray("list"), nullptr);
    EXPECT_EQ((*dict.getArray("list"))[1].asInt(), -3);

    // The same document through the binary form reads the same, date included.
    std::vector<uint8_t> binary;
    ASSERT_TRUE(PlistWriter::writeToBytes(Value(dict), Format::Binary, binary));
    ValueDict again;
    ASSERT_TRUE(PlistReader::readDictionaryFromBytes(binary.data(), binary.size(), again));
    EXPECT_EQ(again, dict);
}

std::string truncatedBinary() {
    std::vector<uint8_t> bytes;
    PlistWriter::writeToBytes(sampleTree(), Format::Binary, bytes);
    // A binary plist ends in a 32-byte trailer that says where its offset table is. Cutting the
    // file in half loses it.
    return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
}

// { "a\0": 5 } in binary form: the parser underneath would abort on handing out that key.
std::string binaryWithNulKey() {
    // The objects sit at offsets 8, 11 and 14, and the table listing these offsets starts at 16.
    // The trailer gives one byte per offset and per reference, then the object count 3, the root
    // object 0 and the table offset 16. The key's length byte and its text are separate literals
    // because "\x52a" would be read as one hex escape.
    const char bytes[] =
        "bplist00"
        "\xd1\x01\x02"  // a dictionary of one entry: key object 1, value object 2
        "\x52"
        "a\0"           // an ASCII string of two bytes, the second a NUL
        "\x10\x05"      // the integer 5
        "\x08\x0b\x0e"  // the offset table
        "\0\0\0\0\0\0\x01\x01"
        "\0\0\0\0\0\0\0\x03"
        "\0\0\0\0\0\0\0\0"
        "\0\0\0\0\0\0\0\x10";
    // Subtracting one drops the literal's own terminator; the explicit size keeps the NULs inside.
    return std::string(bytes, sizeof bytes - 1);
}

// { key: 5 } where the key object lies inside the file's header: offset 2 reads as
// a UTF-16 string of 12 units whose sixth is NUL. The parser follows such offsets.
std::string binaryWithNulKeyInHeader() {
    // The letter l at offset 2 is 0x6c: the 6 marks a UTF-16 string and the c gives its length, 12
    // units.
    std::string bytes("bplist00", 8);
    bytes += std::string("\xd1\x01\x02", 3);  // offset 8: a dictionary, key object 1, value object 2
    bytes += std::string("\x10\x05", 2);      // offset 11: the integer 5
    // Twelve units of two bytes fill offsets 3 to 26, so the zeros must reach that far for the key
    // to lie within the data before the table.
    bytes += std::string(14, '\0');            // up to offset 26: the key's NUL unit sits at 13
    bytes += std::string("\x08\x02\x0b", 3);  // offset 27: the offset table
    // Lengths are passed from here on because these literals begin with a NUL and would otherwise
    // be empty.
    bytes += std::string("\0\0\0\0\0\0\x01\x01", 8);
    bytes += std::string("\0\0\0\0\0\0\0\x03", 8);
    bytes += std::string(8, '\0');
    bytes += std::string("\0\0\0\0\0\0\0\x1b", 8);
    return bytes;
}

// Arrays of one element nested `depth` deep around a boolean, in binary form.
std::string binaryNested(int depth) {
    // Binary plists store numbers with the highest byte first.
    auto be32 = [](std::string& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((v >> shift) & 0xff);
    };
    std::string bytes = "bplist00", table;
    for (int i = 0; i < depth; ++i) {
        // Records where object i starts, so it must run before the object's bytes are added.
        be32(table, static_cast<uint32_t>(bytes.size()));
        // An array of one element, followed by a four-byte reference to object i + 1. For the last
        // array that is object number depth, the boolean.
        bytes += '\xa1';
        be32(bytes, static_cast<uint32_t>(i + 1));
    }
    be32(table, static_cast<uint32_t>(bytes.size()));
    bytes += '\x09';  // true
    // Taken before the table is appended, when the size is still the table's starting position.
    uint64_t tableOffset = bytes.size();
    bytes += table;
    std::string trailer(6, '\0');
    // Offsets and references are four bytes wide; 200000 levels make 200001 objects, too many for
    // two-byte references.
    trailer += "\x04\x04";
    // The trailer's last three fields: the number of objects, the root object and the position of
    // the table.
    for (uint64_t v : {static_cast<uint64_t>(depth) + 1, uint64_t{0}, tableOffset})
        for (int shift = 56; shift >= 0; shift -= 8)
            trailer += static_cast<char>((v >> shift) & 0xff);
    return bytes + trailer;
}

// An array whose one element is the array itself.
std::string binaryCycle() {
    // Object 0, at offset 8, is an array whose only reference is 0, itself. The table follows at
    // offset 10. Following the reference without a check would never end.
    const char bytes[] =
        "bplist00\xa1\x00\x08"
        "\0\0\0\0\0\0\x01\x01"
        "\0\0\0\0\0\0\0\x01"
        "\0\0\0\0\0\0\0\0"
        "\0\0\0\0\0\0\0\x0a";
    return std::string(bytes, sizeof bytes - 1);
}

// The XML counterpart: each array holds just the next one and the innermost is empty. All tags are
// closed, so depth is the only thing that can be refused.
std::string deeplyNested(int depth) {
    std::string s = "<plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i)
        s += "<array>";
    for (int i = 0; i < depth; ++i)
        s += "</array>";
    return s + "</plist>";
}

TEST(PlistReaderTest, MalformedInputAnswersNullWithOneLogLine) {
    const std::string xml(kHandWritten);
    // Each input is read twice, first without and then with a place for the reason. In the last
    // case byte 45 belongs to the trailer's eight-byte table offset, so changing it moves the
    // table far beyond the 51 bytes of the file.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage", "this is not a plist at all \x01\x02"},
        {"truncated xml", xml.substr(0, xml.size() / 2)},
        {"xml without its closing tags", xml.substr(0, xml.rfind("</dict>"))},
        {"mismatched tags", "<plist><dict><key>a</key><string>b</integer></dict></plist>"},
        {"binary magic only", "bplist00"},
        {"truncated binary", truncatedBinary()},
        {"nested beyond the limit", deeplyNested(PlistReader::kMaxDepth + 10)},
        {"binary key holding a NUL", binaryWithNulKey()},
        {"binary key in the header holding a NUL", binaryWithNulKeyInHeader()},
        {"binary array holding itself", binaryCycle()},
        {"binary nested beyond the limit", binaryNested(PlistReader::kMaxDepth + 10)},
        // Deep enough to overflow the stack of a recursive parser.
        {"binary nested 200000 deep", binaryNested(200000)},
        {"xml nested 300000 deep", deeplyNested(300000)},
        {"binary offset table past the end", binaryWithNulKey().replace(45, 1, "\x7f")},
    };
    for (const auto& c : cases) {
        ScopedLogCapture log;
        Value v = PlistReader::readBytes(bytesOf(c.bytes));
        EXPECT_TRUE(v.isNull()) << c.what;
        EXPECT_EQ(log->count(), 1u) << c.what;

        std::string reason;
        ValueDict dict;
        // An entry left from earlier must not survive a failed read, or a caller could take it for
        // file contents.
        dict.set("stale", Value(1));
        EXPECT_FALSE(PlistReader::readDictionaryFromBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                                          c.bytes.size(), dict, &reason))
            << c.what;
        EXPECT_TRUE(dict.empty()) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
        // Still the one line from the first read, as the second call adds none.
        EXPECT_EQ(log->count(), 1u) << c.what << ": a caller asking for the reason gets no log line";
    }
}

// A million nested arrays (fewer when that would pass the size cap), each level
// followed by `hidden`: markup the parser reads past, holding a closing tag a
// plain tag count would take for a real one.
std::string millionLevelsHiding(const std::string& open, const std::string& hidden) {
    // The 8 is the length of "</array>". With the hidden comment "<!--</array>-->" a level takes 7
    // + 15 + 8 = 30 bytes.
    const size_t perLevel = open.size() + hidden.size() + 8;
    // The 64 bytes held back cover the XML declaration and the plist tags. Staying below the cap
    // matters because the input would otherwise be refused for its size and the depth check would
    // not be tested.
    const int depth = static_cast<int>(std::min<size_t>(1000000, (PlistReader::kMaxBytes - 64) / perLevel));
    std::string s = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    s.reserve(s.size() + depth * perLevel + 16);
    for (int i = 0; i < depth; ++i)
        s += open + hidden;
    for (int i = 0; i < depth; ++i)
        s += "</array>";
    return s + "</plist>";
}

TEST(PlistReaderTest, AMillionLevelsAreRefusedWhateverHidesTheirClosingTags) {
    struct Case {
        const char* what;
        // In the last case the closing tag hides inside the opening tag itself, so nothing needs
        // to follow it. A plain count would go up and down by one at each level and see hardly any
        // depth.
        std::string open, hidden;
    } cases[] = {
        {"nothing", "<array>", ""},
        {"a comment", "<array>", "<!--</array>-->"},
        {"a processing instruction", "<array>", "<?x </array>?>"},
        {"CDATA in a string", "<array>", "<string><![CDATA[</array>]]></string>"},
        {"an attribute value", "<array a=\"</array>\">", ""},
    };
    for (const auto& c : cases) {
        std::string text = millionLevelsHiding(c.open, c.hidden);
        std::string reason;
        EXPECT_FALSE(precheckXmlPlist(text, PlistReader::kMaxDepth, reason))
            << c.what << ": refused before the parser builds anything";
        Value v = PlistReader::readBytes(bytesOf(text), &reason);
        EXPECT_TRUE(v.isNull()) << c.what;
        // The wording shows that depth caused the refusal, not size or a syntax error.
        EXPECT_NE(reason.find("nesting deeper than"), std::string::npos) << c.what << ": " << reason;
    }
    // What those constructs hold is no level when the nesting is within bounds.
    std::string shallow = "<plist><array><!-- <array><array> --><?x <dict> ?>"
                          "<string><![CDATA[<array>]]></string><dict a=\"<array>\"/></array></plist>";
    Value v = PlistReader::readBytes(bytesOf(shallow));
    ASSERT_TRUE(v.isArray());
    // The string and the dictionary count as elements; the comment and the processing instruction
    // do not.
    EXPECT_EQ(v.asArray().size(), 2u);
}

TEST(PlistReaderTest, InputBeyondTheSizeCapIsRefusedUnread) {
    // The text alone is as long as the cap, so the tags around it push the input over.
    std::string big = "<plist><string>" + std::string(PlistReader::kMaxBytes, 'x') + "</string></plist>";
    std::string reason;
    EXPECT_TRUE(PlistReader::readBytes(bytesOf(big), &reason).isNull());
    EXPECT_NE(reason.find("MiB"), std::string::npos) << reason;
}

// The library's own free descends once per level; a million levels built in
// memory must go without overflowing the stack.
TEST(PlistTreeTest, AMillionLevelsAreFreedWithoutRecursion) {
    plist_t root = plist_new_array();
    // Points at the deepest container so far, to which the next level is added.
    plist_t inner = root;
    for (int i = 0; i < 1000000; ++i) {
        // Dictionaries and arrays alternate, so freeing has to step from each kind into the other.
        plist_t next = i % 2 ? plist_new_array() : plist_new_dict();
        if (plist_get_node_type(inner) == PLIST_ARRAY) {
            // Arrays get the sibling before the deep child and dictionaries after it, so the way
            // down is the last child in one and the first in the other. Added nodes belong to
            // their parent, which is why only the root is freed.
            plist_array_append_item(inner, plist_new_string("beside"));
            plist_array_append_item(inner, next);
        } else {
            plist_dict_set_item(inner, "next", next);
            plist_dict_set_item(inner, "beside", plist_new_uint(7));
        }
        inner = next;
    }
    freePlistTree(root);
    // Wide trees go as well (and in linear time).
    plist_t wide = plist_new_dict();
    // Each row is a container with a child of its own, so the 20000 entries are not just leaves.
    for (int i = 0; i < 20000; ++i) {
        plist_t row = plist_new_array();
        plist_array_append_item(row, plist_new_bool(1));
        plist_dict_set_item(wide, ("k" + std::to_string(i)).c_str(), row);
    }
    freePlistTree(wide);
    // A null tree is accepted.
    freePlistTree(nullptr);
}

TEST(PlistReaderTest, SingleByteTextInABinaryPlistReadsAsLatin1AndWritesBack) {
    // A binary plist holding one "ASCII" string whose last byte is 0xE9: old files carry such text.
    const uint8_t bytes[] = {'b', 'p', 'l', 'i', 's', 't', '0', '0', 0x54, 'c', 'a', 'f', 0xE9, 0x08, 0, 0,
                             0,   0,   0,   0,   1,   1,   0,   0,   0,    0,   0,   0,   0,    1,    0, 0,
                             0,   0,   0,   0,   0,   0,   0,   0,   0,    0,   0,   0,   0,    0x0D};
    Value v = PlistReader::readBytes(bytes, sizeof bytes);
    ASSERT_TRUE(v.isString());
    // 0xE9 is e with an acute accent in Latin-1 and becomes the two UTF-8 bytes C3 A9. Kept as it
    // was, it would be a lone high byte, which the writer refuses.
    EXPECT_EQ(v.asString(), "caf\xc3\xa9");
    std::vector<uint8_t> again;
    EXPECT_TRUE(PlistWriter::writeToBytes(v, Format::Binary, again));
    EXPECT_EQ(PlistReader::readBytes(again), v);
}

TEST(PlistReaderTest, TextWithNulBytesReadsUpToTheFirstAndWritesBack) {
    // A settings file whose string holds NUL bytes: what is read must be writable again,
    // or the store could never save. Text ends at its first NUL, as a key already does.
    const std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                                        "\t<key>name</key>\n\t<string>Bo") +
                            std::string(3, '\0') + "b</string>\n</dict>\n</plist>\n";
    for (Format format : {Format::Xml, Format::Binary}) {
        ValueDict dict;
        ASSERT_TRUE(PlistReader::readDictionaryFromBytes(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(),
                                                         dict));
        ASSERT_NE(dict.find("name"), nullptr);
        // The file holds "Bo", three NUL bytes and "b"; everything from the first NUL on is
        // dropped.
        EXPECT_EQ(dict.find("name")->asString(), "Bo");
        std::vector<uint8_t> again;
        EXPECT_TRUE(PlistWriter::writeToBytes(Value(dict), format, again));
    }
}

TEST(PlistReaderTest, NestingWithinTheLimitIsRead) {
    // Exactly the limit is still accepted; the malformed cases go ten levels beyond it.
    Value xml = PlistReader::readBytes(bytesOf(deeplyNested(PlistReader::kMaxDepth)));
    ASSERT_TRUE(xml.isArray());
    Value binary = PlistReader::readBytes(bytesOf(binaryNested(PlistReader::kMaxDepth)));
    ASSERT_TRUE(binary.isArray());
    const Value* inner = &binary;
    // Each step goes down one array, so after kMaxDepth steps the boolean in the middle is
    // reached.
    for (int i = 0; i < PlistReader::kMaxDepth; ++i)
        inner = &inner->asArray()[0];
    EXPECT_TRUE(inner->isBool());

    // Empty containers and many references to one shared array are no nesting at all.
    std::string flat = "<plist><array><array/><dict/><array></array>";
    // A depth counter that did not come down again after a self-closing tag would rise by one for
    // each of these.
    for (int i = 0; i < 1000; ++i)
        flat += "<dict/>";
    EXPECT_TRUE(PlistReader::readBytes(bytesOf(flat + "</array></plist>")).isArray());
    Value shared(ValueArray{Value(1)});
    // A thousand elements, but each is only one level further down, so width must not count as
    // depth.
    ValueArray many(1000, shared);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(
        PlistWriter::writeToBytes(Value(ValueArray{Value(many), Value(many)}), Format::Binary, bytes));
    EXPECT_EQ(PlistReader::readBytes(bytes).asArray().size(), 2u);
}

TEST(PlistReaderTest, WrongRootTypeIsRefused) {
    std::vector<uint8_t> arrayPlist, dictPlist, stringPlist;
    ASSERT_TRUE(PlistWriter::writeToBytes(Value(ValueArray{Value(1)}), Format::Xml, arrayPlist));
    ASSERT_TRUE(PlistWriter::writeToBytes(sampleTree(), Format::Binary, dictPlist));
    ASSERT_TRUE(PlistWriter::writeToBytes(Value("just text"), Format::Xml, stringPlist));

    // One capture spans the three refusals, which log one line each.
    ScopedLogCapture log;
    ValueDict dict;
    ValueArray array;
    EXPECT_FALSE(PlistReader::readDictionaryFromBytes(arrayPlist.data(), arrayPlist.size(), dict));
    EXPECT_FALSE(PlistReader::readDictionaryFromBytes(stringPlist.data(), stringPlist.size(), dict));
    EXPECT_FALSE(PlistReader::readArrayFromBytes(dictPlist.data(), dictPlist.size(), array));
    EXPECT_TRUE(dict.empty());
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(log->count(), 3u);
    // Two of the three reads asked for a dictionary; the third asked for an array and is worded
    // differently.
    EXPECT_EQ(log->countContaining("not a dictionary"), 2u);

    EXPECT_TRUE(PlistReader::readArrayFromBytes(arrayPlist.data(), arrayPlist.size(), array));
    EXPECT_EQ(array.size(), 1u);
}

TEST(PlistFileTest, WritesAtomicallyAndReadsThroughTheSearchPaths) {
    TempFolder dir;
    // There is no fixture here, so the shared FileUtils is reset by hand at both ends. Otherwise
    // its root would go on pointing into this test's temporary folder.
    FileUtils::resetForTests();
    FileUtils::getInstance()->setResourceRoot(dir.path());
    FileUtils::getInstance()->addSearchPath("layouts");
    // The folder must exist first, because an atomic write into a missing folder fails.
    FileUtils::getInstance()->createDirectories(dir / "layouts");

    ASSERT_TRUE(PlistWriter::writeToFile(sampleTree(), dir / "layouts/a.plist"));
    ASSERT_TRUE(
        PlistWriter::writeToFile(Value(ValueArray{Value("x")}), dir / "layouts/b.plist", Format::Binary));

    ValueDict dict;
    // Written under its full path but read by its bare name, which is found through the "layouts"
    // search path.
    ASSERT_TRUE(PlistReader::readDictionary("a.plist", dict));
    EXPECT_EQ(Value(dict), sampleTree());
    ValueArray array;
    ASSERT_TRUE(PlistReader::readArray("b.plist", array));
    EXPECT_EQ(PlistReader::readFile("b.plist"), Value(array));

    ScopedLogCapture log;
    EXPECT_FALSE(PlistReader::readDictionary("missing.plist", dict));
    EXPECT_TRUE(PlistReader::readFile("missing.plist").isNull());
    // The file is found and parses, but its root is a dictionary.
    EXPECT_FALSE(PlistReader::readArray("a.plist", array));
    EXPECT_EQ(log->count(), 3u);
    FileUtils::resetForTests();
}

TEST(PlistWriterTest, RefusesWhatAPlistCannotHoldInsteadOfDroppingIt) {
    ValueDict withNull;
    withNull.set("kept", Value(1));
    withNull.set("nothing", Value());
    ValueDict nulKey;
    // The length keeps the NUL in the key; the plain literal would give the key "a".
    nulKey.set(std::string("a\0b", 3), Value(1));
    ValueDict latinKey;
    latinKey.set("\xc6", Value(1));
    // The later cases break UTF-8 in different ways. C0 AF spells a slash in two bytes where one
    // is enough, and ED A0 80 encodes half of a UTF-16 pair, which UTF-8 does not allow. Keys have
    // to pass the same test as values.
    struct Case {
        const char* what;
        Value value;
    } cases[] = {
        {"null root", Value()},
        {"null inside a dictionary", Value(withNull)},
        {"null inside an array", Value(ValueArray{Value(1), Value()})},
        {"text with a NUL byte", Value(std::string("a\0b", 3))},
        {"key with a NUL byte", Value(nulKey)},
        {"a lone high byte", Value(std::string("caf\xe9"))},
        {"a cut sequence", Value(std::string("\xe2\x9c"))},
        {"an overlong slash", Value(std::string("\xc0\xaf"))},
        {"an encoded surrogate", Value(std::string("\xed\xa0\x80"))},
        {"a key that is not UTF-8", Value(latinKey)},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        // Both formats must refuse the same values, or whether a tree can be saved would depend on
        // the format chosen.
        for (Format format : {Format::Xml, Format::Binary}) {
            ScopedLogCapture log;
            // Filled beforehand to show that a refusal clears the output.
            std::vector<uint8_t> out{1};
            EXPECT_FALSE(PlistWriter::writeToBytes(c.value, format, out)) << c.what;
            EXPECT_TRUE(out.empty()) << c.what;
            EXPECT_EQ(log->count(), 1u) << c.what;
        }
        ScopedLogCapture log;
        EXPECT_FALSE(PlistWriter::writeToFile(c.value, dir / "out.plist")) << c.what;
        EXPECT_EQ(log->count(), 1u) << c.what;
    }
    // The prefix matches the target as well as a temporary named after it, such as
    // "out.plist.tmp-" with a suffix.
    EXPECT_TRUE(dir.entriesStartingWith("out.plist").empty()) << "nothing half-written";
}

}  // namespace
}  // namespace platform
