/*
 * Pins down the naming rules for saved pictures and the way the Pictures folder is worked out.
 * Each test passes in plain strings and compares the returned string, with no fixture and nothing
 * to set up on disk. The folder lookup likewise receives the settings text, the environment value
 * and the home folder as arguments, so a table can cover every combination it needs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/plugins/GalleryNames.h"

namespace engine::plugins {
namespace {

TEST(GalleryNames, NumberedGoesBeforeTheLastExtension) {
    // Number 1 leaves the name alone, so the first suffix seen is "(2)". The split is at the last
    // dot: "a.b.jpg" with 10 gives "a.b (10).jpg".
    EXPECT_EQ(GalleryNames::Numbered("My Art 1.png", 1), "My Art 1.png");
    EXPECT_EQ(GalleryNames::Numbered("My Art 1.png", 2), "My Art 1 (2).png");
    EXPECT_EQ(GalleryNames::Numbered("a.b.jpg", 10), "a.b (10).jpg");
    EXPECT_EQ(GalleryNames::Numbered("noext", 3), "noext (3)");
}

TEST(GalleryNames, PictureFileAddsTheExtensionOnce) {
    EXPECT_EQ(GalleryNames::PictureFile("My Art 030709040825"), "My Art 030709040825.png");
    EXPECT_EQ(GalleryNames::PictureFile("pic.png"), "pic.png");
    // The extension is matched regardless of case and the caller's spelling is kept. A different
    // extension counts as part of the name, hence "pic.jpg.png" below.
    EXPECT_EQ(GalleryNames::PictureFile("pic.Png"), "pic.Png");
    EXPECT_EQ(GalleryNames::PictureFile("pic.jpg"), "pic.jpg.png");
    EXPECT_EQ(GalleryNames::PictureFile("glow", ".jpg"), "glow.jpg");
    // The leading dot is dropped, which leaves "png" as a bare name that still needs an extension.
    EXPECT_EQ(GalleryNames::PictureFile(".png"), "png.png");
    EXPECT_EQ(GalleryNames::PictureFile("\n\t"), "Picture.png");
}

TEST(GalleryNames, LongNameIsCutOnACharacterBoundary) {
    // 199 plain bytes, then a two-byte character that would straddle the limit.
    std::string name = std::string(199, 'b') + "\xc3\xa9" + "tail";
    std::string cleaned = GalleryNames::CleanComponent(name);
    // The whole character is dropped, not half of it: keeping it would take 199 + 2 = 201 bytes.
    // Nothing after the cut is kept either, so the result is one byte short of the limit.
    EXPECT_EQ(cleaned, std::string(199, 'b'));
    EXPECT_LE(cleaned.size(), GalleryNames::kMaxNameBytes);
}

struct FolderCase {
    const char* what;
    // An empty optional means there is no such file or variable, which is different from one that
    // has no useful content.
    std::optional<std::string> userDirs;
    std::optional<std::string> environment;
    std::string expected;
    friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.what; }
};

class PicturesFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(PicturesFolder, IsResolvedLikeTheUserDirectoryTools) {
    const FolderCase& c = GetParam();
    // These views point into the strings of the test parameter, which outlives the call.
    std::optional<std::string_view> text;
    if (c.userDirs) text = *c.userDirs;
    std::optional<std::string_view> environment;
    if (c.environment) environment = *c.environment;
    EXPECT_EQ(GalleryNames::PicturesFolderFrom(text, environment, "/home/kid"), c.expected)
        << c.what;
}

// The file wins over the environment, and the home folder's "Pictures" is the last resort. In the
// file the last matching line counts, "$HOME" is expanded only as a whole word, and a value that
// is not absolute is passed over. With home "/home/kid", "$HOME/Bilder" becomes
// "/home/kid/Bilder". Indentation, a "\r\n" ending and a missing final newline are all accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, PicturesFolder,
    ::testing::Values(
        FolderCase{"no file", std::nullopt, std::nullopt, "/home/kid/Pictures"},
        FolderCase{"home relative",
                   "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                   "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                   std::nullopt, "/home/kid/Bilder"},
        FolderCase{"absolute, trailing slash", "XDG_PICTURES_DIR=\"/media/photos/\"\n",
                   std::nullopt, "/media/photos"},
        FolderCase{"escaped characters", "  XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"",
                   std::nullopt, "/home/kid/My \"Pics\""},
        FolderCase{"later line wins",
                   "XDG_PICTURES_DIR=\"$HOME/One\"\nXDG_PICTURES_DIR=\"$HOME/Two\"\r\n",
                   std::nullopt, "/home/kid/Two"},
        FolderCase{"commented out", "#XDG_PICTURES_DIR=\"$HOME/Old\"\n", std::nullopt,
                   "/home/kid/Pictures"},
        FolderCase{"relative value ignored", "XDG_PICTURES_DIR=\"Pics\"\n", std::nullopt,
                   "/home/kid/Pictures"},
        FolderCase{"$HOMEX is not $HOME", "XDG_PICTURES_DIR=\"$HOMEX/p\"\n", std::nullopt,
                   "/home/kid/Pictures"},
        FolderCase{"environment when the file has none", "XDG_MUSIC_DIR=\"$HOME/Music\"\n",
                   "/srv/pictures", "/srv/pictures"},
        FolderCase{"file before environment", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                   "/srv/pictures", "/home/kid/Bilder"},
        FolderCase{"relative environment ignored", std::nullopt, "pictures",
                   "/home/kid/Pictures"}));

}  // namespace
}  // namespace engine::plugins
