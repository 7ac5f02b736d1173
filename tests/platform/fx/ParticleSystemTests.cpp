/*
 * Tests the particle system's emission, motion, ageing, drawing and random ranges, then the two
 * generated textures. Time passes through direct calls to Simulate, not through engine frames, so
 * each test decides exactly how much of it goes by. Particles come either from Play, which runs
 * the bursts and the rate over a cycle, or from Emit, which adds them at once without a cycle. The
 * fixture fixes the random seed, so tests that draw from ranges get the same values on each run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/ParticleTextures.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace engine::fx {
namespace {

using core::Color;
using core::GameObject;
using core::Vector3;

// Binary fractions, so sums of steps are exact.
constexpr float kStep = 1.0f / 64.0f;

class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() {
        core::Log::SetEcho(false);
        // The fixture is built anew for each test, so the random sequence doesn't depend on which
        // tests ran before.
        core::Random::InitState(7);
    }
    // A system that does not start by itself, at (x, y), with long-lived still particles.
    ParticleSystem* Make(float x = 0.0f, float y = 0.0f) {
        // Settings filled in before Awake, as a scene builder does.
        core::ConstructionScope building;
        GameObject* object = GameObject::Create("Burst");
        object->transform()->SetLocalPosition({x, y, 0});
        auto* system = object->AddComponent<ParticleSystem>();
        system->playOnAwake = false;
        // Long enough that no particle dies during a test unless that test sets a shorter
        // lifetime. With a speed of zero, counts and positions change only through what the test
        // sets.
        system->startLifetime = 100.0f;
        system->startSpeed = 0.0f;
        return system;
    }
    // Advances in steps of 1/64 s. For multiples of the step the sum is exact: 0.25 s is 16 steps,
    // with no extra one from rounding.
    static void Run(ParticleSystem* system, float seconds) {
        for (float t = 0; t < seconds; t += kStep) system->Simulate(kStep);
    }

    core::Engine engine;
};

TEST_F(ParticleTest, BurstsFireOncePerCycleAtTheirTime) {
    ParticleSystem* s = Make();
    s->duration = 1.0f;
    s->bursts = {{0.0f, 5}, {0.5f, 3}};
    s->Play();
    EXPECT_EQ(s->particleCount(), 5) << "a burst at 0 shows on the first frame";
    Run(s, 0.25f);
    EXPECT_EQ(s->particleCount(), 5);
    Run(s, 0.5f);
    EXPECT_EQ(s->particleCount(), 8);
    // This ends at 1.75 s, well past the single cycle of 1 s, where the burst times of a second
    // cycle would have come up.
    Run(s, 1.0f);
    EXPECT_EQ(s->particleCount(), 8) << "a cycle that does not loop fires nothing again";
    EXPECT_FALSE(s->isEmitting());
    EXPECT_TRUE(s->IsAlive()) << "its particles still live";

    ParticleSystem* looping = Make();
    looping->loop = true;
    looping->duration = 1.0f;
    looping->bursts = {{0.0f, 2}, {0.5f, 1}};
    looping->Play();
    looping->Simulate(2.75f);  // one long frame crossing two cycle ends
    // The bursts at 0, 1 and 2 s give 2 each and those at 0.5, 1.5 and 2.5 s give 1 each: 9 in
    // all, although a single step covers them.
    EXPECT_EQ(looping->particleCount(), 2 + 1 + 2 + 1 + 2 + 1);
}

TEST_F(ParticleTest, RateEmitsEvenlyWithinTheCycle) {
    ParticleSystem* s = Make();
    s->duration = 1.0f;
    s->rateOverTime = 10.0f;
    s->Play();
    Run(s, 0.5f);
    // 10 per second for half a second.
    EXPECT_EQ(s->particleCount(), 5);
    Run(s, 2.0f);
    // 2.5 s have passed by now, but the cycle lasts 1 s, so the total stops at 10 and doesn't
    // reach 25.
    EXPECT_EQ(s->particleCount(), 10) << "emission stops at the end of the cycle";
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* s = Make();
    s->startLifetime = {0.5f, 1.0f};
    s->Emit(200);
    for (const Particle& p : s->particles()) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.0f);
    }
    // Stops one step short of the shortest possible lifetime, so no particle may be missing yet.
    Run(s, 0.5f - kStep);
    EXPECT_EQ(s->particleCount(), 200) << "none is younger than 0.5 s";
    // Reaches exactly 1 s, the longest possible lifetime. A particle whose age equals its lifetime
    // must already be gone.
    Run(s, 0.5f + kStep);  // one second in all
    EXPECT_EQ(s->particleCount(), 0);
    EXPECT_FALSE(s->IsAlive());
}

TEST_F(ParticleTest, MaximumCountDropsFurtherBirths) {
    ParticleSystem* s = Make();
    s->maxParticles = 20;
    s->bursts = {{0.0f, 50}};
    s->rateOverTime = 1000.0f;
    s->Play();
    Run(s, 0.5f);
    // The burst of 50 alone exceeds the cap, and the rate of 1000 per second can't push past it
    // later.
    EXPECT_EQ(s->particleCount(), 20);
    s->maxParticles = -3;
    // Empties the system first, so the count below shows what Emit added under the negative cap.
    s->Clear();
    s->Emit(5);
    EXPECT_EQ(s->particleCount(), 0) << "a negative cap allows nothing";
}

TEST_F(ParticleTest, SpeedGravityAndDragMoveEachParticle) {
    ParticleSystem* s = Make(2.0f, 3.0f);
    s->startSpeed = 4.0f;
    s->directionDegrees = 0.0f;
    s->spreadDegrees = 0.0f;
    s->gravity = {0.0f, -2.0f};
    s->Emit(1);
    ASSERT_EQ(s->particleCount(), 1);
    EXPECT_EQ(s->particles()[0].position, (Vector3{2, 3, 0})) << "born where its object is";
    s->Simulate(0.5f);
    const Particle& p = s->particles()[0];
    EXPECT_FLOAT_EQ(p.velocity.x, 4.0f);
    EXPECT_FLOAT_EQ(p.velocity.y, -1.0f);
    EXPECT_FLOAT_EQ(p.position.x, 4.0f);
    // Velocity is updated before position: gravity makes it -1, and 3 - 1 x 0.5 gives 2.5. Moving
    // with the old velocity first would leave y at 3.
    EXPECT_FLOAT_EQ(p.position.y, 2.5f);

    s->drag = 1.0f;
    s->Simulate(0.5f);
    // Drag takes a linear share of the speed, 1 x 0.5 s, so 4 becomes 2. An exponential decay
    // would leave about 2.43.
    EXPECT_FLOAT_EQ(s->particles()[0].velocity.x, 2.0f) << "half the speed is lost in 0.5 s";
    s->Simulate(-1.0f);
    // NaN compares false with everything, so a plain test for negative times would let it through.
    // It has to be ignored as well.
    s->Simulate(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(s->particles()[0].velocity.x, 2.0f) << "bad frame times change nothing";
}

TEST_F(ParticleTest, StartRangesAndShapeHoldForEveryParticle) {
    ParticleSystem* s = Make();
    s->startSpeed = {1.0f, 2.0f};
    s->startSize = {0.2f, 0.4f};
    s->startColorMin = {1, 0, 0, 1};
    s->startColorMax = {1, 1, 0, 1};
    s->shapeRadius = 3.0f;
    s->directionDegrees = 90.0f;
    s->spreadDegrees = 60.0f;
    s->Emit(300);
    for (const Particle& p : s->particles()) {
        const float speed = p.velocity.XY().Magnitude();
        EXPECT_GE(speed, 1.0f - 1e-5f);
        EXPECT_LE(speed, 2.0f + 1e-5f);
        // A spread of 60 degrees means 30 to either side of the direction. The cosine of 30
        // degrees is 0.866, so at least that share of the speed points upwards.
        EXPECT_GE(p.velocity.y, speed * 0.866f - 1e-4f) << "within 30 degrees of straight up";
        EXPECT_GE(p.startSize, 0.2f);
        EXPECT_LE(p.startSize, 0.4f);
        // Both ends of the colour range have red 1, so red is fixed while green may fall anywhere
        // from 0 to 1.
        EXPECT_FLOAT_EQ(p.startColor.r, 1.0f);
        EXPECT_GE(p.startColor.g, 0.0f);
        EXPECT_LE(p.startColor.g, 1.0f);
        // No time has been simulated, so these are the places of birth, inside a circle of radius
        // 3 around the object at the origin.
        EXPECT_LE(p.position.XY().Magnitude(), 3.0f + 1e-5f);
    }
}

TEST_F(ParticleTest, TheSameSeedReplaysTheSameParticles) {
    auto positions = [this] {
        // Seeds inside the lambda because drawing numbers advances the shared generator. Without
        // this the second call would continue the sequence instead of repeating it.
        core::Random::InitState(42);
        ParticleSystem* s = Make();
        s->startSpeed = {0.0f, 5.0f};
        s->shapeRadius = 1.0f;
        s->Emit(20);
        s->Simulate(0.25f);
        std::vector<Vector3> out;
        for (const Particle& p : s->particles()) out.push_back(p.position);
        return out;
    };
    const auto first = positions();
    // Compared exactly, not within a tolerance: the same seed and the same steps must give
    // identical floats.
    EXPECT_EQ(first, positions());
}

TEST_F(ParticleTest, ColorAndSizeFollowTheLifetime) {
    ParticleSystem* s = Make();
    s->startLifetime = 2.0f;
    s->startSize = 1.0f;
    s->endSizeFactor = 0.0f;
    s->startColorMin = s->startColorMax = {1, 0.5f, 1, 1};
    s->colorOverLifetime = Gradient({{0.0f, {1, 1, 1, 1}}, {1.0f, {0, 1, 1, 0}}});
    s->Emit(1);
    s->Simulate(1.0f);
    const Particle& p = s->particles()[0];
    // At half its lifetime the gradient gives (0.5, 1, 1, 0.5). Multiplied by the start colour (1,
    // 0.5, 1, 1), red, green and alpha all come to 0.5.
    const Color c = s->CurrentColor(p);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    // The size runs from 1 down to 1 x 0 over the lifetime, so it is 0.5 halfway.
    EXPECT_FLOAT_EQ(s->CurrentSize(p), 0.5f);

    render::Mesh mesh;
    s->BuildMesh(mesh);
    ASSERT_EQ(mesh.vertexCount(), 4);
    EXPECT_EQ(mesh.triangles().size(), 6u);
    // One particle is one quad, and vertices 0 and 2 lie a full width apart in x, so their
    // distance is the current size.
    EXPECT_FLOAT_EQ(mesh.vertices()[2].x - mesh.vertices()[0].x, 0.5f);
    EXPECT_EQ(mesh.colors()[0], core::Color32::FromColor(c));
}

// Drawn through a camera: additive particles add their light to what is below, and the
// default texture is a soft dot (bright centre, nothing in the corners).
TEST_F(ParticleTest, AdditiveParticlesAddLightThroughACamera) {
    auto target = std::make_shared<render::RenderTexture>(8, 8);
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->SetLocalPosition({4, 4, -10});
    auto* camera = eye->AddComponent<render::Camera>();
    camera->orthographicSize = 4;
    camera->backgroundColor = {0.25f, 0, 0, 1};
    camera->SetTargetTexture(target);

    ParticleSystem* s = Make(4, 4);
    // The view is 8 units wide and the particle sits at its centre, so it fills the whole target
    // and its corners fall on the corner pixels.
    s->startSize = 8.0f;
    s->startColorMin = s->startColorMax = {0, 0, 1, 1};
    s->Emit(1);
    camera->Render();
    const render::Texture2D& pixels = target->ColorBuffer();
    const core::Color32 centre = pixels.GetPixel32(4, 4);
    // 0.25 x 255 is 63.75, stored as 64. The particle has no red of its own, so additive blending
    // leaves this value alone.
    EXPECT_EQ(centre.r, 64) << "the background's red stays under additive light";
    EXPECT_GT(centre.b, 200);
    EXPECT_EQ(pixels.GetPixel32(0, 0).b, 0) << "the dot's corners are empty";

    s->additive = false;
    s->startColorMin = s->startColorMax = {0, 0, 1, 1};
    // Removes the additive particle, so the next picture shows a single new one drawn with alpha
    // blending.
    s->Clear();
    s->Emit(1);
    camera->Render();
    // The dot is nearly opaque at its centre, so most of the background's 64 is covered.
    EXPECT_LT(target->ColorBuffer().GetPixel32(4, 4).r, 10) << "alpha blending covers instead";
}

TEST(ParticleTextures, DotIsRoundAndFadesOut) {
    const auto dot = ParticleTextures::MakeSoftDot(16);
    ASSERT_EQ(dot->width(), 16);
    // With 16 pixels the middle lies between pixels 7 and 8, so (8, 8) is right beside it and
    // close to, but not necessarily at, full alpha.
    EXPECT_GT(dot->GetPixel32(8, 8).a, 240);
    EXPECT_EQ(dot->GetPixel32(0, 0).a, 0);
    EXPECT_EQ(dot->GetPixel32(4, 8).a, dot->GetPixel32(8, 4).a) << "round";
    EXPECT_GT(dot->GetPixel32(6, 8).a, dot->GetPixel32(3, 8).a) << "fading outwards";
    const auto star = ParticleTextures::MakeStar(32);
    // Both pixels are about 13.5 from the centre of the 32-pixel image, one on an axis and one on
    // a diagonal. A round dot would give them nearly the same alpha, so the difference comes from
    // the rays.
    EXPECT_GT(star->GetPixel32(16, 2).a, star->GetPixel32(6, 6).a) << "rays along the axes";
}

}  // namespace
}  // namespace engine::fx
