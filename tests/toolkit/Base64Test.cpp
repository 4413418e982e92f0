/*
 * Pins down the exact results of the Base64 functions, including the unusual ones callers may rely
 * on. The encode and decode helpers wrap the C-style calls: they copy the result into a struct and
 * free the buffer, so the tests compare plain values. The tables then cover lengths, padding,
 * foreign characters and errors, and a round trip joins both directions.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "toolkit/Base64.h"

namespace {

struct Encoded {
    int result;
    std::string text;
};

Encoded encode(const std::string& bytes) {
    // A non-null start value shows whether the function sets the pointer itself; it must do so
    // even for empty input, as the result is read and freed below.
    char* out = reinterpret_cast<char*>(1);
    int n = zrbase64Encode(bytes.data(), static_cast<unsigned>(bytes.size()), &out);
    Encoded e{n, out ? std::string(out) : "(null)"};
    std::free(out);
    return e;
}

// The expected results follow n * 4 / 3 in whole numbers, plus 4 when n is not a multiple of 3.
// For 5 bytes that is 6 + 4 = 10, though the text has 8 characters.
TEST(Base64, EncodeAnswersTheBufferSizeMinusOne) {
    // The answer is the size rule's, not the text length: 4 bytes give 8 characters and 9.
    const struct {
        std::string bytes;
        int result;
        std::string text;
    } cases[] = {
        {"", 0, ""},
        {"M", 5, "TQ=="},
        {"Ma", 6, "TWE="},
        {"Man", 4, "TWFu"},
        {"Many", 9, "TWFueQ=="},
        {"Many!", 10, "TWFueSE="},
        {"Many!!", 8, "TWFueSEh"},
        {std::string("\0\xff\x10", 3), 4, "AP8Q"},
    };
    for (const auto& c : cases) {
        Encoded e = encode(c.bytes);
        EXPECT_EQ(e.result, c.result) << c.text;
        EXPECT_EQ(e.text, c.text);
    }
}

struct Decoded {
    unsigned result;
    bool isNull;
    std::string bytes;
};

Decoded decode(const std::string& text) {
    char* out = reinterpret_cast<char*>(1);
    unsigned n = zrbase64Decode(text.data(), static_cast<unsigned>(text.size()), &out);
    // Null and an empty result are kept apart, since null marks an error. The bytes are taken by
    // length because they may contain zeros.
    Decoded d{n, out == nullptr, out ? std::string(out, n) : ""};
    std::free(out);
    return d;
}

// "TWFueQ" yields "Man" because its last two characters are still pending when the text ends.
// "====" has nothing pending, so it gives an empty result and no error.
TEST(Base64, DecodeStopsAtPaddingAndSkipsStrangers) {
    const struct {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"TWFu", "Man"},       {"TWFueQ==", "Many"},
        {"TWFueSE=", "Many!"}, {"TW Fu\n", "Man"},  // outside the alphabet: skipped
        {"TWFu=QUJD", "Man"},                       // scanning stops at the first "="
        {"TWFueQ", "Man"},                          // pending characters without "=" are dropped
        {"TWFueSE", "Man"},    {"", ""},
        {"====", ""},          {std::string("TW\0Fu", 5), "Man"},
    };
    for (const auto& c : cases) {
        Decoded d = decode(c.text);
        EXPECT_FALSE(d.isNull) << c.text;
        EXPECT_EQ(d.result, c.bytes.size()) << c.text;
        EXPECT_EQ(d.bytes, c.bytes) << c.text;
    }
}

// One character carries 6 bits, too few for a byte. The error also discards what was decoded
// before it: "TWFuT=" gives null, not "Man".
TEST(Base64, DecodeErrorIsALoneCharacterBeforePadding) {
    for (const std::string text : {"T=", "TWFuT=", "TWFuT==", "A="}) {
        Decoded d = decode(text);
        EXPECT_TRUE(d.isNull) << text;
        EXPECT_EQ(d.result, 0u) << text;
    }
}

TEST(Base64, RoundTripOfEveryByte) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    // The lengths cover all three remainders by 3: 0 and 255 need no padding, 1 and 256 need two
    // "=", and 2 needs one.
    for (size_t len : {size_t(0), size_t(1), size_t(2), size_t(255), size_t(256)}) {
        std::string in = bytes.substr(0, len);
        Encoded e = encode(in);
        Decoded d = decode(e.text);
        EXPECT_EQ(d.bytes, in) << len;
    }
}

// A refusal still sets the output pointer to null when there is one to set.
TEST(Base64, NullArgumentsAreRefused) {
    char* out = reinterpret_cast<char*>(1);
    EXPECT_EQ(zrbase64Encode(nullptr, 3, &out), 0);
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<char*>(1);
    EXPECT_EQ(zrbase64Decode(nullptr, 3, &out), 0u);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(zrbase64Encode("abc", 3, nullptr), 0);
}

}  // namespace
