// The JSON reader: values and their types, the tree links, case-blind keys,
// numbers truncated to integers, string escapes, strict rejection of malformed
// text with the place it stopped, bounded nesting, and the allocator hooks.
#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "layout/ZRJson.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"

using namespace zr;

namespace {

// The tests hand text to Json_create and read the tree back through the getters or the links
// between nodes. A failed parse gives a null root, and Json_getError then tells where reading
// stopped until a later success clears it. This holder owns one parsed tree for the length of a
// scope. The allocator hooks and the file search paths are shared by the process, so the tests
// that change them restore them at the end.
struct Tree {
    // The text is often a temporary that is gone after this call, so names and strings in the tree
    // have to be the tree's own copies.
    explicit Tree(const std::string& text) : root(Json_create(text.c_str(), text.size())) {}
    // Runs for rejected texts too, so Json_dispose has to accept a null root.
    ~Tree() { Json_dispose(root); }
    Json* root;
};

TEST(JsonReader, ReadsEveryKindOfValueIntoLinkedNodes) {
    Tree t(
        R"({"f": false, "t": true, "n": null, "num": -12.75, "s": "text", "a": [1, 2, 3], "o": {"k": "v"}})");
    ASSERT_NE(t.root, nullptr);
    EXPECT_EQ(t.root->type, Json_Object);
    EXPECT_EQ(Json_getSize(t.root), 7);
    const struct {
        const char* name;
        int type;
    } kinds[] = {{"f", Json_False},  {"t", Json_True},  {"n", Json_NULL},  {"num", Json_Number},
                 {"s", Json_String}, {"a", Json_Array}, {"o", Json_Object}};
    Json* previous = nullptr;
    for (int i = 0; i < 7; ++i) {
        Json* item = Json_getItemAt(t.root, i);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_STREQ(item->name, kinds[i].name);
        EXPECT_EQ(item->type, kinds[i].type) << kinds[i].name;
        // Each item points back at the one read just before it, and the first has no predecessor.
        EXPECT_EQ(item->prev, previous);
        previous = item;
    }
    EXPECT_EQ(previous->next, nullptr);
    EXPECT_EQ(Json_getItemAt(t.root, 7), nullptr);
    EXPECT_EQ(Json_getItemAt(t.root, -1), nullptr);

    Json* number = Json_getItem(t.root, "num");
    EXPECT_FLOAT_EQ(number->valueFloat, -12.75f);
    EXPECT_EQ(number->valueInt, -12);  // truncated toward zero
    Json* array = Json_getItem(t.root, "a");
    EXPECT_EQ(Json_getSize(array), 3);
    EXPECT_EQ(Json_getItemAt(array, 2)->valueInt, 3);
    EXPECT_EQ(Json_getItemAt(array, 0)->name, nullptr);  // array items have no key
    EXPECT_STREQ(Json_getString(Json_getItem(t.root, "o"), "k", nullptr), "v");
    EXPECT_EQ(Json_getError(), nullptr);
}

TEST(JsonReader, KeysMatchWithoutRegardToCaseAndTheFirstDuplicateWins) {
    Tree t(R"({"TEXTURES": 1, "textures": 2, "Name": "x"})");
    ASSERT_NE(t.root, nullptr);
    // Being first counts for more than an exact match: "textures" finds the entry written
    // "TEXTURES" and answers 1, not 2.
    EXPECT_EQ(Json_getInt(t.root, "textures", 0), 1);
    EXPECT_EQ(Json_getInt(t.root, "Textures", 0), 1);
    EXPECT_STREQ(Json_getString(t.root, "NAME", nullptr), "x");
    EXPECT_EQ(Json_getItem(t.root, "name2"), nullptr);
    EXPECT_EQ(Json_getItem(t.root, "nam"), nullptr);  // a prefix is not a match
    EXPECT_EQ(Json_getItem(nullptr, "x"), nullptr);
}

TEST(JsonReader, GettersAnswerTheDefaultForMissingOrMistypedItems) {
    Tree t(R"({"one": 1, "yes": true, "text": "2", "z": 2.9, "neg": -2.9, "no": false, "numTrue": 1})");
    ASSERT_NE(t.root, nullptr);
    EXPECT_EQ(Json_getInt(t.root, "z", 0), 2);
    EXPECT_EQ(Json_getInt(t.root, "neg", 0), -2);
    EXPECT_EQ(Json_getInt(t.root, "missing", 7), 7);
    EXPECT_EQ(Json_getInt(t.root, "text", 7), 7);  // a string is not a number
    EXPECT_FLOAT_EQ(Json_getFloat(t.root, "missing", 0.5f), 0.5f);
    EXPECT_STREQ(Json_getString(t.root, "one", "d"), "d");
    // Booleans: only the literal true counts; a present item of another kind is false.
    EXPECT_TRUE(Json_getBool(t.root, "yes", false));
    // The default of true applies only when the item is absent, so a present false is not
    // overridden.
    EXPECT_FALSE(Json_getBool(t.root, "no", true));
    EXPECT_FALSE(Json_getBool(t.root, "numTrue", true));
    EXPECT_TRUE(Json_getBool(t.root, "missing", true));
}

TEST(JsonReader, NumbersFollowTheGrammarAndIntegersStayInRange) {
    const struct {
        const char* text;
        float value;
        int integer;
    } cases[] = {
        {"0", 0, 0},
        {"-0", 0, 0},
        {"42", 42, 42},
        {"1.5e2", 150, 150},
        {"1E-2", 0.01f, 0},
        {"-3.99", -3.99f, -3},
        {"2147483647", 2147483648.0f, INT_MAX},
        {"1e300", INFINITY, INT_MAX},  // beyond a float: infinity, the integer stops at the end
        {"-1e999", -INFINITY, INT_MIN},
        {"1e-999", 0, 0},
    };
    for (const auto& c : cases) {
        Tree t(c.text);
        ASSERT_NE(t.root, nullptr) << c.text;
        EXPECT_EQ(t.root->type, Json_Number) << c.text;
        EXPECT_FLOAT_EQ(t.root->valueFloat, c.value) << c.text;
        // 2147483647 has no exact float and becomes 2147483648, one more than an int can hold. The
        // integer has to stop at INT_MAX there and not wrap round.
        EXPECT_EQ(t.root->valueInt, c.integer) << c.text;
    }
}

TEST(JsonReader, StringEscapesAreResolvedToUtf8) {
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {R"("plain")", "plain"},
        {R"("")", ""},
        {R"("a\"b\\c\/d")", "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\u0041\u00e9\u4e2d")", "A\xC3\xA9\xE4\xB8\xAD"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},  // a surrogate pair, one code point
        {"\"caf\xC3\xA9\"", "caf\xC3\xA9"},         // raw UTF-8 passes through
    };
    for (const auto& c : cases) {
        Tree t(c.text);
        ASSERT_NE(t.root, nullptr) << c.text;
        EXPECT_EQ(t.root->type, Json_String);
        EXPECT_STREQ(t.root->valueString, c.value) << c.text;
    }
}

TEST(JsonReader, MalformedTextIsRejectedWithWhereReadingStopped) {
    platform::ScopedLogCapture log;
    // A bad word is blamed on its first letter, a bad escape on its backslash and an unfinished
    // text on its end. In "bad \x escape" the opening quote is byte 0, so the backslash is byte 5.
    const struct {
        std::string text;
        size_t errorAt;
    } cases[] = {
        {"", 0},
        {"   ", 3},
        {"{", 1},
        {"{\"a\" 1}", 5},
        {"{\"a\": 1,}", 8},
        {"{a: 1}", 1},
        {"[1 2]", 3},
        {"[1,]", 3},
        {"tru", 0},
        {"nul", 0},
        {"01", 1},  // a leading zero ends the number, then text follows
        {"1.", 2},
        {".5", 0},
        {"+1", 0},
        {"1e", 2},
        {"0x10", 1},
        {"NaN", 0},
        {"\"open", 5},
        {"\"bad \\x escape\"", 5},
        {"\"\\u12\"", 1},
        {"\"\\ud800\"", 1},  // a lone high surrogate
        {"\"\\udc00\"", 1},  // a lone low surrogate
        {"\"\\u0000\"", 1},  // would cut the text short
        {"\"tab\there\"", 4},
        {"{} {}", 3},
        {std::string("[1,\0 2]", 7), 3},  // a NUL byte inside the text
    };
    for (const auto& c : cases) {
        // The length is passed along because one case contains a NUL byte, where a plain C string
        // would end.
        Json* root = Json_create(c.text.data(), c.text.size());
        EXPECT_EQ(root, nullptr) << c.text;
        ASSERT_NE(Json_getError(), nullptr) << c.text;
        // The error points into the caller's own text, so it can be turned into an offset only
        // while that text is alive.
        EXPECT_EQ(static_cast<size_t>(Json_getError() - c.text.data()), c.errorAt) << c.text;
        Json_dispose(root);
    }
    EXPECT_EQ(Json_create(nullptr), nullptr);
    EXPECT_TRUE(log->contains("malformed JSON at byte"));
    // A success afterwards clears the error.
    Tree ok("[]");
    EXPECT_NE(ok.root, nullptr);
    EXPECT_EQ(Json_getError(), nullptr);
}

TEST(JsonReader, NestingIsBoundedSoHostileDepthIsRejectedNotOverflowed) {
    platform::ScopedLogCapture log;
    // Gives that many opening brackets and as many closing ones, so depth is the only thing that
    // can make the text invalid.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    Tree deepest(nested(kJsonMaxDepth));
    EXPECT_NE(deepest.root, nullptr);
    // One level past the limit is the smallest text that has to be refused.
    Tree tooDeep(nested(kJsonMaxDepth + 1));
    EXPECT_EQ(tooDeep.root, nullptr);
    // This text is unfinished as well, so null alone proves little. What matters is that the call
    // returns without running out of stack.
    Tree hostile(std::string(1000000, '['));
    EXPECT_EQ(hostile.root, nullptr);
    std::string objects;
    // Objects have to count towards the depth just as arrays do.
    for (int i = 0; i < 100000; ++i)
        objects += "{\"a\":";
    Tree hostileObjects(objects);
    EXPECT_EQ(hostileObjects.root, nullptr);
}

// The document is wide and not deep: 200000 small arrays side by side, two levels in all. Freeing
// that called itself for each next item would go 200000 calls deep.
TEST(JsonReader, LongDocumentsAreReadAndFreedWithoutRecursion) {
    std::string text = "[";
    for (int i = 0; i < 200000; ++i)
        text += (i ? ",[" : "[") + std::to_string(i) + "]";
    text += "]";
    Tree t(text);
    ASSERT_NE(t.root, nullptr);
    EXPECT_EQ(Json_getSize(t.root), 200000);
    EXPECT_EQ(Json_getItemAt(Json_getItemAt(t.root, 199999), 0)->valueInt, 199999);
}

TEST(JsonReader, EachThreadKeepsItsOwnErrorPosition) {
    platform::ScopedLogCapture log;
    // The preloader reads layouts on its worker while the rendering thread reads others.
    const std::string bad = "{\"a\": [1, 2,, 3]}";
    const std::string good = "{\"a\": [1, 2, 3]}";
    // Each flag is written by one thread and read after both joins, so no lock is needed.
    bool badSeen = true, goodSeen = true;
    // The bad text stops at byte 12, the second of its two commas. With one shared position the
    // good reader would sometimes see that error, or the bad one would find it cleared.
    auto reader = [](const std::string& text, bool expectError, bool* ok) {
        // Many rounds make it likely that the two threads really overlap.
        for (int i = 0; i < 2000; ++i) {
            Json* root = Json_create(text.data(), text.size());
            const char* error = Json_getError();
            if ((root == nullptr) != expectError) *ok = false;
            if (expectError ? error != text.data() + 12 : error != nullptr) *ok = false;
            Json_dispose(root);
        }
    };
    std::thread first(reader, std::cref(bad), true, &badSeen);
    std::thread second(reader, std::cref(good), false, &goodSeen);
    first.join();
    second.join();
    EXPECT_TRUE(badSeen);
    EXPECT_TRUE(goodSeen);
}

// Counts what passes through the hooks, so every allocation is seen freed.
long g_live = 0;
long g_allocations = 0;
// The counters are plain longs, so the hooks are installed only while a single thread is parsing.
void* countingMalloc(size_t size) {
    ++g_live;
    ++g_allocations;
    return std::malloc(size);
}
// A block freed twice would push the count below zero, so comparing it with 0 shows more than
// leaks.
void countingFree(void* p) {
    --g_live;
    std::free(p);
}

TEST(JsonReader, AllocatorHooksSeeEveryAllocationFreedOnSuccessAndFailure) {
    platform::ScopedLogCapture log;
    // The hooks go in before the first parse, so that a block taken from one allocator is not
    // handed back to another.
    _setMalloc(countingMalloc);
    _setFree(countingFree);
    g_live = g_allocations = 0;
    Json_dispose(Json_create(R"({"a": [1, "two", {"b": null}], "c": "\u00e9\n"})"));
    EXPECT_GT(g_allocations, 0);
    EXPECT_EQ(g_live, 0);
    Json_dispose(Json_create(R"({"a": [1, "two", {"b": nul}]})"));  // fails deep inside
    EXPECT_EQ(g_live, 0);
    // A document far larger than its first block spreads over many blocks, all
    // freed together; one that fails late frees them too.
    std::string big = "[";
    for (int i = 0; i < 200000; ++i)
        big += i ? ",{\"k\":\"v\\u00e9\"}" : "{\"k\":\"v\\u00e9\"}";
    g_allocations = 0;
    const std::string closed = big + "]";
    Json* tree = Json_create(closed.c_str(), closed.size());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Json_getSize(tree), 200000);
    EXPECT_STREQ(Json_getString(Json_getItemAt(tree, 199999), "k", ""), "v\u00e9");
    // More than two allocations show that the document did not fit in one block, so the check for
    // 0 below covers a whole chain.
    EXPECT_GT(g_allocations, 2);
    Json_dispose(tree);
    EXPECT_EQ(g_live, 0);
    const std::string broken = big + ",]";
    EXPECT_EQ(Json_create(broken.c_str(), broken.size()), nullptr);
    EXPECT_EQ(g_live, 0);
    // Null puts the default allocator back; otherwise later tests would go on running through
    // these counters.
    _setMalloc(nullptr);
    _setFree(nullptr);
    EXPECT_EQ(_calloc(SIZE_MAX / 2, 4), nullptr);  // the size would wrap
}

TEST(JsonReader, ReadFileFindsFilesThroughTheSearchPathsAndRefusesMissingOnes) {
    namespace fs = std::filesystem;
    platform::ScopedLogCapture log;
    // The process id keeps runs at the same time from sharing a folder.
    const fs::path dir = fs::temp_directory_path() / ("velmora-json-reader-" + std::to_string(::getpid()));
    fs::create_directories(dir / "ui");
    // The stream is a temporary, so the file is closed and written out by the end of this
    // statement.
    std::ofstream(dir / "ui" / "a.json", std::ios::binary) << "{\"k\": 3}";
    platform::FileUtils::getInstance()->setSearchPaths({dir.string()});

    // Starting from -1 shows that the call really sets the length, on failure as well, where it
    // becomes 0.
    int length = -1;
    char* text = _Util_readFile("ui/a.json", &length);
    ASSERT_NE(text, nullptr);
    // The length is the 8 bytes of the file; the closing zero that lets the text be compared as a
    // string is not counted.
    EXPECT_EQ(length, 8);
    EXPECT_STREQ(text, "{\"k\": 3}");
    // The buffer belongs to the caller and goes back through the reader's own free.
    _free(text);

    length = -1;
    EXPECT_EQ(_Util_readFile("ui/missing.json", &length), nullptr);
    EXPECT_EQ(length, 0);
    // The length pointer may be null when the caller does not want the size.
    EXPECT_EQ(_Util_readFile(nullptr, nullptr), nullptr);
    EXPECT_TRUE(log->contains("cannot read ui/missing.json"));

    // The search paths are shared, so they are reset before the folder they point to is deleted.
    platform::FileUtils::resetForTests();
    fs::remove_all(dir);
}

}  // namespace
