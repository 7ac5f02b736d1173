/*
 * Offers two ways to draw: at once into a given target, or queued for cameras. The Blit overloads
 * and DrawMeshNow write pixels before they return, while DrawMesh only hands an item to
 * Camera::QueueDraw. The immediate calls use the same rasterizer as the cameras.
 */
#include "platform/render/Graphics.h"

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace engine::render {

Rasterizer& Graphics::SharedRasterizer() {
    static Rasterizer rasterizer;
    return rasterizer;
}

void Graphics::Blit(const std::shared_ptr<Texture2D>& source, RenderTexture& destination,
                    const Material& material) {
    const float w = static_cast<float>(destination.width());
    const float h = static_cast<float>(destination.height());
    // Positions are destination pixels and the second pair runs 0..1 across the texture, so the
    // quad covers the whole destination whatever the source size. Its two triangles share the
    // diagonal from corner 0 to corner 2.
    const RasterVertex corners[4] = {
        {{0, 0}, {0, 0}, core::Color::White()},
        {{0, h}, {0, 1}, core::Color::White()},
        {{w, h}, {1, 1}, core::Color::White()},
        {{w, 0}, {1, 0}, core::Color::White()},
    };
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (source) {
        // The texture is set on a copy, so the caller's material is unchanged. With a null source
        // the material draws with what it already has.
        Material bound(material);
        bound.SetTexture("_MainTex", source);
        SharedRasterizer().DrawTriangles(destination.ColorBuffer(), corners, kQuad, bound);
    } else {
        SharedRasterizer().DrawTriangles(destination.ColorBuffer(), corners, kQuad, material);
    }
}

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination,
                    const Material& material) {
    Blit(source.ColorTexture(), destination, material);
}

void Graphics::Blit(const std::shared_ptr<Texture2D>& source, RenderTexture& destination) {
    static const Material copy(Shader::BlitCopy());
    Blit(source, destination, copy);
}

void Graphics::DrawMeshNow(const Mesh& mesh, const Matrix4x4& objectToPixels,
                           const Material& material, RenderTexture& target,
                           std::optional<RectInt> clip) {
    SharedRasterizer().DrawMesh(target.ColorBuffer(), mesh, objectToPixels, material, clip);
}

void Graphics::DrawMesh(const Mesh& mesh, const Matrix4x4& world, const Material& material,
                        int layer, Camera* camera, int sortingOrder) {
    DrawItem item;
    // Mesh and material are copied because drawing happens later; the caller may change or destroy
    // its own straight after this call.
    item.mesh = std::make_shared<const Mesh>(mesh);
    item.material = std::make_shared<const Material>(material);
    item.world = world;
    item.layer = layer;
    item.sortingOrder = sortingOrder;
    // The transformed origin's z, so queued meshes sort by depth alongside items from
    // DrawItem::OnObject.
    item.depth = world.MultiplyPoint({}).z;
    Camera::QueueDraw(std::move(item), camera);
}

}  // namespace engine::render
