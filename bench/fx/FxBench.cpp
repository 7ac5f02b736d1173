// The particle system and the line renderer against plain loops doing the same work on the
// same data, in the same run:
//   update   1,000 particles moved one frame (gravity, drag, aging) by ParticleSystem::Simulate
//            and by a loop over a plain array of the same particles
//   mesh     their quads written into a mesh by ParticleSystem::BuildMesh and by a loop writing
//            the same four vertices, colors, uvs and six indices per particle
//   draw     the 1,000 quads drawn additively with a soft-dot texture into a 1080x1920 frame
//            through a camera, and by a loop adding the same texture's pixels into a buffer
//   line200  the mesh of a 200-point polyline (mitred, width and color gradient) by
//            LineRenderer::BuildMesh and by a loop writing one plain quad per segment
// Each result is checked against its peer (positions, meshes, the frame's light, the ribbon's
// area); the program stops with status 1 when they disagree beyond the bound it prints.
//
//   ninja -C build/release bench_fx && build/release/bench/fx/bench_fx
// stdout: one line per case, "fx CASE ours_us=X plain_us=Y ratio=X/Y".
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/fx/LineRenderer.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/ParticleTextures.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace {

using engine::core::Color;
using engine::core::Color32;
using engine::core::Vector2;
using engine::core::Vector3;
using engine::fx::Particle;
using engine::fx::ParticleSystem;

constexpr int kParticles = 1000;
// The agreement check runs 60 of these steps, which makes one simulated second.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kFrameW = 1080;
constexpr int kFrameH = 1920;
// Gravity and drag are read both by the World constructor, which hands them to the system, and by
// PlainStep, so changing them here keeps the two sides comparable.
constexpr float kGravity = -2.0f;
constexpr float kDrag = 0.5f;

// One engine for the whole run, with a camera over a 1080 x 1920 frame where a world unit is
// a pixel, and a system holding 1,000 long-lived particles spread over it.
struct World {
    World() {
        engine::core::Log::SetEcho(false);
        frame = std::make_shared<engine::render::RenderTexture>(kFrameW, kFrameH);
        engine::core::GameObject* eye = engine::core::GameObject::Create("Camera");
        eye->transform()->SetLocalPosition({kFrameW / 2.0f, kFrameH / 2.0f, -10});
        camera = eye->AddComponent<engine::render::Camera>();
        // Half the frame height, 960, makes the view 1920 units tall, which is what gives one
        // world unit per pixel and lets PlainDraw use positions as pixel coordinates.
        camera->orthographicSize = kFrameH / 2.0f;
        camera->backgroundColor = Color{0.05f, 0.05f, 0.2f, 1};
        camera->SetTargetTexture(frame);
        // This object lives until the constructor returns, so the system is created and all its
        // fields below are set within its lifetime.
        engine::core::ConstructionScope building;
        system = engine::core::GameObject::Create("Burst")->AddComponent<ParticleSystem>();
        system->playOnAwake = false;
        system->maxParticles = kParticles;
        // Far longer than the check runs: its 60 steps add only one unit of age, so no particle
        // expires there and both lists keep the same order for the comparison by index.
        system->startLifetime = 1e6f;
        system->startSpeed = {10.0f, 200.0f};
        system->startSize = 16.0f;
        system->startColorMin = {1, 0.3f, 0.1f, 0.8f};
        system->startColorMax = {0.2f, 0.6f, 1, 0.8f};
        system->gravity = {0, kGravity};
        system->drag = kDrag;
    }
    // Puts the shared system back to a known start. The generator is reseeded before Emit so that
    // every case begins from the same random state, whatever ran before it. Each benchmark calls
    // this once ahead of its timed loop, because update cases leave the particles moved.
    void Refill() {
        engine::core::Random::InitState(5);
        system->Clear();
        system->transform()->SetLocalPosition({kFrameW / 2.0f, kFrameH / 2.0f, 0});
        // About the centre x of 540, a radius of 500 spans 40 to 1040, which leaves room for the
        // 8-unit half size of a quad inside the 1080-wide frame.
        system->shapeRadius = 500.0f;
        system->Emit(kParticles);
    }
    // Declared first, so the engine exists before the constructor body creates any game object and
    // is destroyed after the other members. The camera and system pointers below are not owned by
    // World, which never deletes them.
    engine::core::Engine engine;
    std::shared_ptr<engine::render::RenderTexture> frame;
    engine::render::Camera* camera = nullptr;
    ParticleSystem* system = nullptr;
};

// Built on the first call and kept until the program exits. Agree makes that call before the
// benchmarks run, so construction is not part of any timing.
World& TheWorld() {
    static World world;
    return world;
}

// The plain peer of one Simulate step.
void PlainStep(std::vector<Particle>& particles, float dt) {
    for (std::size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // An expired particle is overwritten by the last one and the index stays put, so the
            // particle moved in is still aged and moved in this step. The reference must not be
            // used after pop_back, since it may have named the removed element.
            p = particles.back();
            particles.pop_back();
            continue;
        }
        // The order matters: gravity, then drag, then the move with the new velocity. From rest,
        // one step gives a y velocity of -0.0333, drag scales it by 0.9917 to about -0.0331, and
        // the particle drops about 0.00055. Another order would drift from the result that Agree
        // compares.
        p.velocity.y += kGravity * dt;
        p.velocity = p.velocity * (1.0f - kDrag * dt);
        p.position += p.velocity * dt;
        ++i;
    }
}

void PlainMesh(const std::vector<Particle>& particles, std::vector<Vector3>& v,
               std::vector<Color32>& c, std::vector<Vector2>& uv, std::vector<int>& t) {
    // Clearing keeps the capacity, so once the buffers have grown in the first pass, later passes
    // over the same particles do not allocate.
    v.clear();
    c.clear();
    uv.clear();
    t.clear();
    for (const Particle& p : particles) {
        const float h = p.startSize * 0.5f;
        const Color32 color = Color32::FromColor(p.startColor);
        const int base = static_cast<int>(v.size());
        // Corners run lower left, upper left, upper right, lower right, and the uvs below follow
        // the same order. Agree compares vertices for exact equality, so this order is part of the
        // contract.
        v.push_back({p.position.x - h, p.position.y - h, p.position.z});
        v.push_back({p.position.x - h, p.position.y + h, p.position.z});
        v.push_back({p.position.x + h, p.position.y + h, p.position.z});
        v.push_back({p.position.x + h, p.position.y - h, p.position.z});
        for (int k = 0; k < 4; ++k) c.push_back(color);
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        // Two triangles share the diagonal from corner 0 to corner 2. For the second particle the
        // base is 4, giving 4, 5, 6 and 4, 6, 7.
        for (int k : {0, 1, 2, 0, 2, 3}) t.push_back(base + k);
    }
}

// Adds each particle's dot (nearest texel, 8-bit additive as the rasterizer blends) into rgb.
void PlainDraw(const std::vector<Particle>& particles, std::vector<Color32>& pixels) {
    const engine::render::Texture2D& dot = *engine::fx::ParticleTextures::SoftDot();
    const Color32 background = Color32::FromColor({0.05f, 0.05f, 0.2f, 1});
    // Every call starts from the background; otherwise the additive dots would pile up from one
    // iteration to the next. The fill touches 2,073,600 pixels, while 1,000 dots of 16 by 16 blend
    // at most 256,000.
    std::fill(pixels.begin(), pixels.end(), background);
    for (const Particle& p : particles) {
        const Color32 c = Color32::FromColor(p.startColor);
        const int size = static_cast<int>(p.startSize);
        const int x0 = static_cast<int>(std::lround(p.position.x - p.startSize * 0.5f));
        const int y0 = static_cast<int>(std::lround(p.position.y - p.startSize * 0.5f));
        for (int y = 0; y < size; ++y) {
            const int py = y0 + y;
            if (py < 0 || py >= kFrameH) continue;
            for (int x = 0; x < size; ++x) {
                const int px = x0 + x;
                if (px < 0 || px >= kFrameW) continue;
                const Color32 t = dot.GetPixel32(x * dot.width() / size, y * dot.height() / size);
                // Only the texel's alpha is used, scaled by the particle's. With a texel alpha of
                // 128 and a particle alpha of 204 this gives 102 after integer division.
                const int a = t.a * c.a / 255;
                Color32& d = pixels[static_cast<std::size_t>(px + py * kFrameW)];
                // The sum is formed as an int and capped before narrowing; without the cap, 250 +
                // 20 would wrap to 14 and a bright overlap would turn dark.
                d.r = static_cast<std::uint8_t>(std::min(255, d.r + c.r * a / 255));
                d.g = static_cast<std::uint8_t>(std::min(255, d.g + c.g * a / 255));
                d.b = static_cast<std::uint8_t>(std::min(255, d.b + c.b * a / 255));
            }
        }
    }
}

void OursUpdate(benchmark::State& state) {
    World& w = TheWorld();
    w.Refill();
    for (auto _ : state) {
        w.system->Simulate(kStep);
        benchmark::DoNotOptimize(w.system->particles().data());
    }
}

void PlainUpdate(benchmark::State& state) {
    World& w = TheWorld();
    w.Refill();
    // Works on a copy of the refilled particles, so the plain loop starts from the same state as
    // OursUpdate and leaves the system untouched.
    std::vector<Particle> particles = w.system->particles();
    for (auto _ : state) {
        PlainStep(particles, kStep);
        benchmark::DoNotOptimize(particles.data());
    }
}

void OursMesh(benchmark::State& state) {
    World& w = TheWorld();
    w.Refill();
    // The mesh is kept outside the loop, as PlainMeshBench keeps its vectors, so both sides write
    // into the same storage object on every iteration.
    engine::render::Mesh mesh;
    for (auto _ : state) {
        w.system->BuildMesh(mesh);
        benchmark::DoNotOptimize(mesh.vertices().data());
    }
}

void PlainMeshBench(benchmark::State& state) {
    World& w = TheWorld();
    w.Refill();
    std::vector<Vector3> v;
    std::vector<Color32> c;
    std::vector<Vector2> uv;
    std::vector<int> t;
    for (auto _ : state) {
        PlainMesh(w.system->particles(), v, c, uv, t);
        benchmark::DoNotOptimize(v.data());
    }
}

void OursDraw(benchmark::State& state) {
    World& w = TheWorld();
    w.Refill();
    for (auto _ : state) {
        w.camera->Render();
        benchmark::DoNotOptimize(w.frame->ColorBuffer().Pixels().data());
    }
}

void PlainDrawBench(benchmark::State& state) {
    World& w = TheWorld();
    w.Refill();
    std::vector<Color32> pixels(static_cast<std::size_t>(kFrameW * kFrameH));
    for (auto _ : state) {
        PlainDraw(w.system->particles(), pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// A 200-point wave, about 1,000 units long.
std::vector<Vector3> Wave() {
    std::vector<Vector3> points;
    for (int i = 0; i < 200; ++i) {
        // Points are 5 apart in x, from 0 to 995, so no two coincide and PlainLineQuads can divide
        // by each segment's length. All lie at z = 0, which its flat normal relies on.
        const float x = static_cast<float>(i) * 5.0f;
        points.push_back({x, 100.0f * std::sin(x * 0.01f), 0});
    }
    return points;
}

constexpr float kLineWidth = 12.0f;

void OursLine(benchmark::State& state) {
    const auto points = Wave();
    const auto gradient = engine::fx::Gradient::TwoColors({1, 0, 0, 1}, {0, 0, 1, 1});
    engine::render::Mesh mesh;
    for (auto _ : state) {
        // The same width goes in for both width arguments, since the plain quads have one constant
        // width.
        engine::fx::LineRenderer::BuildMesh(points, kLineWidth, kLineWidth, gradient, mesh);
        benchmark::DoNotOptimize(mesh.vertices().data());
    }
}

// One rectangle per segment, the color of its start: what a line costs without joins.
void PlainLineQuads(const std::vector<Vector3>& points, std::vector<Vector3>& v,
                    std::vector<Color32>& c, std::vector<int>& t) {
    v.clear();
    c.clear();
    t.clear();
    const auto gradient = engine::fx::Gradient::TwoColors({1, 0, 0, 1}, {0, 0, 1, 1});
    // Writing the bound as i + 1 avoids the unsigned wrap that size() - 1 would give on an empty
    // list. The 200 points make 199 quads.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector3 d = points[i + 1] - points[i];
        const float length = d.Magnitude();
        // The direction turned by 90 degrees and scaled to half the width. A segment of (5, 0)
        // gives n = (0, 6), so its corners lie 6 units to either side. Neighbouring points must
        // differ, or the length is zero.
        const Vector3 n{-d.y / length * kLineWidth * 0.5f, d.x / length * kLineWidth * 0.5f, 0};
        const int base = static_cast<int>(v.size());
        v.insert(v.end(), {points[i] + n, points[i] - n, points[i + 1] + n, points[i + 1] - n});
        const Color32 color = Color32::FromColor(
            gradient.Evaluate(static_cast<float>(i) / static_cast<float>(points.size() - 1)));
        for (int k = 0; k < 4; ++k) c.push_back(color);
        // The corners are stored as start plus n, start minus n, end plus n, end minus n, so the
        // shared diagonal here runs from 0 to 3, unlike in PlainMesh.
        for (int k : {0, 2, 3, 0, 3, 1}) t.push_back(base + k);
    }
}

void PlainLine(benchmark::State& state) {
    const auto points = Wave();
    std::vector<Vector3> v;
    std::vector<Color32> c;
    std::vector<int> t;
    for (auto _ : state) {
        PlainLineQuads(points, v, c, t);
        benchmark::DoNotOptimize(v.data());
    }
}

// Sums half the absolute cross product of each triangle in the xy plane. Winding therefore does
// not matter, and overlapping triangles count in full. For the plain quads the total is the width
// times the length of the polyline.
double Area(const std::vector<Vector3>& v, const std::vector<int>& t) {
    double sum = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        sum += 0.5 * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return sum;
}

class Summary : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medianUs;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                // The adjusted time is in the run's own unit, so dividing by that unit's
                // multiplier gives seconds and 1e6 turns them into microseconds: 0.0025 ms becomes
                // 0.0025 * 1e6 / 1e3 = 2.5.
                medianUs[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * 1e6 /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }
};

// The checks: each peer must give the same result as ours.
bool Agree() {
    World& w = TheWorld();
    // Failures are gathered here instead of returning at once, so every check prints its figure
    // even when an earlier one fails.
    bool ok = true;
    w.Refill();
    std::vector<Particle> plain = w.system->particles();
    for (int i = 0; i < 60; ++i) {
        w.system->Simulate(kStep);
        PlainStep(plain, kStep);
    }
    float worst = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        worst =
            std::max(worst, (plain[i].position - w.system->particles()[i].position).Magnitude());
    }
    std::printf("fx check update: largest position difference %.6f (bound 0.001)\n", worst);
    ok = ok && worst <= 1e-3f && plain.size() == w.system->particles().size();

    engine::render::Mesh mesh;
    w.system->BuildMesh(mesh);
    std::vector<Vector3> v;
    std::vector<Color32> c;
    std::vector<Vector2> uv;
    std::vector<int> t;
    PlainMesh(w.system->particles(), v, c, uv, t);
    const bool same = mesh.vertices() == v && mesh.colors() == c && mesh.triangles() == t;
    std::printf("fx check mesh: %s\n", same ? "identical" : "DIFFERENT");
    ok = ok && same;

    // The update check has moved the particles, so they are refilled before drawing. Both sides
    // then draw the same set.
    w.Refill();
    w.camera->Render();
    std::vector<Color32> pixels(static_cast<std::size_t>(kFrameW * kFrameH));
    PlainDraw(w.system->particles(), pixels);
    // Totals are kept in double because a frame can add up to about 1.6 billion, past the range
    // where a float holds whole numbers exactly. Summing ignores where the light falls, so small
    // differences in texel placement are left to the 3% bound.
    double oursLight = 0;
    double plainLight = 0;
    const auto frame = w.frame->ColorBuffer().Pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        oursLight += frame[i].r + frame[i].g + frame[i].b;
        plainLight += pixels[i].r + pixels[i].g + pixels[i].b;
    }
    const double lightRatio = oursLight / plainLight;
    std::printf("fx check draw: light of the frame ours/plain %.4f (bound 0.97 .. 1.03)\n",
                lightRatio);
    ok = ok && lightRatio > 0.97 && lightRatio < 1.03;

    const auto points = Wave();
    // A default gradient is enough here, as only the area of the ribbon is compared.
    engine::fx::LineRenderer::BuildMesh(points, kLineWidth, kLineWidth, engine::fx::Gradient(),
                                        mesh);
    std::vector<Vector3> lv;
    std::vector<Color32> lc;
    std::vector<int> lt;
    PlainLineQuads(points, lv, lc, lt);
    const double areaRatio = Area(mesh.vertices(), mesh.triangles()) / Area(lv, lt);
    std::printf("fx check line200: ribbon area ours/plain %.4f (bound 0.98 .. 1.02)\n", areaRatio);
    ok = ok && areaRatio > 0.98 && areaRatio < 1.02;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("ours/update", OursUpdate);
    benchmark::RegisterBenchmark("plain/update", PlainUpdate);
    benchmark::RegisterBenchmark("ours/mesh", OursMesh);
    benchmark::RegisterBenchmark("plain/mesh", PlainMeshBench);
    benchmark::RegisterBenchmark("ours/draw", OursDraw);
    benchmark::RegisterBenchmark("plain/draw", PlainDrawBench);
    benchmark::RegisterBenchmark("ours/line200", OursLine);
    benchmark::RegisterBenchmark("plain/line200", PlainLine);
    std::vector<char*> args(argv, argv + argc);
    // Both strings must outlive Initialize, because args holds pointers into them. Any argument on
    // the command line drops both defaults, so a caller who passes one must also ask for
    // repetitions to get medians.
    std::string reps = "--benchmark_repetitions=5";
    std::string unit = "--benchmark_time_unit=us";
    if (argc == 1) {
        args.push_back(reps.data());
        args.push_back(unit.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (!Agree()) {
        std::printf("fx: ours and the plain loops disagree; no figures\n");
        return 1;
    }
    Summary summary;
    summary.SetOutputStream(&std::cerr);
    summary.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&summary);
    for (const char* name : {"update", "mesh", "draw", "line200"}) {
        // A case without a recorded median reads as 0 from the map, and the test below skips its
        // line. This happens when a filter leaves it out or when there are no repetitions to
        // aggregate.
        const double ours = summary.medianUs["ours/" + std::string(name)];
        const double plain = summary.medianUs["plain/" + std::string(name)];
        if (ours <= 0 || plain <= 0) continue;
        std::printf("fx %s ours_us=%.1f plain_us=%.1f ratio=%.2f\n", name, ours, plain,
                    ours / plain);
    }
    return 0;
}
