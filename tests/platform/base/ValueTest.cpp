/*
 * Checks the variant value and its ordered dictionary: how scalars convert to each other, how
 * copies stay apart and how numbers are held within the target range. Conversions give a defined
 * result for each tested input, unparsable text and NaN included, instead of failing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/base/Value.h"

using namespace platform;

TEST(ValueDict, KeepsKeysInOrderOfArrivalAndReplacesInPlace) {
    ValueDict d;
    d.set("zeta", 1);
    d.set("alpha", 2);
    d.set("mid", 3);
    d.set("alpha", "again");
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(d.getString("alpha"), "again");
    EXPECT_TRUE(d.erase("zeta"));
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"alpha", "mid"}));
    EXPECT_EQ(d.getInt("mid"), 3);
    EXPECT_EQ(d.getInt("missing", -4), -4);
}

TEST(Value, ScalarsReadAsText) {
    // Text gives its leading number and drops the rest, so "12.75abc" reads as 12 or 12.75. "YES"
    // has no leading number and reads as 0, yet it is true.
    struct Case {
        Value v;
        const char* text;
        int i;
        float f;
        bool b;
    } cases[] = {
        {Value("12.75abc"), "12.75abc", 12, 12.75f, true},
        {Value(""), "", 0, 0, false},
        {Value("true"), "true", 0, 0, true},
        {Value("YES"), "YES", 0, 0, true},
        {Value(7), "7", 7, 7, true},
        {Value(0.1), "0.1", 0, 0.1f, true},
        {Value(false), "false", 0, 0, false},
        {Value(-3.5f), "-3.5", -3, -3.5f, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.asString(), c.text);
        EXPECT_EQ(c.v.asInt(), c.i) << c.text;
        EXPECT_FLOAT_EQ(c.v.asFloat(), c.f) << c.text;
        EXPECT_EQ(c.v.asBool(), c.b) << c.text;
    }
}

TEST(Value, DeepCopyAndEquality) {
    ValueDict inner;
    inner.set("k", ValueArray{Value(1), Value("two")});
    Value a(inner);
    Value b = a;
    // The push reaches an array two levels down in b; a must still hold two elements there.
    b.asDict().find("k")->asArray().push_back(Value(3));
    EXPECT_NE(a, b);
    EXPECT_EQ(a.asDict().getArray("k")->size(), 2u);
    EXPECT_EQ(Value(ValueArray{}).asDict().size(), 0u);  // wrong type reads as empty
}

TEST(Value, NumbersOutOfRangeStopAtTheEndsOfTheRange) {
    // 5000000000 is cut to the int maximum but stays exact in 64 bits. The int minimum is written
    // as a subtraction because 2147483648 does not fit an int.
    struct Case { Value v; int i; int64_t i64; } cases[] = {
        {Value(1e300), 2147483647, INT64_MAX},
        {Value(-1e300), -2147483647 - 1, INT64_MIN},
        {Value(std::nan("")), 0, 0},
        {Value("99999999999999999999999"), 2147483647, INT64_MAX},
        {Value(int64_t(5000000000)), 2147483647, 5000000000},
        {Value(-7.9), -7, -7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.asInt(), c.i) << c.v.asString();
        EXPECT_EQ(c.v.asInt64(), c.i64) << c.v.asString();
    }
}
