/*
 * Pins down the JSON reader and writer that saves depend on: stable key order, a strict split
 * between integers and other numbers, and failures reported by return value instead of exceptions.
 * Parse fills its output only on success, and reads of a wrong type or index fall back to a
 * default or null.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Json.h"

using eng::Json;

namespace {

TEST(JsonTest, KeepsKeyOrderAndDumpsCompactly) {
    const std::string text = R"({"b":1,"a":[true,false],"c":"x","d":-2.5,"e":null,"f":{"z":0}})";
    Json j;
    ASSERT_TRUE(Json::Parse(text, j));
    ASSERT_EQ(j.keys().size(), 6u);
    EXPECT_EQ(j.keys()[0], "b");
    EXPECT_EQ(j.keys()[1], "a");
    EXPECT_EQ(j.Dump(), text) << "read and dumped again gives the same bytes";

    Json built = Json::MakeObject();
    built.Set("money", 1000);
    built.Set("arr", Json::MakeArray());
    built.Set("money", 5);  // keeps its place
    EXPECT_EQ(built.Dump(), R"({"money":5,"arr":[]})");
}

TEST(JsonTest, TellsIntegersFromFractions) {
    Json j;
    ASSERT_TRUE(Json::Parse(R"([1,1.0,-7,18446744073709551615,"1"])", j));
    EXPECT_TRUE(j.at(0).isInt());
    EXPECT_FALSE(j.at(1).isInt());
    EXPECT_TRUE(j.at(1).isNumber());
    EXPECT_EQ(j.at(2).AsInt(), -7);
    // The value is 2^64 - 1, above the signed maximum of 2^63 - 1.
    EXPECT_FALSE(j.at(3).isInt()) << "beyond a 64-bit signed int it is not an int";
    EXPECT_FALSE(j.at(4).isInt());
    EXPECT_EQ(j.at(4).AsInt(99), 99);
    EXPECT_TRUE(j.at(17).isNull()) << "out of range reads as null";
}

TEST(JsonTest, RefusesBadTextWithoutThrowing) {
    const std::string deep(100000, '[');
    // Covers empty and cut-off text, trailing data, a trailing comma and bad UTF-8. In the last
    // entry 0xC3 announces a continuation byte, but 0x28 isn't one.
    const char* bad[] = {"",           "{",        "{\"money\":", "not json",
                         "{\"a\":1}}", "\xff\xfe", "[1,]",        "{\"s\":\"\xc3\x28\"}"};
    for (const char* t : bad) {
        // Starting from 7 makes an accidental reset to null visible.
        Json j = 7;
        std::string why;
        EXPECT_FALSE(Json::Parse(t, j, &why)) << t;
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(j, Json(7)) << "the output is untouched on failure";
    }
    Json j;
    EXPECT_FALSE(Json::Parse(deep, j)) << "deep nesting is refused, not a stack overflow";
    // Exactly kMaxDepth open arrays must still parse, so the limit is inclusive.
    std::string ok(Json::kMaxDepth, '[');
    ok += std::string(Json::kMaxDepth, ']');
    EXPECT_TRUE(Json::Parse(ok, j));
}

TEST(JsonTest, DumpsInvalidUtf8WithoutThrowing) {
    Json j = Json::MakeObject();
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xff escape.
    j.Set("name", std::string("a\xff"
                              "b"));
    std::string out;
    EXPECT_NO_THROW(out = j.Dump());
    EXPECT_EQ(out.substr(0, 10), "{\"name\":\"a");
}

}  // namespace
