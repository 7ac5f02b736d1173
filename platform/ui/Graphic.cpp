/*
 * Keeps a graphic's mesh and draw material up to date and rebuilds them only when needed. Setters
 * mark the vertices, material or layout dirty; the mesh is rebuilt through OnPopulateMesh when it
 * is next asked for, and PrepareMaterial refreshes a private material copy at draw time. The color
 * is baked into the vertices, while the renderer tint, which Update fades, goes into the material
 * and so costs no mesh rebuild.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VertexHelper.h"

namespace engine::ui {

namespace {

const render::Material& DefaultMaterial() {
    static const render::Material material;
    return material;
}

// One helper for every rebuild: meshes are built one at a time on the main thread.
VertexHelper& SharedVertexHelper() {
    static VertexHelper helper;
    return helper;
}

}  // namespace

Graphic::Graphic()
    : UIBehaviour(kGraphic),
      m_renderMaterial(std::make_shared<render::Material>()),
      m_mesh(std::make_shared<render::Mesh>()) {}

Graphic::~Graphic() = default;

void Graphic::SetColor(core::Color color) {
    if (color == m_color) return;
    m_color = color;
    SetVerticesDirty();
}

void Graphic::SetMaterial(std::shared_ptr<render::Material> material) {
    // No check for the same pointer: setting a material again still marks it dirty.
    m_material = std::move(material);
    SetMaterialDirty();
}

const render::Material& Graphic::materialForRendering() const {
    return m_material ? *m_material : DefaultMaterial();
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

void Graphic::SetLayoutDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void Graphic::SetAllDirty() {
    SetVerticesDirty();
    SetMaterialDirty();
    SetLayoutDirty();
}

void Graphic::Rebuild() {
    if (!m_verticesDirty) return;
    // Cleared before OnPopulateMesh, so a SetVerticesDirty call made while populating is kept and
    // leads to another build.
    m_verticesDirty = false;
    VertexHelper& vh = SharedVertexHelper();
    vh.Clear();
    OnPopulateMesh(vh);
    vh.FillMesh(*m_mesh);
    ++m_rebuildCount;
}

const render::Mesh& Graphic::mesh() {
    Rebuild();
    return *m_mesh;
}

core::Rect Graphic::GetPixelAdjustedRect() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect() : core::Rect{};
}

bool Graphic::Raycast(core::Vector2, const render::Camera*) const { return true; }

void Graphic::CrossFadeColor(core::Color target, float duration, bool ignoreTimeScale,
                             bool useAlpha) {
    if (!useAlpha) target.a = m_rendererColor.a;
    // Zero or negative durations apply at once and cancel a running fade, which also keeps Update
    // from dividing by zero.
    if (duration <= 0.0f) {
        m_rendererColor = target;
        m_fadeElapsed = -1.0f;
        return;
    }
    // Starts from the tint as it is now, so a fade that interrupts another one continues without a
    // jump.
    m_fadeFrom = m_rendererColor;
    m_fadeTo = target;
    m_fadeDuration = duration;
    m_fadeElapsed = 0.0f;
    m_fadeUnscaled = ignoreTimeScale;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    core::Color target = m_rendererColor;
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

void Graphic::Update() {
    if (m_fadeElapsed < 0.0f) return;
    m_fadeElapsed += m_fadeUnscaled ? core::Time::unscaledDeltaTime() : core::Time::deltaTime();
    // Clamped so that a long frame ends exactly on the target. With a duration of 0.2 s, 0.05 s
    // elapsed gives t = 0.25.
    const float t = std::min(1.0f, m_fadeElapsed / m_fadeDuration);
    m_rendererColor = core::Color::Lerp(m_fadeFrom, m_fadeTo, t);
    if (t >= 1.0f) m_fadeElapsed = -1.0f;
}

void Graphic::OnEnable() { SetAllDirty(); }

// A disabled graphic no longer counts in the layout, so only the layout is marked; OnEnable marks
// everything again.
void Graphic::OnDisable() { SetLayoutDirty(); }

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const core::Rect r = GetPixelAdjustedRect();
    const core::Color32 c = core::Color32::FromColor(m_color);
    // Corners run bottom left, top left, top right, bottom right, with matching texture
    // coordinates; the two triangles share the diagonal from vertex 0 to 2.
    vh.AddVert({r.x, r.y, 0.0f}, c, {0.0f, 0.0f});
    vh.AddVert({r.x, r.yMax(), 0.0f}, c, {0.0f, 1.0f});
    vh.AddVert({r.xMax(), r.yMax(), 0.0f}, c, {1.0f, 1.0f});
    vh.AddVert({r.xMax(), r.y, 0.0f}, c, {1.0f, 0.0f});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

// Returns the private copy, so the tint is never written into the shared default or the material
// set by the user. Group alpha multiplies the tint's alpha: 0.5 under a group at 0.5 draws with
// 0.25.
std::shared_ptr<const render::Material> Graphic::PrepareMaterial(float groupAlpha) {
    const std::shared_ptr<render::Texture2D> texture = mainTexture();
    const core::Color tint{m_rendererColor.r, m_rendererColor.g, m_rendererColor.b,
                           m_rendererColor.a * groupAlpha};
    // A material set on the graphic may have been changed since the last draw (tweened
    // properties), so its copy is refreshed every time; the default one only on change.
    const bool refresh = m_material != nullptr || m_materialDirty || texture.get() != m_lastTexture ||
                         groupAlpha != m_lastAlpha || !(tint == m_lastTint);
    if (!refresh) return m_renderMaterial;
    const render::Material& source = materialForRendering();
    *m_renderMaterial = source;
    // Without a texture the copy keeps whatever main texture the source material has.
    if (texture) m_renderMaterial->SetMainTexture(texture);
    if (!(tint == core::Color::White())) {
        // The tint multiplies the source's own color instead of replacing it; a source without
        // "_Color" counts as white.
        const core::Color base =
            source.HasProperty("_Color") ? source.color() : core::Color::White();
        m_renderMaterial->SetColor(base * tint);
    }
    m_materialDirty = false;
    // Held only to compare addresses on the next draw, never dereferenced here.
    m_lastTexture = texture.get();
    m_lastAlpha = groupAlpha;
    m_lastTint = tint;
    return m_renderMaterial;
}

std::shared_ptr<const render::Mesh> Graphic::PreparedMesh() {
    Rebuild();
    return m_mesh;
}

}  // namespace engine::ui
