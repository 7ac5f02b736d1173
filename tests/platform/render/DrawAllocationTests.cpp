// Counts heap allocations of the whole test program, so that a draw can be shown to allocate
// nothing once the rasterizer has warmed up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Every throwing and non-throwing, single and array form, so that no allocation bypasses the
// count and every block is freed by the matching function.
namespace {
void* Allocate(std::size_t size) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace engine::render {
namespace {

using core::Color;

TEST(RasterizerAllocations, DrawsAllocateNothingOnceWarm) {
    auto picture = std::make_shared<Texture2D>(16, 16);
    picture->Fill({200, 100, 50, 180});
    Material ui;
    ui.SetMainTexture(picture);
    ui.SetColor({1, 0.5f, 1, 0.8f});
    Material copy(Shader::BlitCopy());
    copy.SetMainTexture(picture);
    Material custom = testing::VertexColorMaterial(BlendState::AlphaBlend());
    Texture2D target(64, 48);
    const auto quad = testing::MakeQuad({3.5f, 2.25f, 40, 30}, Color{1, 1, 1, 0.5f});
    const std::vector<RasterVertex> turned{{{10, 2}, {0, 0}, Color::White()},
                                           {{40, 12}, {1, 0}, Color::White()},
                                           {{20, 40}, {0, 1}, {0, 1, 0, 1}}};
    const std::vector<int> one{0, 1, 2};
    Mesh mesh = Mesh::Quad({-8, -8, 16, 16});
    const Matrix4x4 place = Matrix4x4::TRS({30, 20, 0}, 30, {1.5f, 1.5f, 1});
    Rasterizer rasterizer;
    auto drawAll = [&] {
        rasterizer.DrawTriangles(target, quad.vertices, quad.indices, ui);
        rasterizer.DrawTriangles(target, turned, one, ui);
        rasterizer.DrawTriangles(target, quad.vertices, quad.indices, copy, RectInt{5, 5, 20, 20});
        rasterizer.DrawTriangles(target, quad.vertices, quad.indices, custom);
        rasterizer.DrawMesh(target, mesh, place, ui);
    };
    drawAll();  // the fragment and placement buffers grow once
    const long before = g_allocations.load();
    for (int i = 0; i < 20; ++i) drawAll();
    EXPECT_EQ(g_allocations.load() - before, 0);
    // The counter does see allocations.
    auto probe = std::make_unique<int>(1);
    EXPECT_GT(g_allocations.load() - before, 0);
}

}  // namespace
}  // namespace engine::render
