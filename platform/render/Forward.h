#pragma once

// Forward declarations of the renderer's types, for headers that only pass them around.
namespace engine::render {

class Camera;
class DrawList;
class Graphics;
class Material;
class Mesh;
class MeshRenderer;
class Rasterizer;
class RenderTexture;
class Renderer;
class Screen;
class Shader;
class Texture2D;
struct Bounds;
struct CameraView;
struct DrawItem;
struct Fragment;
struct RectInt;
struct RenderContext;
struct ShaderContext;

}  // namespace engine::render
