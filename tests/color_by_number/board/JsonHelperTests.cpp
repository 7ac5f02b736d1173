/*
 * Pins the text form of a list of 32-bit ids, and that reading it back gives either the complete
 * list or nothing, so one bad element rejects the whole text.
 */
#include <gtest/gtest.h>

#include <string>

#include "color_by_number/board/JsonHelper.h"

namespace colorwood::bynumber {
namespace {

TEST(JsonHelper, WritesTheItemsObjectAndReadsItBackInOrder) {
    const std::vector<std::int32_t> ids{7, 0, 12, 3};
    EXPECT_EQ(JsonHelper::ToJson(ids), R"({"Items":[7,0,12,3]})");
    const std::string pretty = JsonHelper::ToJson(ids, true);
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    EXPECT_EQ(JsonHelper::FromJson(pretty), ids);
    // An empty array is a valid list without ids, distinct from the nullopt given for unreadable
    // text.
    EXPECT_EQ(JsonHelper::FromJson(" { \"Items\" : [ ] } "), std::vector<std::int32_t>{});
}

TEST(JsonHelper, CorruptProgressReadsAsNoneAndNeverThrows) {
    // Besides broken syntax, a key in the wrong case, non-integers and values outside 32 bits are
    // refused: 4294967296 is 2^32, which plain narrowing would turn into 0.
    for (const char* text : {"", "{", "null", "[1,2]", R"({"Items":3})", R"({"items":[1]})",
                             R"({"Items":[1,"2"]})", R"({"Items":[1.5]})",
                             R"({"Items":[4294967296]})", R"({"Items":[-2147483649]})",
                             R"({"Items":[18446744073709551615]})", "{\"Items\":[1,2"}) {
        EXPECT_EQ(JsonHelper::FromJson(text), std::nullopt) << text;
    }
    EXPECT_EQ(JsonHelper::FromJson(R"({"Items":[2147483647,-2147483648]})"),
              (std::vector<std::int32_t>{2147483647, -2147483647 - 1}));
}

}  // namespace
}  // namespace colorwood::bynumber
