/*
 * Simulates short-lived particles on the CPU and draws them as one mesh of quads. Update hands the
 * frame time to Simulate, which ages and moves the living first and only then emits by rate and by
 * burst, so a newborn is not aged in the step that creates it. Births go through Emit to Birth,
 * which enforces the limit and draws the random start values. Play rewinds the clock and fires the
 * opening bursts, while Stop ends emission and by default lets the living finish. Births, Clear
 * and Simulate mark the mesh dirty, and CollectDrawItems rebuilds it when next drawn.
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleTextures.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine::fx {

using core::Color;
using core::Vector3;

float MinMax::Draw() const {
    // A reversed range or a NaN bound also ends here and gives min.
    if (!(max > min)) return min;
    return core::Random::Range(min, max);
}

ParticleSystem::ParticleSystem() : m_mesh(std::make_shared<render::Mesh>()) {}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(core::Time::deltaTime()); }

void ParticleSystem::Play() {
    // Playing again during emission changes nothing. A one-shot system past its duration still has
    // m_playing set but no longer emits, so it starts over.
    if (m_playing && isEmitting()) return;
    m_playing = true;
    m_time = 0.0f;
    m_rateCarry = 0.0f;
    // Bursts due at the very start fire now, so a burst is visible on its first frame.
    EmitDue(-1.0f, 0.0f);
}

void ParticleSystem::Stop(bool clear) {
    m_playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    m_particles.clear();
    m_meshDirty = true;
}

void ParticleSystem::Emit(int count) {
    // In local space particles start around zero, and the object's matrix places them at draw
    // time.
    const Vector3 origin =
        worldSpace && gameObject() != nullptr ? transform()->position() : Vector3{};
    for (int i = 0; i < count; ++i) Birth(origin);
}

void ParticleSystem::Birth(const Vector3& origin) {
    // Tested before any random draw, so a dropped birth leaves the generator's sequence alone. A
    // negative limit counts as 0.
    if (static_cast<int>(m_particles.size()) >= std::max(0, maxParticles)) return;
    Particle p;
    p.position = origin;
    if (shapeRadius > 0.0f) {
        // Uniform over the disc: the square root spreads the radius evenly over the area.
        const float r = shapeRadius * std::sqrt(core::Random::value());
        const float a = core::Random::Range(0.0f, 2.0f * core::Mathf::PI);
        p.position += Vector3{r * std::cos(a), r * std::sin(a), 0.0f};
    }
    // The spread is centred on the direction: 90 degrees with a spread of 60 gives 60 to 120.
    const float half = std::clamp(spreadDegrees, 0.0f, 360.0f) * 0.5f;
    const float degrees =
        half > 0.0f ? directionDegrees + core::Random::Range(-half, half) : directionDegrees;
    const float radians = degrees * core::Mathf::PI / 180.0f;
    const float speed = startSpeed.Draw();
    p.velocity = {std::cos(radians) * speed, std::sin(radians) * speed, 0.0f};
    // One draw blends all channels together, so the result lies on the line between the two
    // colors. Equal colors use no draw.
    p.startColor = startColorMin == startColorMax
                       ? startColorMin
                       : Color::Lerp(startColorMin, startColorMax, core::Random::value());
    p.startSize = std::max(0.0f, startSize.Draw());
    p.lifetime = startLifetime.Draw();
    // Also rejects NaN. CurrentColor and CurrentSize divide by the lifetime and rely on it being
    // above 0.
    if (!(p.lifetime > 0.0f)) return;  // a particle that never lives is never born
    m_particles.push_back(p);
    m_meshDirty = true;
}

void ParticleSystem::EmitDue(float from, float to) {
    // Bursts whose time lies in (from, to].
    for (const Burst& burst : bursts) {
        // The open lower end keeps a burst on the border of two steps from firing twice. Passing
        // -1 as from lets bursts at time 0 in.
        if (burst.time > from && burst.time <= to) Emit(std::max(0, burst.count));
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (!(seconds > 0.0f)) return;
    // Age and move what lives; the dead leave by swapping with the last (order is not drawn
    // on, and the swap keeps a replay exact).
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // i stays where it is, so the particle moved into this slot is still aged and moved in
            // this step.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        // Velocity changes before position, so this step's gravity already acts on this step's
        // move.
        p.velocity += Vector3{gravity.x, gravity.y, 0.0f} * seconds;
        // Held at 0 because a long step would otherwise reverse the motion: drag 3 over 0.5
        // seconds gives a factor of -0.5.
        if (drag > 0.0f) p.velocity = p.velocity * std::max(0.0f, 1.0f - drag * seconds);
        p.position += p.velocity * seconds;
        ++i;
    }
    m_meshDirty = true;
    // Comes after the movement so that particles fly on once emission has ended.
    if (!isEmitting()) return;

    const float cycle = duration > 0.0f ? duration : 0.0f;
    float from = m_time;
    float to = m_time + seconds;
    if (rateOverTime > 0.0f) {
        // A one-shot system emits only up to its duration: at 0.9 of 1 second, a step of 0.3
        // counts as 0.1.
        const float emitSeconds = loop ? seconds : std::max(0.0f, std::min(to, cycle) - from);
        m_rateCarry += rateOverTime * emitSeconds;
        // The fraction is carried over so that low rates are not lost. At 10 per second and steps
        // of 0.25, the first step births 2 and keeps 0.5, and the next births 3.
        const int whole = static_cast<int>(std::floor(m_rateCarry));
        m_rateCarry -= static_cast<float>(whole);
        Emit(whole);
    }
    if (loop && cycle > 0.0f) {
        // A long frame may cross several cycle ends; each cycle's bursts fire once.
        while (to > cycle) {
            // With a cycle of 1, a clock at 0.8 and a step of 1.5, to is 2.3. The passes fire
            // (0.8, 1], the start bursts, (0, 1] and the start bursts again; (0, 0.3] follows
            // after the loop.
            EmitDue(from, cycle);
            to -= cycle;
            from = -1.0f;
            EmitDue(from, 0.0f);
            from = 0.0f;
        }
        EmitDue(from, to);
        m_time = to;
    } else {
        EmitDue(from, to);
        // The clock may run past duration here, which is what makes isEmitting false for a system
        // that does not loop.
        m_time = to;
    }
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (colorOverLifetime.empty()) return p.startColor;
    return p.startColor * colorOverLifetime.Evaluate(p.age / p.lifetime);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    // A start size of 2 with an end factor of 0.5 is 2 * 0.75 = 1.5 at half life.
    return p.startSize * core::Mathf::LerpUnclamped(1.0f, endSizeFactor,
                                                    core::Mathf::Clamp01(p.age / p.lifetime));
}

void ParticleSystem::BuildMesh(render::Mesh& mesh) const {
    const std::size_t n = m_particles.size();
    std::vector<Vector3> vertices;
    std::vector<core::Color32> colors;
    std::vector<core::Vector2> uv;
    std::vector<int> triangles;
    vertices.reserve(n * 4);
    colors.reserve(n * 4);
    uv.reserve(n * 4);
    triangles.reserve(n * 6);
    for (const Particle& p : m_particles) {
        const float h = CurrentSize(p) * 0.5f;
        const core::Color32 c = core::Color32::FromColor(CurrentColor(p));
        const int base = static_cast<int>(vertices.size());
        // Corners go bottom left, top left, top right, bottom right. The uvs below follow the same
        // order, and the two triangles share the diagonal from corner 0 to corner 2.
        vertices.push_back({p.position.x - h, p.position.y - h, p.position.z});
        vertices.push_back({p.position.x - h, p.position.y + h, p.position.z});
        vertices.push_back({p.position.x + h, p.position.y + h, p.position.z});
        vertices.push_back({p.position.x + h, p.position.y - h, p.position.z});
        for (int k = 0; k < 4; ++k) colors.push_back(c);
        uv.push_back({0.0f, 0.0f});
        uv.push_back({0.0f, 1.0f});
        uv.push_back({1.0f, 1.0f});
        uv.push_back({1.0f, 0.0f});
        for (int k : {0, 1, 2, 0, 2, 3}) triangles.push_back(base + k);
    }
    mesh.Clear();
    mesh.SetVertices(std::move(vertices));
    mesh.SetColors(std::move(colors));
    mesh.SetUVs(std::move(uv));
    mesh.SetTriangles(std::move(triangles));
}

void ParticleSystem::CollectDrawItems(const render::RenderContext&, render::DrawList& list) {
    if (!isActiveAndEnabled() || m_particles.empty()) return;
    if (!m_material) {
        m_material = std::make_shared<render::Material>();
        m_material->name = "Particles";
    }
    // Set on every collect that draws, so a change of texture or blending shows without a mesh
    // rebuild.
    m_material->SetMainTexture(texture ? texture : ParticleTextures::SoftDot());
    m_material->blend =
        additive ? render::BlendState::Additive() : render::BlendState::AlphaBlend();
    if (m_meshDirty) {
        // A mesh still held by a draw list of this frame is left to it; the next is new.
        if (m_mesh.use_count() > 1) m_mesh = std::make_shared<render::Mesh>();
        BuildMesh(*m_mesh);
        m_meshDirty = false;
    }
    render::DrawItem item;
    item.mesh = m_mesh;
    item.material = m_material;
    // World-space particles already hold world positions, and applying the object's matrix would
    // move them twice.
    item.world = worldSpace ? core::Matrix4x4::Identity() : transform()->localToWorldMatrix();
    item.layer = gameObject()->layer();
    item.sortingOrder = sortingOrder;
    item.depth = transform()->position().z;
    list.Add(std::move(item));
}

}  // namespace engine::fx
