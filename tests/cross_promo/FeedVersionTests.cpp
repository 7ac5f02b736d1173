/*
 * Checks which texts the feed's version parser takes as a number and which it refuses with
 * nullopt. A table covers form and length, and a second test repeats the decimal point cases under
 * another process locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>

#include "cross_promo/FeedVersion.h"

namespace colorwood {
namespace {

TEST(FeedVersionTest, OnlyPlainDecimalNumbersAreVersions) {
    struct Case {
        const char* text;
        std::optional<float> version;
    };
    // The length limits show in pairs: nine whole digits pass and ten do not, six decimals pass
    // and seven do not. White space may surround the number but not split it.
    const Case cases[] = {
        {"1.5", 1.5f},
        {" 2\n", 2.0f},
        {"\t3.25\r\n", 3.25f},
        {"0", 0.0f},
        {"007.10", 7.1f},
        {"123456789", 123456789.0f},
        {"1.123456", 1.123456f},
        {"1,5", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e400", std::nullopt},
        {"1e5", std::nullopt},
        {"-1", std::nullopt},
        {"+2", std::nullopt},
        {"1.", std::nullopt},
        {".5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1 5", std::nullopt},
        {"1234567890", std::nullopt},
        {"1.1234567", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<float> parsed = FeedVersion::Parse(c.text);
        EXPECT_EQ(parsed, c.version) << "'" << c.text << "'";
        if (parsed) {
            EXPECT_TRUE(std::isfinite(*parsed));
        }
    }
    // The text's own bytes count: a zero byte inside is not the end of it.
    EXPECT_EQ(FeedVersion::Parse(std::string_view("2\0", 2)), std::nullopt);
}

TEST(FeedVersionTest, TheDevicesLanguageDoesNotChangeTheNumber) {
    // A locale with "," as the decimal point, where one is installed.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // A copy is needed because a later setlocale call may overwrite the string it returned.
    std::string saved = previous ? previous : "C";
    bool switched = false;
    // C.UTF-8 comes last: it uses "." itself, so it only stands in where neither comma locale is
    // installed.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            switched = true;
            break;
        }
    }
    EXPECT_TRUE(switched);
    EXPECT_EQ(FeedVersion::Parse("1.5"), 1.5f);
    EXPECT_EQ(FeedVersion::Parse("1,5"), std::nullopt);
    // The locale belongs to the whole process and would otherwise leak into later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace colorwood
