#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "minigames/connect_fruit/CustomGridLayout2.h"
#include "minigames/connect_fruit/CustomGridLayoutGroup.h"
#include "minigames/connect_fruit/GlobalEvents.h"
#include "minigames/connect_fruit/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {
namespace {

using engine::core::GameObject;
using engine::core::Vector2;
using engine::ui::RectTransform;

// Property: for every length and many seeds, the shuffle is a permutation of its input in
// which no element keeps its position (from 2 elements on).
TEST(ShuffleList, MovesEveryElementAndKeepsThemAll) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        engine::core::Random::InitState(seed);
        for (int m = 2; m <= 13; ++m) {
            std::vector<int> ids;
            for (int i = 0; i < m; ++i) ids.push_back(100 + i * 7);
            const std::vector<int> out = LevelManager::ShuffleList(ids);
            ASSERT_EQ(out.size(), ids.size());
            for (int i = 0; i < m; ++i) {
                EXPECT_NE(out[i], ids[i]) << "seed " << seed << ", length " << m << ", at " << i;
            }
            EXPECT_TRUE(std::is_permutation(out.begin(), out.end(), ids.begin()));
        }
    }
    EXPECT_EQ(LevelManager::ShuffleList({5}), std::vector<int>{5});
    EXPECT_TRUE(LevelManager::ShuffleList({}).empty());
}

TEST(ShuffleList, TheSameSeedGivesTheSameRows) {
    engine::core::Random::InitState(11);
    const auto first = LevelManager::ShuffleList({0, 1, 2, 3, 4, 5, 6, 7});
    engine::core::Random::InitState(11);
    EXPECT_EQ(LevelManager::ShuffleList({0, 1, 2, 3, 4, 5, 6, 7}), first);
}

TEST(GlobalEvents, HandlersAddedAndRemovedByKeyEvenWhileRaising) {
    int a = 0;
    int b = 0;
    int keyA = 0;
    int keyB = 0;
    GlobalEvents::AddEndDragHandler(&keyA, [&] {
        ++a;
        GlobalEvents::RemoveEndDragHandler(&keyB);  // b must not run after this
    });
    GlobalEvents::AddEndDragHandler(&keyB, [&] { ++b; });
    GlobalEvents::TriggerEndDrag();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(GlobalEvents::HandlerCount(), 1);
    GlobalEvents::AddEndDragHandler(&keyA, [&] { a += 10; });  // replaces, not a second one
    GlobalEvents::TriggerEndDrag();
    EXPECT_EQ(a, 11);
    GlobalEvents::RemoveEndDragHandler(&keyA);
    EXPECT_EQ(GlobalEvents::HandlerCount(), 0);
    GlobalEvents::TriggerEndDrag();  // nothing to raise
    EXPECT_EQ(a, 11);
}

// Authored levels are checked when the scene is built: more rows than fruit pictures, no
// columns, or fewer levels than buttons each get one log line and a safe value.
TEST(LevelManager, AuthoredLevelsAreClampedToWhatTheSceneCanShow) {
    engine::core::LogCapture log;
    engine::core::Log::SetEcho(false);
    engine::core::Engine engine;
    LevelManager* manager = nullptr;
    {
        engine::core::ConstructionScope building;
        manager = GameObject::Create("Level")->AddComponent<LevelManager>();
        manager->Fruites.resize(3);
        manager->levelSettings = {{5, 0, 10}, {0, 2, 10}, {2, 1, 10}};
        manager->levelsButton.resize(4);
    }
    EXPECT_EQ(manager->levelSettings[0].imageCount, 3);
    EXPECT_EQ(manager->levelSettings[0].constraintCount, 1);
    EXPECT_EQ(manager->levelSettings[1].imageCount, 1);
    EXPECT_EQ(manager->levelSettings[2].imageCount, 2) << "a sound level is kept";
    EXPECT_TRUE(log.Contains("level 1 asks for 5 rows with 3 fruit pictures; it gets 3"));
    EXPECT_TRUE(log.Contains("level 1 has 0 columns; it gets 1"));
    EXPECT_TRUE(log.Contains("3 levels for 4 level buttons"));
    EXPECT_EQ(LevelManager::instance.Get(), manager);
}

// Counts the layout passes, to see the grid settle instead of laying out every frame.
class CountingGrid : public CustomGridLayoutGroup {
public:
    int passes = 0;

protected:
    void SetChildrenAlongAxis(int axis) override {
        if (axis == 1) ++passes;
        CustomGridLayoutGroup::SetChildrenAlongAxis(axis);
    }
};

struct GridFixture : ::testing::Test {
    GridFixture() { engine::core::Log::SetEcho(false); }
    CountingGrid* MakeGrid(Vector2 size, int columns, int children) {
        RectTransform* rect = RectTransform::Create("Grid");
        rect->SetSizeDelta(size);
        auto* grid = rect->gameObject()->AddComponent<CountingGrid>();
        grid->SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
        grid->SetConstraintCount(columns);
        grid->SetSpacing({10, 20});
        for (int i = 0; i < children; ++i) RectTransform::Create("Cell", rect->gameObject());
        return grid;
    }
    engine::core::Engine engine;
};

TEST_F(GridFixture, SquareCellsAsLargeAsTheRectangleAllows) {
    struct Case {
        Vector2 size;
        int columns;
        int children;
        float side;
    };
    const Case cases[] = {
        {{400, 1000}, 2, 8, 195},  // width bound: (400 - 10) / 2
        {{1000, 500}, 2, 8, 110},  // height bound: (500 - 3 x 20) / 4
        {{300, 300}, 1, 1, 300},
    };
    for (const Case& c : cases) {
        CountingGrid* grid = MakeGrid(c.size, c.columns, c.children);
        grid->RunLayout(true);
        EXPECT_EQ(grid->cellSize(), (Vector2{c.side, c.side})) << c.size.x << "x" << c.size.y;
    }
}

TEST_F(GridFixture, NoRowsOrNoRectangleYetDividesByNothing) {
    CountingGrid* empty = MakeGrid({400, 400}, 3, 0);
    empty->RunLayout(true);
    EXPECT_EQ(empty->cellSize(), (Vector2{100, 100})) << "the toolkit's default stays";
    CountingGrid* unsized = MakeGrid({0, 0}, 2, 4);
    unsized->RunLayout(true);
    EXPECT_EQ(unsized->cellSize(), (Vector2{100, 100}));
}

TEST_F(GridFixture, TheLastRowIsCentredAndTheGridSettles) {
    CountingGrid* grid = MakeGrid({400, 1000}, 2, 3);
    grid->RunLayout(false);
    grid->RunLayout(false);  // the cell size changed once; the second pass places at it
    const int settled = grid->passes;
    for (int i = 0; i < 10; ++i) grid->RunLayout(false);
    EXPECT_EQ(grid->passes, settled) << "a settled grid must not lay itself out again";
    const auto& cells = grid->rectChildren();
    ASSERT_EQ(cells.size(), 3u);
    // Two cells of 195 side by side, the third centred below them.
    EXPECT_FLOAT_EQ(cells[2]->anchoredPosition().x - cells[0]->anchoredPosition().x,
                    (195.0f + 10.0f) * 0.5f);
}

}  // namespace
}  // namespace colorwood

namespace colorwood {
namespace {

// A column-first grid: the last, short column is moved down to the middle, and a column of
// three is spread by SpaceY.
TEST(CustomGridLayout2, TheLastColumnIsCentredAndThreeAreSpread) {
    engine::core::Log::SetEcho(false);
    engine::core::Engine engine;
    RectTransform* rect = RectTransform::Create("Grid");
    rect->SetSizeDelta({300, 500});
    auto* grid = rect->gameObject()->AddComponent<CustomGridLayout2>();
    grid->SetStartAxis(engine::ui::GridLayoutGroup::Axis::Vertical);
    grid->SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    grid->SpaceY = 40.0f;
    for (int i = 0; i < 8; ++i) RectTransform::Create("Cell", rect->gameObject());
    grid->RunLayout(true);
    grid->RunLayout(true);
    EXPECT_EQ(grid->cellSize(), (Vector2{100, 100}));
    const auto& cells = grid->rectChildren();
    // Columns of three: 0-2, 3-5, 6-7. Five cells fit the height, so the last 8 mod 5 = 3
    // cells (5, 6, 7) move down by (500 - 300) / 2; the first of them 20 more, the last 20 less.
    const float top = cells[0]->anchoredPosition().y;
    EXPECT_FLOAT_EQ(cells[6]->anchoredPosition().y, top - 100.0f);
    EXPECT_FLOAT_EQ(cells[5]->anchoredPosition().y, top - 200.0f - 100.0f - 20.0f);
    EXPECT_FLOAT_EQ(cells[7]->anchoredPosition().y, top - 100.0f - 100.0f + 20.0f);
    EXPECT_FLOAT_EQ(cells[4]->anchoredPosition().y, top - 100.0f) << "earlier cells stay";
}

}  // namespace
}  // namespace colorwood
