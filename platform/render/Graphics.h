#pragma once

#include <memory>
#include <optional>

#include "platform/render/Matrix4x4.h"
#include "platform/render/RectInt.h"

namespace engine::render {

class Camera;
class Material;
class Mesh;
class Rasterizer;
class RenderTexture;
class Texture2D;

// Immediate drawing into render targets, outside any camera.
class Graphics {
public:
    // Draws material over the whole of destination: one quad from the bottom-left to the
    // top-right corner with uv (0, 0) .. (1, 1) and white vertices. When source is given it is
    // the quad's "_MainTex" (for this draw only; the material is not changed). Blending is the
    // material's. The source may be destination itself: the shader reads the picture as it was
    // before the draw.
    static void Blit(const std::shared_ptr<Texture2D>& source, RenderTexture& destination,
                     const Material& material);
    static void Blit(const RenderTexture& source, RenderTexture& destination, const Material& material);
    // Copies source into destination, scaled to its size with the source's filter mode.
    static void Blit(const std::shared_ptr<Texture2D>& source, RenderTexture& destination);

    // Draws mesh now into target; objectToPixels takes mesh coordinates to target pixels.
    static void DrawMeshNow(const Mesh& mesh, const Matrix4x4& objectToPixels,
                            const Material& material, RenderTexture& target,
                            std::optional<RectInt> clip = std::nullopt);

    // Queues mesh for the cameras: drawn by camera's next render in this frame (every camera's,
    // when camera is null) like a renderer's item on layer, culled by the camera's mask. The mesh
    // and material are copied now, so changing them afterwards (the next stamp of a stroke)
    // does not change this draw.
    static void DrawMesh(const Mesh& mesh, const Matrix4x4& world, const Material& material,
                         int layer, Camera* camera = nullptr, int sortingOrder = 0);

    // The rasterizer shared by all drawing on the main thread.
    static Rasterizer& SharedRasterizer();
};

}  // namespace engine::render
