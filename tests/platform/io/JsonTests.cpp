/*
 * Checks the JSON wrapper around nlohmann::json: strict parsing with a message on failure, a
 * nesting limit, two output styles, and typed member lookups that return nothing when the member
 * is absent or of another kind. Input is written inline, and each refusal is recognized by a piece
 * of its message.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/io/Json.h"

namespace engine::io {
namespace {

TEST(Json, ParsesDocuments) {
    std::string error;
    auto value = Json::Parse(R"({"Items": [3, 1, 2], "name": "Fruit", "ratio": 0.5})", &error);
    ASSERT_TRUE(value.has_value()) << error;
    EXPECT_EQ((*value)["Items"], nlohmann::json({3, 1, 2}));
    EXPECT_EQ((*value)["name"], "Fruit");
    EXPECT_TRUE(Json::Parse("  [ ]\n").has_value()) << "whitespace is not significant";
    // A bare scalar is a complete document; no object or array is needed around it.
    EXPECT_EQ(Json::Parse("7"), nlohmann::json(7));
}

TEST(Json, RefusesBadTextWithAMessage) {
    // The last two give an explicit length so the zero byte stays in the string: 7 characters plus
    // the zero make 8, and 4 more make 12. A zero byte must count as bad text, not as the end of
    // input.
    const std::string cases[] = {
        "",
        "{",
        "[1,]",
        "tru",
        R"({"a": 1} trailing)",
        R"({"a" 1})",
        "\"\xFF\xFE\"",  // not UTF-8
        "{\"a\": \"unterminated",
        "// comment\n{}",
        std::string("{\"a\":1}\0", 8),
        std::string("{\"a\":1}\0{\"b\"", 12),
    };
    for (const std::string& text : cases) {
        std::string error;
        EXPECT_FALSE(Json::Parse(text, &error).has_value()) << "accepted: " << text;
        EXPECT_NE(error.find("parse error"), std::string::npos) << text << " gave: " << error;
    }
}

TEST(Json, LimitsNestingDepth) {
    auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    EXPECT_TRUE(Json::Parse(nested(Json::kMaxDepth)).has_value());
    // One level past the limit fixes the boundary; a million levels must end in the same message.
    for (int depth : {Json::kMaxDepth + 1, 1000000}) {
        std::string error;
        EXPECT_FALSE(Json::Parse(nested(depth), &error).has_value()) << depth;
        EXPECT_NE(error.find("nested deeper than 256"), std::string::npos) << error;
    }
    std::string objects;
    // The loop includes kMaxDepth, so it opens 257 objects, closed by as many braces below. The
    // text is well formed and only its depth can be refused, which shows that objects count like
    // arrays.
    for (int i = 0; i <= Json::kMaxDepth; ++i) {
        objects += "{\"a\":";
    }
    objects += "1" + std::string(Json::kMaxDepth + 1, '}');
    EXPECT_FALSE(Json::Parse(objects).has_value());
}

TEST(Json, DumpsCompactOrPrettyAndNeverThrowsOnBadText) {
    nlohmann::json value = {{"Items", {1, 2}}};
    EXPECT_EQ(Json::Dump(value), R"({"Items":[1,2]})");
    EXPECT_EQ(Json::Dump(value, JsonStyle::Pretty),
              "{\n    \"Items\": [\n        1,\n        2\n    ]\n}");
    EXPECT_EQ(Json::Parse(Json::Dump(value, JsonStyle::Pretty)), value);

    // 0xFF never occurs in UTF-8, and nlohmann's default dump throws on it. Here it must become
    // U+FFFD, the bytes EF BF BD.
    nlohmann::json broken = std::string("ok\xFFok");
    EXPECT_EQ(Json::Dump(broken), "\"ok\xEF\xBF\xBDok\"");
}

TEST(Json, TypedMembersFallBackToNothing) {
    auto object = Json::Parse(R"({"int": -4, "big": 18446744073709551615, "float": 2.5,
                                  "text": "hi", "list": [1]})");
    ASSERT_TRUE(object.has_value());
    EXPECT_EQ(Json::GetInteger(*object, "int"), -4);
    // 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit integer, and must not wrap to -1.
    EXPECT_EQ(Json::GetInteger(*object, "big"), std::nullopt) << "out of range";
    EXPECT_EQ(Json::GetInteger(*object, "float"), std::nullopt);
    EXPECT_EQ(Json::GetInteger(*object, "text"), std::nullopt);
    EXPECT_EQ(Json::GetInteger(*object, "missing"), std::nullopt);
    EXPECT_EQ(Json::GetNumber(*object, "float"), 2.5);
    // Conversion goes one way: an integer is readable as a number, but 2.5 is not cut to an
    // integer.
    EXPECT_EQ(Json::GetNumber(*object, "int"), -4.0);
    EXPECT_EQ(Json::GetNumber(*object, "list"), std::nullopt);
    EXPECT_EQ(Json::GetString(*object, "text"), "hi");
    EXPECT_EQ(Json::GetString(*object, "int"), std::nullopt);
    EXPECT_EQ(Json::GetString(nlohmann::json::array(), "text"), std::nullopt) << "not an object";
}

}  // namespace
}  // namespace engine::io
