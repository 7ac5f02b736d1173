#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "coloring_book/StampGroups.h"
#include "platform/core/Math.h"
#include "platform/render/Texture2D.h"

namespace colorwood {
namespace {

using engine::core::Color32;
using engine::render::Texture2D;
using Kind = StampGroups::Kind;

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kClear{0, 0, 0, 0};

// A 7 x 3 picture: 21 pixels in six groups of four, the last reaching past the picture, and
// groups that run from one row into the next.
constexpr int W = 7;
constexpr int H = 3;

std::shared_ptr<Texture2D> Filled(Color32 c) {
    auto t = std::make_shared<Texture2D>(W, H);
    t->Fill(c);
    t->Apply();
    return t;
}

// The kinds of all six groups, each row's worked out.
std::vector<Kind> Kinds(StampGroups& groups) {
    std::vector<Kind> kinds(6);
    for (int y = 0; y < H; ++y) {
        const Kind* row = groups.Row(y);
        // Row y holds pixels y * W .. y * W + W - 1: the groups they fall in.
        for (int g = y * W / 4; g <= (y * W + W - 1) / 4; ++g) kinds[static_cast<std::size_t>(g)] = row[g];
    }
    return kinds;
}

TEST(StampGroups, KindsOfEveryGroup) {
    // Pixel index i is at (i % W, i / W).
    auto set = [](Texture2D& t, int i, Color32 c) { t.SetPixel32(i % W, i / W, c); };
    const struct {
        const char* what;
        std::vector<std::pair<int, Color32>> mask;  // pixels set on a white mask
        std::vector<std::pair<int, Color32>> line;  // pixels set on white paper
        std::vector<Kind> kinds;
    } cases[] = {
        {"all region on white paper", {}, {}, {Kind::Clean, Kind::Clean, Kind::Clean, Kind::Clean, Kind::Clean, Kind::Mixed}},
        {"grey line art in the second group",
         {},
         {{5, {128, 128, 128, 255}}},
         {Kind::Clean, Kind::Ink, Kind::Clean, Kind::Clean, Kind::Clean, Kind::Mixed}},
        {"line art only in the picture's last group", {}, {{20, {0, 0, 0, 255}}}, {Kind::Clean, Kind::Clean, Kind::Clean, Kind::Clean, Kind::Clean, Kind::Mixed}},
        {"one pixel half in the region",
         {{9, {128, 128, 128, 128}}},
         {},
         {Kind::Clean, Kind::Clean, Kind::Mixed, Kind::Clean, Kind::Clean, Kind::Mixed}},
        {"a group out of the region across two rows",
         {{4, kClear}, {5, kClear}, {6, kClear}, {7, kClear}},
         {{6, {0, 0, 0, 255}}},
         {Kind::Clean, Kind::Outside, Kind::Clean, Kind::Clean, Kind::Clean, Kind::Mixed}},
        {"a mask pixel black but opaque is not clear",
         {{12, {0, 0, 0, 255}}, {13, kClear}, {14, kClear}, {15, kClear}},
         {},
         {Kind::Clean, Kind::Clean, Kind::Clean, Kind::Mixed, Kind::Clean, Kind::Mixed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto mask = Filled(kWhite);
        auto line = Filled(kWhite);
        for (const auto& [i, color] : c.mask) set(*mask, i, color);
        for (const auto& [i, color] : c.line) set(*line, i, color);
        mask->Apply();
        line->Apply();
        StampGroups groups;
        groups.Follow(mask, line, W, H);
        EXPECT_EQ(Kinds(groups), c.kinds);
    }
}

TEST(StampGroups, NoMaskIsRegionEverywhereAndNoLineArtWhitePaper) {
    auto line = Filled(kWhite);
    line->SetPixel32(1, 0, {10, 20, 30, 255});
    line->Apply();
    StampGroups groups;
    groups.Follow(nullptr, line, W, H);
    EXPECT_EQ(Kinds(groups), (std::vector<Kind>{Kind::Ink, Kind::Clean, Kind::Clean, Kind::Clean, Kind::Clean, Kind::Mixed}));
    groups.Follow(nullptr, nullptr, W, H);
    EXPECT_EQ(Kinds(groups), (std::vector<Kind>{Kind::Clean, Kind::Clean, Kind::Clean, Kind::Clean, Kind::Clean, Kind::Mixed}));
}

// The kinds are kept while the textures' published pixels stay, and worked out again when a
// texture is published anew, replaced by another, or the picture's size changes.
TEST(StampGroups, FollowsTheTexturesAndTheirVersions) {
    auto mask = Filled(kWhite);
    auto line = Filled(kWhite);
    StampGroups groups;
    groups.Follow(mask, line, W, H);
    EXPECT_EQ(groups.Row(0)[0], Kind::Clean);

    mask->Fill(kClear);  // not yet published
    groups.Follow(mask, line, W, H);
    EXPECT_EQ(groups.Row(0)[0], Kind::Clean) << "kept until the mask's pixels are published";
    mask->Apply();
    groups.Follow(mask, line, W, H);
    EXPECT_EQ(groups.Row(0)[0], Kind::Outside) << "the published mask";

    // Another mask, even one made where the last was (same size, same version), is followed.
    const auto version = mask->Version();
    mask.reset();
    auto other = std::make_shared<Texture2D>(W, H);
    other->Fill(kWhite);
    while (other->Version() < version) other->Apply();
    groups.Follow(other, line, W, H);
    EXPECT_EQ(groups.Row(0)[0], Kind::Clean) << "the other mask";

    line->SetPixel32(0, 0, {0, 0, 0, 255});
    line->Apply();
    groups.Follow(other, line, W, H);
    EXPECT_EQ(groups.Row(0)[0], Kind::Ink) << "the line art published anew";

    auto wide = std::make_shared<Texture2D>(W + 1, H);
    wide->Fill(kWhite);
    groups.Follow(wide, nullptr, W + 1, H);
    EXPECT_EQ(groups.Row(H - 1)[(H * (W + 1) - 1) / 4], Kind::Clean) << "a picture of 24 pixels ends on a whole group";
}

}  // namespace
}  // namespace colorwood
