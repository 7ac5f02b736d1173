/*
 * Holds the whole recipe book to common rules: its names match the expected clip list, and each
 * rendered clip has a bounded length and loudness, quiet ends and samples unlike the others. The
 * tests loop over the book itself, so a new recipe is covered as soon as it is added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "tests/tools/SoundClipNames.h"
#include "tools/sounds/RecipeBook.h"

namespace tools::sounds {
namespace {

TEST(RecipeBook, HasExactlyOneRecipePerClipField) {
    std::vector<std::string> names;
    for (const Recipe& r : RecipeBook::All()) names.push_back(r.name);
    std::vector<std::string> expected = kSynthesisedClipNames;
    // Both lists are sorted because their order doesn't matter. Comparing vectors rather than sets
    // also catches a name that occurs twice.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(RecipeBook::Find("AskYourParent"), nullptr);
    ASSERT_NE(RecipeBook::Find("WinSound"), nullptr);
    EXPECT_EQ(RecipeBook::Find("WinSound")->name, "WinSound");
}

TEST(RecipeBook, EveryClipIsValidShortSoftAndClickFree) {
    for (const Recipe& recipe : RecipeBook::All()) {
        SCOPED_TRACE(recipe.name);
        std::string error;
        // An invalid recipe ends the test here, before it would be rendered.
        ASSERT_TRUE(Synth::Check(recipe, error)) << error;
        const PcmSound s = Synth::Render(recipe);
        const double seconds = double(s.samples.size()) / s.frequency;
        EXPECT_GE(seconds, 0.03);
        EXPECT_LE(seconds, 2.0);
        int peak = 0;
        for (std::int16_t v : s.samples) peak = std::max(peak, std::abs(int(v)));
        // Not clipped, not near full scale, and not silent.
        EXPECT_LE(peak, int(0.6 * 32767));
        // The loudest sample has to lie between 9830 and 19660.
        EXPECT_GE(peak, int(0.3 * 32767));
        EXPECT_LE(std::abs(s.samples.front()), 300);
        EXPECT_LE(std::abs(s.samples.back()), 300);
    }
}

TEST(RecipeBook, RenderingIsDeterministicAndEveryClipIsDifferent) {
    std::set<std::vector<std::int16_t>> distinct;
    for (const Recipe& recipe : RecipeBook::All()) {
        const PcmSound a = Synth::Render(recipe);
        const PcmSound b = Synth::Render(recipe);
        EXPECT_EQ(a.samples, b.samples) << recipe.name;
        // The set keeps one copy of identical sample vectors, so two clips that sound the same
        // make it smaller than the book.
        distinct.insert(a.samples);
    }
    EXPECT_EQ(distinct.size(), RecipeBook::All().size());
}

}  // namespace
}  // namespace tools::sounds
