/*
 * Saves textures and image files into albums under a temporary Pictures folder, then checks both
 * the callback's answer and the files on disk. The fixture points PhotoGallery at that folder, and
 * Save() turns the callback into a SaveResult that a test can inspect. Failures take two routes:
 * trouble with the disk or the source file arrives through the callback as false, while a texture
 * that cannot be encoded raises GalleryError and the callback is not called.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/io/File.h"
#include "platform/io/PngCodec.h"
#include "platform/plugins/PhotoGallery.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/plugins/PluginTestSupport.h"

namespace engine::plugins {
namespace {

using testing::TempFolder;

// The call count separates "reported a failure" from "never called", which success alone could
// not, and it also exposes a callback that runs twice.
struct SaveResult {
    int calls = 0;
    bool success = false;
    std::string path;
};

class PhotoGalleryTest : public testing::PluginTest {
protected:
    void SetUp() override {
        // The base must go first: its ResetAll() sets the Pictures folder itself and would undo
        // the next line.
        PluginTest::SetUp();
        PhotoGallery::SetPicturesFolder(pictures);
    }

    // A 3 x 2 texture whose every pixel differs: red is x, green is y.
    static render::Texture2D SmallPicture() {
        render::Texture2D texture(3, 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                // The pixel at (2, 1), for example, is {12, 101, 7, 255}, so a swapped axis or a
                // flipped row shows up in the values.
                texture.SetPixel32(x, y,
                                   {static_cast<std::uint8_t>(10 + x),
                                    static_cast<std::uint8_t>(100 + y), 7, 255});
            }
        }
        return texture;
    }

    // The callback writes into a local variable by reference, so this helper depends on
    // PhotoGallery calling back before SaveImageToGallery() returns.
    SaveResult Save(const render::Texture2D& texture, const std::string& album,
                    const std::string& name) {
        SaveResult result;
        PhotoGallery::SaveImageToGallery(texture, album, name,
                                         [&result](bool success, const std::string& path) {
                                             ++result.calls;
                                             result.success = success;
                                             result.path = path;
                                         });
        return result;
    }

    // Must stay declared before pictures, whose initializer uses it; members are initialized in
    // order of declaration.
    TempFolder folder;
    std::string pictures = folder / "Pictures";
};

TEST_F(PhotoGalleryTest, SavesAPngTopRowFirstIntoTheAlbum) {
    SaveResult result = Save(SmallPicture(), "My Art", "My Art 030709040825");
    EXPECT_EQ(result.calls, 1);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.path, pictures + "/My Art/My Art 030709040825.png");

    std::optional<std::vector<std::uint8_t>> bytes = io::File::ReadAllBytes(result.path);
    ASSERT_TRUE(bytes.has_value());
    std::optional<io::Image> image = io::PngCodec::Decode(*bytes, io::kSavedPicturePixels);
    ASSERT_TRUE(image.has_value());
    // The size checks stop the test on a mismatch, because the loop below indexes the pixel data
    // by these dimensions.
    ASSERT_EQ(image->width, 3);
    ASSERT_EQ(image->height, 2);
    for (int row = 0; row < 2; ++row) {
        int textureY = 1 - row;  // the file's first row is the texture's top row
        for (int x = 0; x < 3; ++x) {
            // Four bytes per pixel with rows packed together: x = 2 in row 1 starts at 4 * (2 + 1
            // * 3) = 20, and should hold red 12 and green 100.
            const std::uint8_t* p = &image->rgba[4 * (x + row * 3)];
            EXPECT_EQ(p[0], 10 + x) << x << "," << row;
            EXPECT_EQ(p[1], 100 + textureY) << x << "," << row;
            EXPECT_EQ(p[2], 7);
            EXPECT_EQ(p[3], 255);
        }
    }
}

TEST_F(PhotoGalleryTest, NeverOverwritesAnExistingPicture) {
    ASSERT_TRUE(io::Directory::Create(pictures + "/My Art"));
    ASSERT_TRUE(io::File::WriteAllText(pictures + "/My Art/Pic.png", "the child's older picture"));
    // Leaves a gap at (2). The first save fills it, the second has to step over (3) and gets (4),
    // and the third gets (5). "Pic" and "Pic.png" compete for the same name.
    ASSERT_TRUE(io::File::WriteAllText(pictures + "/My Art/Pic (3).png", "another one"));

    EXPECT_EQ(Save(SmallPicture(), "My Art", "Pic").path, pictures + "/My Art/Pic (2).png");
    EXPECT_EQ(Save(SmallPicture(), "My Art", "Pic.png").path, pictures + "/My Art/Pic (4).png");
    EXPECT_EQ(Save(SmallPicture(), "My Art", "Pic").path, pictures + "/My Art/Pic (5).png");
    EXPECT_EQ(io::File::ReadAllText(pictures + "/My Art/Pic.png").value_or(""),
              "the child's older picture");
    EXPECT_EQ(io::File::ReadAllText(pictures + "/My Art/Pic (3).png").value_or(""), "another one");
    // Nothing but the pictures is left behind (no claimed-but-empty names, no temporaries).
    EXPECT_EQ(io::Directory::ListFiles(pictures + "/My Art")->size(), 5u);
}

TEST_F(PhotoGalleryTest, DanglingLinkInTheWayIsNotFollowed) {
    ASSERT_TRUE(io::Directory::Create(pictures + "/My Art"));
    const std::string outside = folder / "outside.png";
    // The link's target does not exist, so a check that follows links would call the name free,
    // and an ordinary create would then write the picture outside the album. The name has to count
    // as taken.
    ASSERT_EQ(symlink(outside.c_str(), (pictures + "/My Art/Pic.png").c_str()), 0);
    EXPECT_EQ(Save(SmallPicture(), "My Art", "Pic").path, pictures + "/My Art/Pic (2).png");
    EXPECT_FALSE(io::File::Exists(outside));
}

struct NameCase {
    std::string album;
    std::string fileName;
    std::string expected;  // relative to the Pictures folder
    friend void PrintTo(const NameCase& c, std::ostream* os) {
        *os << "album \"" << c.album << "\", file \"" << c.fileName << "\"";
    }
};

// Runs each awkward album and file name through a real save, so the cleaned name is checked
// together with the place where the file lands.
class HostileNames : public PhotoGalleryTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(HostileNames, NameStaysInsideThePicturesFolder) {
    const NameCase& c = GetParam();
    SaveResult result = Save(SmallPicture(), c.album, c.fileName);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.path, pictures + "/" + c.expected);
    EXPECT_TRUE(io::File::Exists(pictures + "/" + c.expected));
    // realpath() resolves links and ".." parts, so the comparison is between true locations and
    // not just spellings. Given a null buffer it allocates the result, which is why both strings
    // are freed below.
    char* real = realpath(result.path.c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    char* realPictures = realpath(pictures.c_str(), nullptr);
    ASSERT_NE(realPictures, nullptr);
    // rfind() from position 0 is a "starts with" test. The added slash keeps a sibling such as
    // "Pictures2" from matching.
    EXPECT_EQ(std::string(real).rfind(std::string(realPictures) + "/", 0), 0u) << real;
    free(real);
    free(realPictures);
}

// Slashes and backslashes become "_", control characters vanish, runs of dots shrink to one, and
// dots and spaces at the ends are trimmed. So "../../etc" goes through ".._.._etc" and "._._etc"
// to "_._etc". A name with nothing left falls back to "Colorwood" for the album or "Picture" for
// the file. The cut to 200 bytes applies before ".png" is added, and accented UTF-8 letters pass
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileNames,
    ::testing::Values(NameCase{"../../etc", "passwd", "_._etc/passwd.png"},
                      NameCase{"..", "..", "Colorwood/Picture.png"},
                      NameCase{"My Art", "../../../.bashrc", "My Art/_._._.bashrc.png"},
                      NameCase{"a/b", "c\\d", "a_b/c_d.png"},
                      NameCase{"/", "/etc/passwd", "_/_etc_passwd.png"},
                      NameCase{"Tab\tAlbum\n", "bell\x07name\x7f", "TabAlbum/bellname.png"},
                      NameCase{"  .hidden. ", " . ", "hidden/Picture.png"},
                      NameCase{"", "", "Colorwood/Picture.png"},
                      NameCase{"My Art", "Photo.PNG", "My Art/Photo.PNG"},
                      NameCase{"Album", "x...y", "Album/x.y.png"},
                      NameCase{"Mes dessins \xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9",
                               "Mes dessins \xc3\xa9t\xc3\xa9/\xc3\xa9t\xc3\xa9.png"},
                      NameCase{"Album", std::string(300, 'a'),
                               "Album/" + std::string(200, 'a') + ".png"}));

TEST_F(PhotoGalleryTest, UnwritableGalleryIsReportedThroughTheCallback) {
    // A file where the Pictures folder should be: no album can be made, even for root.
    ASSERT_TRUE(io::File::WriteAllText(pictures, "not a folder"));
    core::LogCapture log;
    SaveResult result = Save(SmallPicture(), "My Art", "Pic");
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.path, "");
    // The log quotes the album and file name as the caller gave them, before any extension is
    // added.
    EXPECT_TRUE(log.Contains("PhotoGallery: cannot save \"Pic\" into the album \"My Art\""));
}

TEST_F(PhotoGalleryTest, ReadOnlyAlbumIsReportedThroughTheCallback) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_TRUE(io::Directory::Create(pictures + "/My Art"));
    // Mode 0555 lets the album be listed and entered, but no file can be created in it.
    ASSERT_EQ(chmod((pictures + "/My Art").c_str(), 0555), 0);
    SaveResult result = Save(SmallPicture(), "My Art", "Pic");
    // Write permission is restored right after the save, so that anything left in the album can be
    // deleted along with the temporary folder.
    chmod((pictures + "/My Art").c_str(), 0755);
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.success);
}

TEST_F(PhotoGalleryTest, PictureThatCannotBeEncodedRaisesAndSkipsTheCallback) {
    render::Texture2D unreadable = SmallPicture();
    // After Apply(true) the texture's pixels are no longer available for reading, so there is
    // nothing to encode.
    unreadable.Apply(true);
    EXPECT_THROW(Save(unreadable, "My Art", "Pic"), GalleryError);

    core::LogCapture quiet;  // the empty texture's own complaint
    render::Texture2D empty(0, 0);
    EXPECT_THROW(Save(empty, "My Art", "Pic"), GalleryError);

    // A call that throws returns no SaveResult, so the callback is counted in a variable that
    // outlives the exception.
    int calls = 0;
    EXPECT_THROW(
        PhotoGallery::SaveImageToGallery(std::shared_ptr<const render::Texture2D>(), "My Art",
                                         "Pic", [&calls](bool, const std::string&) { ++calls; }),
        GalleryError);
    EXPECT_EQ(calls, 0);
    // The album was not created either, so the failure must come before the disk is touched.
    EXPECT_FALSE(io::Directory::Exists(pictures + "/My Art"));

    // The caller's retry with a plain copy goes through.
    auto copy = std::make_shared<render::Texture2D>(3, 2);
    // A new texture of the same 3 x 2 size takes the six pixels; the earlier failures must not
    // affect this save.
    copy->SetPixels32(SmallPicture().GetPixels32());
    SaveResult retried;
    PhotoGallery::SaveImageToGallery(std::shared_ptr<const render::Texture2D>(copy), "My Art",
                                     "Pic", [&retried](bool success, const std::string& path) {
                                         ++retried.calls;
                                         retried.success = success;
                                         retried.path = path;
                                     });
    EXPECT_TRUE(retried.success);
    EXPECT_EQ(retried.path, pictures + "/My Art/Pic.png");
}

TEST_F(PhotoGalleryTest, ImageFileIsCopiedWithTheExtensionOfItsKind) {
    const std::vector<std::uint8_t> png =
        *io::PngCodec::Encode(io::Image{.width = 1, .height = 1, .rgba = {1, 2, 3, 4}});
    // Only the start of a JPEG, with no picture data behind it. It can be saved because the file
    // is copied byte for byte and not decoded.
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'};
    ASSERT_TRUE(io::File::WriteAllBytes(folder / "glow.png", png));
    ASSERT_TRUE(io::File::WriteAllBytes(folder / "glow.jpg", jpeg));
    ASSERT_TRUE(io::File::WriteAllText(folder / "notes.txt", "hello"));

    // Sized up front because the callbacks keep references to its elements; growing the vector
    // later would leave them dangling.
    std::vector<SaveResult> results(4);
    // Builds a callback bound to one result slot, so that each of the four saves reports
    // separately.
    auto into = [](SaveResult& r) {
        return [&r](bool success, const std::string& path) {
            ++r.calls;
            r.success = success;
            r.path = path;
        };
    };
    PhotoGallery::SaveImageFileToGallery(folder / "glow.png", "My Creation", "My Art 1",
                                         into(results[0]));
    PhotoGallery::SaveImageFileToGallery(folder / "glow.jpg", "My Creation", "My Art 1",
                                         into(results[1]));
    // Started after the two good saves, so the count of 2 at the end covers only the text file and
    // the missing file.
    core::LogCapture log;
    PhotoGallery::SaveImageFileToGallery(folder / "notes.txt", "My Creation", "n",
                                         into(results[2]));
    PhotoGallery::SaveImageFileToGallery(folder / "missing.png", "My Creation", "m",
                                         into(results[3]));

    EXPECT_EQ(results[0].path, pictures + "/My Creation/My Art 1.png");
    EXPECT_EQ(io::File::ReadAllBytes(results[0].path).value_or(std::vector<std::uint8_t>{}), png);
    // Both saves ask for "My Art 1", but the extensions differ, so the names do not clash and no
    // "(2)" is added.
    EXPECT_EQ(results[1].path, pictures + "/My Creation/My Art 1.jpg");
    EXPECT_EQ(io::File::ReadAllBytes(results[1].path).value_or(std::vector<std::uint8_t>{}), jpeg);
    for (int i : {2, 3}) {
        EXPECT_EQ(results[i].calls, 1);
        EXPECT_FALSE(results[i].success);
    }
    EXPECT_TRUE(log.Contains("is neither a PNG nor a JPEG file"));
    EXPECT_EQ(log.Count("PhotoGallery: cannot save"), 2u);
}

TEST_F(PhotoGalleryTest, DefaultFolderComesFromTheUserDirectories) {
    ASSERT_TRUE(io::File::WriteAllText(folder / "user-dirs.dirs",
                                       "XDG_PICTURES_DIR=\"" + folder.Path() + "/Bilder\"\n"));
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv(), which may invalidate the pointer from getenv(). After that,
    // oldConfig is only compared with null, to tell an unset variable from an empty one.
    std::string saved = oldConfig != nullptr ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    PhotoGallery::SetPicturesFolder("");
    // Read while the variable still points at the temporary folder. The check waits until the
    // environment is restored, so other tests see the original value.
    std::string chosen = PhotoGallery::PicturesFolder();
    if (oldConfig != nullptr) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(chosen, folder / "Bilder");
    PhotoGallery::SetPicturesFolder(folder / "Mine/");
    // The trailing slash is dropped, which lets paths be built by adding "/" and an album name.
    EXPECT_EQ(PhotoGallery::PicturesFolder(), folder / "Mine");
}

}  // namespace
}  // namespace engine::plugins
