/*
 * Plays the jumping game in its real scene on a headless backend and checks landings, game over,
 * the stored best, gifts and coins. The fixture sets up the data folder, the sound manager and the
 * wallet, loads the scene and waits until the Controller has its rows. Most tests then overwrite
 * the platforms with ChangeType, so the outcome does not hang on the random lattice, call the
 * click handlers as taps and run enough frames for the jump to finish. ContactLog records what the
 * monkey touches, and PlayBot picks its own jumps from platform positions and types.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app_shell/sound/SoundManager.h"
#include "coins/CoinsManager.h"
#include "minigames/jumping/Controller.h"
#include "minigames/jumping/JumpTuning.h"
#include "minigames/jumping/JumpingScene.h"
#include "minigames/jumping/Obstacle.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/prefs/Prefs.h"

namespace colorwood {
namespace {

using engine::core::GameObject;
using engine::prefs::Prefs;
using Type = Obstacle::ObstacleType;

// Notes the monkey's contacts: which platform (by its world x and y) it met or left.
class ContactLog : public engine::core::Component, public engine::physics2d::ICollisionHandler2D {
public:
    // The platform pointer serves only as an identity to compare with other platform pointers. It
    // is not followed, so an entry stays usable whatever happens to the platform later.
    struct Event {
        bool enter;
        const GameObject* platform;
        int frame;
    };
    std::vector<Event> events;
    // Counts this component's own updates, so it starts at 0 when the log is added; clearing the
    // events does not reset it.
    int frame = 0;
    void Update() override { ++frame; }
    // A collision names the other party in gameObject. The log sits on the monkey, so here that is
    // the platform; a platform's own handler gets the monkey instead.
    void OnCollisionEnter2D(const engine::physics2d::Collision2D& c) override {
        events.push_back({true, c.gameObject.Get(), frame});
    }
    void OnCollisionExit2D(const engine::physics2d::Collision2D& c) override {
        events.push_back({false, c.gameObject.Get(), frame});
    }
};

TEST(JumpTuning, TheGamesTuningIsSoundAndBrokenOnesAreNamed) {
    EXPECT_TRUE(JumpTuning{}.Problems().empty());
    struct Case {
        const char* what;
        void (*spoil)(JumpTuning&);
    } cases[] = {
        {"no spacing", [](JumpTuning& t) { t.S = 0; }},
        {"no rows", [](JumpTuning& t) { t.R = -1; }},
        {"wide strips", [](JumpTuning& t) { t.strip.x = 0.9f; }},
        {"a strip too low to touch", [](JumpTuning& t) { t.strip.y = 0.1f; }},
        {"a strip over the head", [](JumpTuning& t) { t.strip.y = 1.5f; }},
    };
    // Every case spoils one field of a fresh default tuning, so a reported problem can only come
    // from that field. The strip height has a limit on both sides: 0.1 is too low and 1.5 too
    // high.
    for (const Case& c : cases) {
        JumpTuning t;
        c.spoil(t);
        EXPECT_FALSE(t.Problems().empty()) << c.what;
    }
}

// The jumping game with the app's sound manager and wallet, on a portrait screen.
class JumpingGame : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name make the folder unique, so tests run in parallel do not
        // share their prefs. Removing it first drops what an earlier process with the same id may
        // have left, such as an old best score.
        dir = std::filesystem::temp_directory_path() /
              ("colorwood-jumping-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        engine::RuntimeSettings settings;
        settings.width = 360;
        settings.height = 640;
        settings.seed = 11;
        settings.dataDir = dir.string();
        backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
        Prefs::SetInt("Score", 5);
        GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        CoinsManager::Create();
        // Both names are registered before the load. "Game" gets an empty builder, so that a scene
        // of that name exists without its real content.
        engine::core::SceneManager::Register("Zadid Ororid", BuildJumpingScene);
        engine::core::SceneManager::Register("Game", [](engine::core::Scene&) {});
        engine::core::SceneManager::LoadScene("Zadid Ororid");
        // The scene needs a few frames before the Controller has its lattice; isOver turning false
        // is the sign the fixture waits for. A failed ASSERT here skips the test body, so tests
        // may use game without checking it.
        backend->RunFrames(4);
        ASSERT_TRUE(Controller::instance);
        game = Controller::instance.Get();
        ASSERT_FALSE(game->isOver) << "the lattice is built";
    }
    void TearDown() override {
        // The backend goes first, so nothing of it is still using the folder when that is deleted.
        // From here on game dangles.
        backend.reset();
        std::filesystem::remove_all(dir);
    }

    // Keeps the order of the row's children and skips those without an Obstacle, so front() and
    // back() are the first and last platform of the row.
    std::vector<Obstacle*> Platforms(GameObject* row) {
        std::vector<Obstacle*> out;
        for (int i = 0; i < row->childCount(); ++i)
            if (auto* o = row->GetChild(i)->GetComponent<Obstacle>()) out.push_back(o);
        return out;
    }
    // Every platform plain and without gifts, so the monkey may land anywhere.
    void MakeEverythingSafe() {
        // Reaches only the rows present at the call, which is why the test with many jumps calls
        // it again before every tap.
        for (GameObject* row : game->Rows())
            for (Obstacle* o : Platforms(row)) o->ChangeType(Type::Normal, false);
    }
    // The platform nearest the monkey's feet now.
    const GameObject* PlatformUnderMonkey() {
        // Distance is the sum of the x and y gaps, measured from 0.8 below the monkey's position,
        // where its feet are. With the monkey at (1.0, 3.0), a platform at (1.1, 2.2) scores 0.1.
        // Without any platform the result is null.
        const engine::core::Vector3 at = game->player->transform()->position();
        const GameObject* best = nullptr;
        float bestDistance = 1e9f;
        for (GameObject* row : game->Rows())
            for (Obstacle* o : Platforms(row)) {
                const auto p = o->transform()->position();
                const float d = std::fabs(p.x - at.x) + std::fabs(p.y - (at.y - 0.8f));
                if (d < bestDistance) {
                    bestDistance = d;
                    best = o->gameObject();
                }
            }
        return best;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::headless::HeadlessBackend> backend;
    Controller* game = nullptr;
    // Constructed with the fixture, before SetUp runs, so it also holds the lines logged while the
    // scene is built.
    engine::core::LogCapture log;
};

TEST_F(JumpingGame, TheFirstRowHasTwoPlainPlatformsBesideTheMonkeyAndRowsAreWideEnough) {
    const std::vector<GameObject*> rows = game->Rows();
    ASSERT_GE(rows.size(), 5u);
    // An even count, centred and evenly spaced, leaves the middle free: four platforms sit at
    // -1.5, -0.5, 0.5 and 1.5 spacings. The monkey at 0 thus has one at half a spacing on either
    // side, while an odd count would put one straight above it.
    EXPECT_EQ(game->ObstacleCount % 2, 0);
    EXPECT_GE(game->ObstacleCount, static_cast<int>(rows.size()))
        << "one-sided play must not drift off the rows";
    int plain = 0;
    for (Obstacle* o : Platforms(rows[0])) {
        const float x = o->transform()->position().x;
        if (o->obstacleType == Type::Normal) {
            ++plain;
            EXPECT_NEAR(std::fabs(x), game->ObstacleSpace.x * 0.5f, 1e-3f);
            EXPECT_EQ(o->normalType, Obstacle::NormalType::Normal);
        } else {
            EXPECT_EQ(o->obstacleType, Type::Empty);
        }
    }
    EXPECT_EQ(plain, 2);
    // Rows are centred on the camera: the platform ids mirror about it.
    const auto first = Platforms(rows[1]);
    EXPECT_NEAR(first.front()->transform()->localPosition().x, -first.back()->transform()->localPosition().x, 1e-3f);
    EXPECT_FALSE(log.Contains("tuning")) << "the game's tuning is sound";
}

TEST_F(JumpingGame, EveryJumpOnEitherSideGivesOneLandingOnTheTargetAndOneLeaving) {
    auto* contacts = game->player->AddComponent<ContactLog>();
    backend->RunFrames(2);
    // Null until the first landing. The monkey starts on no platform, so jump 0 has nothing to
    // leave and must log no exit; every later jump must leave exactly the platform recorded here.
    const GameObject* standing = nullptr;
    for (int jump = 0; jump < 8; ++jump) {
        MakeEverythingSafe();
        contacts->events.clear();
        const int side = jump % 4 < 2 ? 1 : -1;  // two to the right, two to the left, again
        if (side > 0) {
            game->OnClickRight();
        } else {
            game->OnClickLeft();
        }
        // Step the arc frame by frame until the jump and the world's move are over.
        for (int f = 0; f < 40; ++f) backend->RunFrames(1);
        ASSERT_FALSE(game->isOver) << "jump " << jump;
        int enters = 0, exits = 0;
        const GameObject* landed = nullptr;
        for (const auto& e : contacts->events) {
            if (e.enter) {
                ++enters;
                landed = e.platform;
            } else {
                ++exits;
                if (standing) {
                    EXPECT_EQ(e.platform, standing) << "jump " << jump << " left another";
                }
            }
        }
        // Exact counts matter: a second enter would mean that the monkey brushed a neighbour or
        // bounced, even if it ended up on the right platform.
        EXPECT_EQ(enters, 1) << "jump " << jump;
        EXPECT_EQ(exits, jump == 0 ? 0 : 1) << "jump " << jump;
        EXPECT_EQ(landed, PlatformUnderMonkey()) << "jump " << jump << " landed off target";
        standing = landed;
    }
    EXPECT_EQ(game->JumpCount, 8);
}

TEST_F(JumpingGame, ASpikeEndsTheGameOnceAndStoresTheBest) {
    MakeEverythingSafe();
    game->OnClickRight();
    backend->RunSeconds(0.8);
    ASSERT_FALSE(game->isOver);
    // The next row up is all spikes.
    for (GameObject* row : game->Rows())
        for (Obstacle* o : Platforms(row)) o->ChangeType(Type::Spike, false);
    game->OnClickLeft();
    backend->RunSeconds(0.8);
    EXPECT_TRUE(game->isOver);
    EXPECT_TRUE(game->GameOverPanel->activeSelf());
    // The jump onto the spike counts as well: one safe jump plus the fatal one gives 2. The data
    // folder is fresh, so no older best can hide a wrong value.
    EXPECT_EQ(Prefs::GetInt("TopJumpCount"), 2);
    // Game over again (a breaking platform, the clock) changes nothing, taps do nothing.
    game->ForceGameOver();
    game->OnClickRight();
    backend->RunSeconds(0.5);
    EXPECT_EQ(game->JumpCount, 2);
    // Again rebuilds one lattice, the same size as the first.
    const std::size_t rows = game->Rows().size();
    game->Replay();
    backend->RunFrames(4);
    EXPECT_FALSE(game->isOver);
    EXPECT_EQ(game->Rows().size(), rows);
    EXPECT_EQ(game->JumpCount, 0);
}

TEST_F(JumpingGame, OneSafeJumpThenTheClockRunsOutGivesABestOfOne) {
    MakeEverythingSafe();
    game->OnClickRight();
    // The monkey stands on a plain platform and no clock gift is left to refill the bar, so only
    // the clock can end this game. The extra second is a margin over the full bar.
    backend->RunSeconds(Controller::kBarSeconds + 1.0);
    EXPECT_TRUE(game->isOver);
    EXPECT_EQ(Prefs::GetInt("TopJumpCount"), 1);
}

// A bot that looks at the two platforms it can reach and jumps to the safer one: a plain
// platform, else a fading one (it leaves before it fades), else a breaking one. It plays
// jumps taps, then lets the clock run out, and returns the sides it chose.
std::vector<int> PlayBot(engine::headless::HeadlessBackend& backend, Controller& game, int jumps) {
    // Holds one side per tap, 1 for right and -1 for left. It is shorter than jumps when the game
    // ends early, as the loop checks isOver before each tap.
    std::vector<int> sides;
    // Scores what is found on a side: 3 plain, 2 fading, 1 breaking, and 0 for a spike, an empty
    // place, another type or no platform at all.
    auto rank = [](const Obstacle* o) {
        if (!o || o->obstacleType != Type::Normal) return 0;
        switch (o->normalType) {
            case Obstacle::NormalType::Normal: return 3;
            case Obstacle::NormalType::Fade: return 2;
            case Obstacle::NormalType::Timer: return 1;
            default: return 0;
        }
    };
    for (int j = 0; j < jumps && !game.isOver; ++j) {
        const engine::core::Vector3 at = game.player->transform()->position();
        const float rowY = at.y + game.Tuning().FirstRowAbove();
        // Starting at -1 lets the right side, tried first, win even with rank 0. The strict
        // comparison below then keeps right on a tie: ranks 3 and 3 give right, 1 and 2 give left.
        int best = 1, bestRank = -1;
        for (int side : {1, -1}) {
            const Obstacle* target = nullptr;
            for (GameObject* row : game.Rows())
                for (int i = 0; i < row->childCount(); ++i) {
                    auto* o = row->GetChild(i)->GetComponent<Obstacle>();
                    const auto p = o ? o->transform()->position() : engine::core::Vector3{};
                    // Finds the platform by world position: half a spacing to the side and one row
                    // up, within 0.2 each way. The zero vector above only stands in where a child
                    // has no Obstacle, and the test of o comes first here.
                    if (o && std::fabs(p.x - side * game.ObstacleSpace.x * 0.5f) < 0.2f &&
                        std::fabs(p.y - rowY) < 0.2f)
                        target = o;
                }
            if (rank(target) > bestRank) {
                bestRank = rank(target);
                best = side;
            }
        }
        sides.push_back(best);
        best > 0 ? game.OnClickRight() : game.OnClickLeft();
        // The jump and the world's move must be over before the next round reads positions,
        // otherwise the platforms would not lie at the offsets the search expects.
        backend.RunSeconds(0.5);
    }
    backend.RunSeconds(Controller::kBarSeconds + 1.0);
    return sides;
}

TEST_F(JumpingGame, ABotClimbsToAKnownScoreAndTheSameSeedReplaysIt) {
    // The seed has to be set before Replay, because Replay draws the new lattice. The random
    // numbers used up by SetUp then no longer matter.
    engine::core::Random::InitState(2024);
    game->Replay();
    backend->RunFrames(4);
    const std::vector<int> first = PlayBot(*backend, *game, 25);
    ASSERT_TRUE(game->isOver);
    const int score = game->JumpCount;
    EXPECT_EQ(Prefs::GetInt("TopJumpCount"), score);
    EXPECT_EQ(score, 25) << "the bot reaches every platform it aims at";
    // The same seed builds the same lattice, so the same choices give the same game.
    engine::core::Random::InitState(2024);
    game->Replay();
    backend->RunFrames(4);
    // Comparing the chosen sides is stricter than comparing scores: many different games could
    // reach the same count.
    EXPECT_EQ(PlayBot(*backend, *game, 25), first);
    EXPECT_EQ(game->JumpCount, score);
}

TEST_F(JumpingGame, AFruitPaysOneCoinHoweverOftenItsPlatformIsLandedOn) {
    Obstacle* platform = Platforms(game->Rows()[3]).front();
    platform->ChangeType(Type::Normal, false);
    // A full bar rules out clocks, so a draw gives a fruit or nothing. The loop repeats until the
    // fruit comes; no frame runs in between, so the bar cannot sink meanwhile.
    game->Timevalue = 1.0f;
    while (platform->gift != Obstacle::Gift::Fruit) {
        platform->ChangeType(Type::Normal, false);
        platform->RandomGift();
    }
    const int before = CoinsManager::instance->CurrentScore;
    // The handlers are called directly with a made-up contact, so the monkey need not jump up to
    // this row. Land, leave and land again is the order that would pay twice if the gift stayed on
    // the platform.
    engine::physics2d::Collision2D landing;
    landing.gameObject = game->player;
    platform->OnCollisionEnter2D(landing);
    platform->OnCollisionExit2D(landing);
    platform->OnCollisionEnter2D(landing);
    backend->RunSeconds(1.5);
    EXPECT_EQ(CoinsManager::instance->CurrentScore, before + 1);
    EXPECT_EQ(platform->gift, Obstacle::Gift::Empty);
}

TEST_F(JumpingGame, TheWalletsScorePanelNeverCoversTheGame) {
    // The panel is opened first, so the check shows that loading the scene closes it. The wallet
    // itself outlives the load.
    CoinsManager::instance->ShowScorePanel(true);
    engine::core::SceneManager::LoadScene("Zadid Ororid");
    backend->RunFrames(4);
    ASSERT_TRUE(CoinsManager::instance->ScorePanel);
    EXPECT_FALSE(CoinsManager::instance->ScorePanel->activeSelf());
}

TEST_F(JumpingGame, AClockFillsTheBarUpToFullAndGiftsFollowTheTimeLeft) {
    game->Timevalue = 0.9f;
    game->AddTime(Controller::kClockTime);
    EXPECT_FLOAT_EQ(game->Timevalue, 1.0f);
    Obstacle* platform = Platforms(game->Rows()[2]).front();
    // Gifts are random, so one draw proves little; twenty are made at each level of the bar. The
    // tests pin 0.2 as too low for fruits and 0.8 as too high for clocks, not the point where it
    // switches.
    game->Timevalue = 0.2f;
    for (int i = 0; i < 20; ++i) {
        platform->ChangeType(Type::Normal, false);
        platform->RandomGift();
        EXPECT_NE(platform->gift, Obstacle::Gift::Fruit) << "time runs short: clocks or nothing";
    }
    game->Timevalue = 0.8f;
    for (int i = 0; i < 20; ++i) {
        platform->ChangeType(Type::Normal, false);
        platform->RandomGift();
        EXPECT_NE(platform->gift, Obstacle::Gift::Time);
    }
    // A spike never carries a gift.
    platform->ChangeType(Type::Spike, false);
    platform->RandomGift();
    EXPECT_EQ(platform->gift, Obstacle::Gift::Empty);
}

}  // namespace
}  // namespace colorwood
