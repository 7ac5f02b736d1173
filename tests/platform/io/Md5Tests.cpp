#include <gtest/gtest.h>

#include <string>

#include "platform/io/Md5.h"

namespace engine::io {
namespace {

TEST(Md5, GivesTheStandardDigestInUppercaseHex) {
    struct Case {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        // The icon cache name of "3.png", as printed by `printf %s 3.png | md5sum`.
        {"3.png", "10FB15C77258A991B0028080A64FB42D"},
        // The reference values published with the algorithm.
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {std::string(1000000, 'a'), "7707D6AE4E027C70EEA2A935C2296F21"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Md5::Hex(c.text), c.digest) << "text of " << c.text.size() << " bytes";
    }
}

TEST(Md5, HashesEveryByteIncludingZeros) {
    const std::uint8_t bytes[] = {'a', 0, 'b'};
    std::string asText(reinterpret_cast<const char*>(bytes), sizeof bytes);
    EXPECT_EQ(Md5::Hex(std::span<const std::uint8_t>(bytes)), Md5::Hex(asText));
    EXPECT_EQ(Md5::Hex(asText), "70350F6027BCE3713F6B76473084309B");
}

}  // namespace
}  // namespace engine::io
