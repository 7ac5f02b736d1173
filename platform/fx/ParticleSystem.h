#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/fx/Gradient.h"
#include "platform/render/DrawList.h"

namespace engine::render {
class Material;
class Mesh;
class Texture2D;
}  // namespace engine::render

namespace engine::fx {

// A value drawn uniformly between min and max (both inclusive) for each new particle.
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    constexpr MinMax() = default;
    constexpr MinMax(float both) : min(both), max(both) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
    // A draw from the app's seeded generator (no draw at all when min == max, so a constant
    // setting does not shift the sequence other code sees).
    float Draw() const;
};

// `count` particles at once, `time` seconds into each cycle of the system.
struct Burst {
    float time = 0.0f;
    int count = 0;
};

// One live particle. Positions are world units (or the object's local units when the system
// simulates in local space; screen pixels for a screen-overlay system).
struct Particle {
    core::Vector3 position;
    core::Vector3 velocity;
    core::Color startColor;
    float startSize = 0.0f;
    float lifetime = 1.0f;  // seconds
    float age = 0.0f;       // seconds since birth
};

// Sparks, confetti, bursts and glitter: particles born by bursts and by a rate, each with a
// lifetime, a start speed, size and color drawn from ranges, pulled by gravity, with a color
// (times the start color) and a size over their life. Drawn as camera-facing quads of
// `texture` with alpha or additive blending, or in the screen-overlay pass in screen pixels.
// At most maxParticles live at once: births beyond it are dropped, so a scribbling child
// cannot make a frame slow. Every random draw goes through the app's seeded generator, so a
// seeded run replays exactly. The settings are public fields a scene builder fills in before
// Awake (playOnAwake starts the system then).
class ParticleSystem : public core::Component, public render::Renderer {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // Timing.
    float duration = 1.0f;  // seconds of one emission cycle
    bool loop = false;      // repeat the cycle (bursts fire again each cycle)
    bool playOnAwake = true;

    // Birth.
    MinMax startLifetime{1.0f};
    MinMax startSpeed{1.0f};
    MinMax startSize{0.1f};
    // Each particle's start color is a uniform blend between these two.
    core::Color startColorMin = core::Color::White();
    core::Color startColorMax = core::Color::White();
    float rateOverTime = 0.0f;  // particles per second while emitting
    std::vector<Burst> bursts;
    // Where particles start: a disc of shapeRadius around the object; which way they fly:
    // directionDegrees (0 = +x, 90 = +y) give or take half of spreadDegrees (360: any way).
    float shapeRadius = 0.0f;
    float directionDegrees = 90.0f;
    float spreadDegrees = 360.0f;

    // Life.
    core::Vector2 gravity{0.0f, 0.0f};  // units per second squared
    float drag = 0.0f;                  // fraction of the velocity lost per second
    Gradient colorOverLifetime;         // empty: the start color throughout
    float endSizeFactor = 1.0f;         // size at the end of life, times the start size
    int maxParticles = 1000;

    // Drawing.
    bool additive = true;
    bool worldSpace = true;  // false: particles move with the object
    bool screenOverlay = false;
    int sortingOrder = 0;
    std::shared_ptr<render::Texture2D> texture;  // null: a soft round dot

    // Control.
    void Play();
    // Stops emitting; live particles finish their life unless clear is true.
    void Stop(bool clear = false);
    void Clear();
    // Births `count` particles now (beyond maxParticles they are dropped).
    void Emit(int count);
    // Advances by seconds (Update does this with the frame time); negative or NaN is ignored.
    void Simulate(float seconds);

    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_playing && (loop || m_time < duration); }
    // Emitting or still showing particles.
    bool IsAlive() const { return isEmitting() || !m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    // A particle's color and size now, after the over-lifetime settings.
    core::Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;

    // Writes the quads of every live particle into mesh (4 vertices, 6 indices each),
    // positions as simulated. Exposed for the benchmark and the tests.
    void BuildMesh(render::Mesh& mesh) const;

    void Awake() override;
    void Update() override;
    void CollectDrawItems(const render::RenderContext& context, render::DrawList& list) override;
    bool IsScreenOverlay() const override { return screenOverlay; }

private:
    void Birth(const core::Vector3& origin);
    void EmitDue(float from, float to);

    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_time = 0.0f;  // seconds into the current cycle
    float m_rateCarry = 0.0f;
    std::shared_ptr<render::Mesh> m_mesh;
    std::shared_ptr<render::Material> m_material;
    bool m_meshDirty = true;
};

}  // namespace engine::fx
