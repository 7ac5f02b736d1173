/*
 * Pins down how a base address and path segments become one request address. Segments are
 * percent-encoded one at a time and then joined with slashes, and Join gives an empty optional
 * when a segment or the base cannot be used.
 */
#include <gtest/gtest.h>

#include "platform/io/web/UrlPath.h"

namespace engine::io {
namespace {

TEST(UrlPathTest, EverySegmentIsEscapedOnItsOwn) {
    struct Case {
        const char* segment;
        const char* escaped;
    };
    // Escaping works on bytes: the two UTF-8 bytes C3 A9 become %C3%A9, while the marks - . _ ~
    // stay as they are.
    const Case cases[] = {
        {"Cross Promo", "Cross%20Promo"},
        {"7.png", "7.png"},
        {"a/b", "a%2Fb"},
        {"3?x#y", "3%3Fx%23y"},
        {"100%", "100%25"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"-._~", "-._~"},
        {"a&b=c:d", "a%26b%3Dc%3Ad"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlPath::EscapeSegment(c.segment), c.escaped) << c.segment;
}

TEST(UrlPathTest, JoinKeepsEveryRequestInsideTheBase) {
    EXPECT_EQ(UrlPath::Join("https://host:8443/root/", {"Content", "Cross Promo", "7.png"}),
              "https://host:8443/root/Content/Cross%20Promo/7.png");
    EXPECT_EQ(UrlPath::Join("https://host", {"version.txt"}), "https://host/version.txt");
    // A segment that would climb out or add a query, a fragment or a folder cannot.
    EXPECT_EQ(UrlPath::Join("https://host", {"..%2F", "x"}), "https://host/..%252F/x");
    EXPECT_EQ(UrlPath::Join("https://host", {"../3.png"}), "https://host/..%2F3.png");
    // Escaping leaves dots alone, so Join has to refuse dot segments outright.
    for (const char* bad : {"..", ".", ""}) {
        EXPECT_FALSE(UrlPath::Join("https://host", {"Content", bad}).has_value()) << bad;
    }
    for (const char* base : {"", "host", "://host", "https://", "https:///x", "https://h?q=1",
                             "https://h#f", "1http://h"}) {
        EXPECT_FALSE(UrlPath::Join(base, {"x"}).has_value()) << base;
    }
}

}  // namespace
}  // namespace engine::io
