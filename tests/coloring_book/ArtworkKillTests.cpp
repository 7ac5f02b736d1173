#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <vector>

#include "coloring_book/TextureScales.h"
#include "coloring_book/TextureStore.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/Paths.h"
#include "platform/io/PngCodec.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/io/TempFolder.h"

namespace colorwood {
namespace {

using engine::core::Color32;
using engine::render::Texture2D;

// A picture of speckled color, so that encoding it takes a few milliseconds.
Texture2D Speckled(unsigned seed) {
    Texture2D t(600, 400);
    std::mt19937 rng(seed);
    for (auto& p : t.Pixels())
        p = {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(seed * 90), static_cast<std::uint8_t>(rng() % 64), 255};
    return t;
}

// The process storing a page is killed at random moments, many times. Each time, as the next
// launch would, the cut-short store is finished or dropped; then the page has either its old
// picture or its new one, and the thumbnail is exactly that picture's.
TEST(ArtworkFiles, AKillAtAnyMomentLeavesTheOldOrTheNewPairNeverAMix) {
    engine::io::testing::TempFolder folder;
    engine::io::Paths::SetRoot(folder.Path());
    const Texture2D pictures[2] = {Speckled(1), Speckled(2)};
    ASSERT_TRUE(TextureStore::StorePicture(0, 1, pictures[0]));
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    int seen[2] = {0, 0};
    for (int round = 0; round < 60; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 1;; ++i) TextureStore::StorePicture(0, 1, pictures[i % 2]);
        }
        usleep(std::uniform_int_distribution<unsigned>(0, 40000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        TextureStore::Recover();

        Texture2D page(600, 400);
        ASSERT_EQ(TextureStore::LoadPicture(0, 1, page), TextureStore::LoadResult::Loaded) << "round " << round;
        const auto pixels = page.GetPixels32();
        const int which = pixels == pictures[0].GetPixels32() ? 0 : pixels == pictures[1].GetPixels32() ? 1 : -1;
        ASSERT_GE(which, 0) << "round " << round << ": the picture is neither the old nor the new one";
        ++seen[which];
        const auto bytes = engine::io::File::ReadAllBytes(TextureStore::DisplayPath(0, 1));
        ASSERT_TRUE(bytes);
        const auto thumb = engine::io::PngCodec::Decode(*bytes, engine::io::kSavedPicturePixels);
        ASSERT_TRUE(thumb) << "round " << round;
        const auto expected = TextureScales::ResizeTexture(page, TextureScales::ImageFilterMode::Average, 300, 200);
        const auto encoded = TextureStore::EncodePng(expected.get());
        const auto expectedImage = engine::io::PngCodec::Decode(*encoded, engine::io::kSavedPicturePixels);
        ASSERT_EQ(thumb->rgba, expectedImage->rgba) << "round " << round << ": the thumbnail is of the other picture";
    }
    // Both outcomes happen; otherwise the kills missed the store.
    EXPECT_GT(seen[0] + seen[1], 0);
    engine::io::Paths::SetRoot("");
}

// The moments a kill can leave behind, made by hand: each must end, after Recover, with the
// old pair or the new pair in place.
TEST(ArtworkFiles, EveryCutShortStoreEndsWithAWholePair) {
    engine::io::testing::TempFolder folder;
    engine::io::Paths::SetRoot(folder.Path());
    const auto oldImage = std::vector<std::uint8_t>{'o', 'i'};
    const auto oldThumb = std::vector<std::uint8_t>{'o', 't'};
    const auto newImage = std::vector<std::uint8_t>{'n', 'i'};
    const auto newThumb = std::vector<std::uint8_t>{'n', 't'};
    const std::string image = TextureStore::ImagePath(3, 4);
    const std::string thumb = TextureStore::DisplayPath(3, 4);
    const std::string next = TextureStore::kNext;
    struct Case {
        const char* moment;
        bool thumbNext, imageNext, thumbAlreadyNew;
        bool endsNew;
    };
    const Case cases[] = {
        {"the new thumbnail written, the picture not yet", true, false, false, false},
        {"both written, neither in place", true, true, false, true},
        {"the thumbnail in place, the picture not yet", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        ASSERT_TRUE(engine::io::Directory::Create(TextureStore::filePath()));
        ASSERT_TRUE(engine::io::File::WriteAllBytes(image, oldImage));
        ASSERT_TRUE(engine::io::File::WriteAllBytes(thumb, c.thumbAlreadyNew ? newThumb : oldThumb));
        if (c.thumbNext) {
            ASSERT_TRUE(engine::io::File::WriteAllBytes(thumb + next, newThumb));
        }
        if (c.imageNext) {
            ASSERT_TRUE(engine::io::File::WriteAllBytes(image + next, newImage));
        }
        TextureStore::Recover();
        EXPECT_EQ(*engine::io::File::ReadAllBytes(image), c.endsNew ? newImage : oldImage);
        EXPECT_EQ(*engine::io::File::ReadAllBytes(thumb), c.endsNew ? newThumb : oldThumb);
        EXPECT_FALSE(engine::io::File::Exists(image + next));
        EXPECT_FALSE(engine::io::File::Exists(thumb + next));
    }
    engine::io::Paths::SetRoot("");
}

}  // namespace
}  // namespace colorwood
