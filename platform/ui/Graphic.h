#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/ui/UIBehaviour.h"

namespace engine::render {
class Camera;
class Material;
class Mesh;
class Texture2D;
}  // namespace engine::render

namespace engine::ui {

class Canvas;
class RectTransform;
class VertexHelper;

// Something a canvas draws: a mesh in the object's rectangle, tinted by color, drawn with a
// material (the UI default one unless set) and a main texture. Subclasses describe their mesh in
// OnPopulateMesh; the mesh is kept and rebuilt only after SetVerticesDirty (a color, sprite or
// fill change, or the rectangle changing size). raycastTarget graphics receive pointer events.
// The object should have a RectTransform.
class Graphic : public UIBehaviour {
public:
    ~Graphic() override;

    core::Color color() const { return m_color; }
    virtual void SetColor(core::Color color);

    // The material set on this graphic, or null for the UI default.
    const std::shared_ptr<render::Material>& material() const { return m_material; }
    void SetMaterial(std::shared_ptr<render::Material> material);
    // The material drawn with: the one set, or the shared UI default.
    const render::Material& materialForRendering() const;

    // The texture shown ("_MainTex" of the material drawn with); null shows white.
    virtual std::shared_ptr<render::Texture2D> mainTexture() const { return nullptr; }

    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The canvas this graphic is on (the nearest one above it), or null.
    Canvas* canvas() const;

    // The mesh must be rebuilt before the next draw.
    void SetVerticesDirty() { m_verticesDirty = true; }
    // The material or texture changed (picked up at the next draw).
    void SetMaterialDirty() { m_materialDirty = true; }
    // The preferred size may have changed: layouts above are rebuilt.
    virtual void SetLayoutDirty();
    void SetAllDirty();
    bool verticesDirty() const { return m_verticesDirty; }

    // Builds the mesh now if it is dirty.
    void Rebuild();
    // The mesh as last built (rebuilt first if dirty).
    const render::Mesh& mesh();
    // How many times the mesh has been built, for checking that clean graphics are not rebuilt.
    int rebuildCount() const { return m_rebuildCount; }

    // The rectangle the mesh fills, local coordinates.
    core::Rect GetPixelAdjustedRect() const;

    // Whether a screen point inside the rectangle really hits this graphic; the default accepts.
    virtual bool Raycast(core::Vector2 screenPoint, const render::Camera* eventCamera) const;

    // A second tint on top of color, changed without rebuilding the mesh (button transitions).
    core::Color rendererColor() const { return m_rendererColor; }
    void SetRendererColor(core::Color color) { m_rendererColor = color; }
    // Moves the renderer tint to target over duration seconds (0: at once). Without useAlpha the
    // alpha stays; with ignoreTimeScale real time is used.
    void CrossFadeColor(core::Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // The material and mesh for one draw with the canvas groups' alpha; used by the canvas.
    std::shared_ptr<const render::Material> PrepareMaterial(float groupAlpha);
    std::shared_ptr<const render::Mesh> PreparedMesh();

protected:
    Graphic();

    // Fills vh with this graphic's vertices and triangles. The default is one quad over the
    // rectangle in color.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // The mesh as last built, not rebuilt first, for a subclass that patches a few vertices
    // in place (Mesh::SetColorsAt) instead of rebuilding a large mesh.
    render::Mesh& EditBuiltMesh() { return *m_mesh; }

    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    core::Color m_color = core::Color::White();
    std::shared_ptr<render::Material> m_material;
    std::shared_ptr<render::Material> m_renderMaterial;
    std::shared_ptr<render::Mesh> m_mesh;
    bool m_verticesDirty = true;
    bool m_materialDirty = true;
    int m_rebuildCount = 0;
    // What the render material was last made from, to skip refreshing it when nothing changed.
    const render::Texture2D* m_lastTexture = nullptr;
    float m_lastAlpha = -1.0f;
    core::Color m_lastTint;

    core::Color m_rendererColor = core::Color::White();
    core::Color m_fadeFrom;
    core::Color m_fadeTo;
    float m_fadeDuration = 0.0f;
    float m_fadeElapsed = -1.0f;  // < 0: no fade running
    bool m_fadeUnscaled = false;
};

}  // namespace engine::ui
