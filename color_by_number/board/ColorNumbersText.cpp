/*
 * Prints every number of the level as one mesh by copying digit quads out of a single laid-out
 * strip. OnPopulateMesh lets the base text produce that strip, then sends each numbered, uncolored
 * shape through AddNumber and AddVerticies and records its vertex range in m_first and m_count.
 * HideNumber later uses those ranges to blank one number in the built mesh, and asks for a full
 * rebuild when they may be stale. Sizes depend on m_builtScale, which is fixed at the start of a
 * build and compared with the current scale in Update.
 */
#include "color_by_number/board/ColorNumbersText.h"

#include <algorithm>
#include <cmath>

#include "color_by_number/board/BoardMapping.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VertexHelper.h"

namespace colorwood::bynumber {

using engine::core::Color32;
using engine::core::Vector2;
using engine::ui::UIVertex;

namespace {

constexpr const char* kDigitStrip = "0123456789";
// Ten digits of six vertices, so the quad of digit d starts at vertex 6 * d.
constexpr std::size_t kStripVertices = 60;

}  // namespace

ColorNumbersText::ColorNumbersText() { SetText(kDigitStrip); }

void ColorNumbersText::SetLevel(std::shared_ptr<const ShapesData> level) {
    m_level = std::move(level);
    SetVerticesDirty();
}

void ColorNumbersText::SetViewScale(float pixelsPerUnit) {
    // Zero, negative, infinite and NaN scales are all stored as 0, which makes CurrentViewScale
    // read the transform instead.
    m_viewScale = std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.0f ? pixelsPerUnit : 0.0f;
    SetVerticesDirty();
}

float ColorNumbersText::CurrentViewScale() const {
    if (m_viewScale > 0.0f) return m_viewScale;
    const engine::core::Vector3 axis =
        transform()->localToWorldMatrix().MultiplyVector({1.0f, 0.0f, 0.0f});
    // The length of the transformed x axis, so turning the board in its plane does not change the
    // scale. The fallback of 1 keeps NumberSizeFor from dividing by zero.
    const float scale = std::sqrt(axis.x * axis.x + axis.y * axis.y);
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

void ColorNumbersText::Update() {
    // A zoom of a few percent leaves the numbers as they are; more lays them out again.
    const float scale = CurrentViewScale();
    // Measured against the last built scale, not the last frame, so a slow zoom still adds up:
    // built at 2.0, the numbers stay until the scale leaves 1.94 to 2.06.
    if (std::fabs(scale - m_builtScale) > 0.03f * m_builtScale) SetVerticesDirty();
    Text::Update();
}

std::vector<int> ColorNumbersText::GetDigits(std::int64_t n) {
    std::vector<int> digits;
    if (n < 0) return digits;
    // The body runs once even for 0, which therefore gives one digit; 120 gives {0, 2, 1}.
    do {
        digits.push_back(int(n % 10));
        n /= 10;
    } while (n > 0);
    return digits;
}

float ColorNumbersText::NumberSizeFor(const Shape& shape) const {
    if (!m_level || m_level->imageWidth <= 0 || m_level->imageHeight <= 0) return 0.0f;
    const engine::core::Rect r = rectTransform()->rect();
    const BoardMapping mapping(*m_level, {r.width, r.height}, rectTransform()->pivot());
    // The smaller axis scale is used so that the box fits the shape in both directions when the
    // picture is stretched.
    const float unitsPerPixel = std::min(mapping.UnitsPerPixelX(), mapping.UnitsPerPixelY());
    const float scale = m_builtScale;
    // Screen pixels: the room in the shape, capped by the largest font size.
    const float room = float(std::max(0, shape.numberSize)) * unitsPerPixel * scale;
    // With numberSize 20, 0.5 units per pixel and scale 2 the room is 20 screen pixels. Limits of
    // 12 and 40 leave it at 20, and dividing by the scale returns 10 units.
    const float onScreen = std::min(float(resizeTextMaxSize()), room);
    const float smallest = std::max(float(resizeTextMinSize()), 10.0f * MinSizeToShow);
    // The second test hides a shape without room even when both minimums are 0.
    if (!(onScreen >= smallest) || !(onScreen > 0.0f)) return 0.0f;
    return onScreen / scale;
}

void ColorNumbersText::AddVerticies(const Shape& shape, const std::vector<int>& digits,
                                    const std::vector<UIVertex>& glyphVerts,
                                    std::vector<UIVertex>& out) const {
    if (digits.empty() || glyphVerts.size() < kStripVertices) return;
    const float size = NumberSizeFor(shape);
    if (size <= 0.0f) return;
    // One gap fewer than digits; the empty check above keeps this unsigned subtraction from
    // wrapping.
    float totalWidth = float(digits.size() - 1) * LetterSpacing;
    float maxHeight = 0.0f;
    for (const int d : digits) {
        const std::size_t v = std::size_t(d) * 6;
        totalWidth += std::fabs(glyphVerts[v].position.x - glyphVerts[v + 1].position.x) + 1.0f;
        maxHeight = std::max(maxHeight,
                             std::fabs(glyphVerts[v].position.y - glyphVerts[v + 2].position.y) + 1.0f);
    }
    const float margin = 2.0f * lineSpacing();
    const float box = std::max(totalWidth + margin, maxHeight + margin);
    if (!(box > 0.0f)) return;
    // The longer side plus margin is fitted to size. A number 30 wide and 20 high with margin 2
    // has box 32, so size 16 gives scale 0.5.
    const float scale = size / box;
    const engine::core::Rect r = rectTransform()->rect();
    const BoardMapping mapping(*m_level, {r.width, r.height}, rectTransform()->pivot());
    const Vector2 centre = mapping.NumberToLocal(shape);
    float cursor = centre.x - totalWidth * scale / 2.0f;
    // Digits are stored lowest first, so they are walked backwards to read left to right.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const std::size_t v = std::size_t(*it) * 6;
        const float w = (std::fabs(glyphVerts[v].position.x - glyphVerts[v + 1].position.x) + 1.0f) * scale;
        const float h = (std::fabs(glyphVerts[v].position.y - glyphVerts[v + 2].position.y) + 1.0f) * scale;
        const float left = cursor, right = cursor + w;
        const float top = centre.y + h / 2.0f, bottom = centre.y - h / 2.0f;
        // The corner order must match the strip's, since color and texture coordinates are copied
        // by index and only x and y are replaced.
        const Vector2 corners[6] = {{left, top},     {right, top},   {right, bottom},
                                    {right, bottom}, {left, bottom}, {left, top}};
        for (int k = 0; k < 6; ++k) {
            UIVertex vertex = glyphVerts[v + std::size_t(k)];
            vertex.position = {corners[k].x, corners[k].y, vertex.position.z};
            out.push_back(vertex);
        }
        cursor = right + LetterSpacing * scale;
    }
}

void ColorNumbersText::AddNumber(const Shape& shape, const std::vector<UIVertex>& glyphVerts,
                                 std::vector<UIVertex>& out) const {
    // Widened before adding 1, so the largest 32-bit index cannot overflow.
    AddVerticies(shape, GetDigits(std::int64_t(shape.colorIndex) + 1), glyphVerts, out);
}

void ColorNumbersText::OnPopulateMesh(engine::ui::VertexHelper& vh) {
    vh.Clear();
    // Cleared before the early returns, so a build that stops halfway leaves nothing for
    // HideNumber to edit.
    m_first.clear();
    m_count.clear();
    m_builtFor = nullptr;
    if (!isActiveAndEnabled()) return;
    // Must come before AddNumber, because NumberSizeFor sizes with this value.
    m_builtScale = CurrentViewScale();
    std::vector<UIVertex> strip;
    PopulateTriangleStream(strip);
    // Without the ten digits in order the strip cannot be read: no numbers at all.
    if (strip.size() < kStripVertices || text() != kDigitStrip || !m_level ||
        m_level->shapes.empty()) {
        return;
    }
    std::vector<UIVertex> out;
    m_first.reserve(m_level->shapes.size());
    m_count.reserve(m_level->shapes.size());
    for (const Shape& shape : m_level->shapes) {
        const std::size_t before = out.size();
        if (shape.colorIndex >= 0 && !shape.Colored) AddNumber(shape, strip, out);
        // Undrawn shapes get an entry with count 0 too, keeping both lists indexed by shape. The
        // offsets hold in the mesh because it starts empty and receives out in order.
        m_first.push_back(int(before));
        m_count.push_back(int(out.size() - before));
    }
    for (std::size_t i = 0; i < out.size(); i += 6) {
        const int base = vh.currentVertCount();
        for (std::size_t k = 0; k < 6; ++k) vh.AddVert(out[i + k]);
        vh.AddTriangle(base, base + 1, base + 2);
        vh.AddTriangle(base + 3, base + 4, base + 5);
    }
    m_builtFor = m_level.get();
}

void ColorNumbersText::HideNumber(int shapeIndex) {
    if (!m_level || shapeIndex < 0 || std::size_t(shapeIndex) >= m_level->shapes.size()) return;
    // A rebuild drops the number only if the shape's Colored flag is already set, so the flag has
    // to change before this call.
    if (verticesDirty() || m_builtFor != m_level.get() || m_first.size() != m_level->shapes.size()) {
        SetVerticesDirty();
        return;
    }
    const int count = m_count[std::size_t(shapeIndex)];
    if (count == 0) return;
    // The vertices turn transparent but stay in place, so the ranges of the other numbers remain
    // valid.
    const std::vector<Color32> clear(std::size_t(count), Color32{0, 0, 0, 0});
    if (!EditBuiltMesh().SetColorsAt(m_first[std::size_t(shapeIndex)], clear)) SetVerticesDirty();
}

}  // namespace colorwood::bynumber
