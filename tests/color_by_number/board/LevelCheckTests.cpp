/*
 * Checks that a level is judged by one string, empty when it is accepted and otherwise a sentence
 * naming the trouble. A small good level is the common base: it must pass as it stands, and each
 * table entry then damages a fresh copy and looks for its own fragment in the answer. That way a
 * refusal for an unrelated reason fails the test too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "color_by_number/board/LevelCheck.h"
#include "tests/color_by_number/board/BoardFixtures.h"

namespace colorwood::bynumber {
namespace {

using testing::BoxShape;
using testing::Level;

// Two numbers, 0 then 1, and an unnumbered frame: a level the board accepts.
ShapesData GoodLevel() {
    // Color indices run 0, -1, 1, 0: the unnumbered frame does not count towards the order, and a
    // number may come back once introduced. The cases below rely on shape 2 having four vertices
    // and shape 0 six triangle indices.
    return Level(100, 80, 2, {BoxShape(0, 0, 0, 0, 40, 40), BoxShape(1, -1, 40, 0, 10, 10),
                              BoxShape(2, 1, 50, 0, 40, 40), BoxShape(3, 0, 0, 40, 40, 40)});
}

TEST(LevelCheck, AcceptsAWellFormedLevel) { EXPECT_EQ(LevelCheck::Problem(GoodLevel()), ""); }

struct HostileCase {
    const char* name;
    std::function<void(ShapesData&)> spoil;
    // A fragment of the expected sentence. It must not be empty, because an empty fragment is
    // found in any string, even in the empty answer for an accepted level.
    const char* says;
};

TEST(LevelCheck, RefusesEachKindOfHostileLevelWithOneSentence) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const HostileCase cases[] = {
        {"width 0", [](ShapesData& l) { l.imageWidth = 0; }, "picture size 0 x 80"},
        {"negative height", [](ShapesData& l) { l.imageHeight = -5; }, "picture size 100 x -5"},
        {"huge width", [](ShapesData& l) { l.imageWidth = 1 << 30; }, "is not usable"},
        {"index past the vertices", [](ShapesData& l) { l.shapes[2].triangles[4] = 4; },
         "shape 2 has triangle index 4 past its 4 vertices"},
        {"index count not a multiple of 3", [](ShapesData& l) { l.shapes[0].triangles.pop_back(); },
         "shape 0 has 5 triangle indices"},
        {"NaN vertex", [nan](ShapesData& l) { l.shapes[3].vertices[1].y = nan; },
         "shape 3 has a vertex that is not a usable position"},
        {"infinite vertex", [inf](ShapesData& l) { l.shapes[0].vertices[0].x = -inf; },
         "shape 0 has a vertex"},
        {"vertex far out", [](ShapesData& l) { l.shapes[1].vertices[0].x = 3e7f; }, "shape 1"},
        {"color index past the palette", [](ShapesData& l) { l.shapes[2].colorIndex = 2; },
         "shape 2 has color index 2 past the palette of 2"},
        {"color index at INT_MAX",
         [](ShapesData& l) { l.shapes[3].colorIndex = std::numeric_limits<std::int32_t>::max(); },
         "past the palette"},
        {"a gap in the color indices",
         [](ShapesData& l) {
             // A third color puts index 2 inside the palette, so the palette check cannot answer
             // first and the skipped 1 is what gets reported.
             l.colors.resize(3);
             l.shapes[2].colorIndex = 2;
         },
         "shape 2 introduces color index 2 where 1 was due"},
        {"color indices out of order",
         [](ShapesData& l) {
             // Both values fit the palette of two; the refusal comes purely from 1 appearing
             // before 0.
             l.shapes[0].colorIndex = 1;
             l.shapes[2].colorIndex = 0;
         },
         "shape 0 introduces color index 1 where 0 was due"},
        {"no numbered shape",
         [](ShapesData& l) {
             for (Shape& s : l.shapes) s.colorIndex = -1;
         },
         "no numbered shape"},
        {"no shapes at all", [](ShapesData& l) { l.shapes.clear(); }, "no numbered shape"},
    };
    for (const HostileCase& c : cases) {
        // Built anew for each case, so the damage done by one does not reach the next.
        ShapesData level = GoodLevel();
        c.spoil(level);
        const std::string problem = LevelCheck::Problem(level);
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.name << ": " << problem;
    }
}

}  // namespace
}  // namespace colorwood::bynumber
