/*
 * Builds the mesh for a picture that is drawn whole or partly filled. Setters store state and mark
 * it dirty, and the mesh is generated later from that state. Shapes are described in a unit
 * square, and one mapping step turns each point into both a position and a texture coordinate, so
 * a partial fill crops the picture instead of squeezing it. Straight fills become a single box,
 * while radial fills become a triangle fan around a centre chosen by method and origin. The fill
 * origin indexes small tables, so it has to stay within the range its setter enforces.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/VertexHelper.h"

namespace engine::ui {

using core::Vector2;

namespace {

constexpr float kPi = core::Mathf::PI;

// The point where the ray from centre at angle leaves the unit square (centre inside it).
Vector2 ExitPoint(Vector2 centre, float angle) {
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    // Starts beyond the longest possible path in the unit square, whose diagonal is about 1.41, so
    // a wall distance replaces it.
    float reach = 4.0f;
    // Distance to the vertical wall ahead; the nearer of the two walls wins. An axis with almost
    // no movement is skipped to avoid dividing by nearly zero. From (0.5, 0.5) at angle 0 the
    // reach is 0.5 and the exit (1, 0.5).
    if (std::fabs(dx) > 1e-6f) reach = std::min(reach, ((dx > 0.0f ? 1.0f : 0.0f) - centre.x) / dx);
    if (std::fabs(dy) > 1e-6f) reach = std::min(reach, ((dy > 0.0f ? 1.0f : 0.0f) - centre.y) / dy);
    reach = std::max(reach, 0.0f);
    return {std::clamp(centre.x + dx * reach, 0.0f, 1.0f), std::clamp(centre.y + dy * reach, 0.0f, 1.0f)};
}

// The part of the unit square swept from startAngle through sweep radians (counter-clockwise
// when direction is +1, clockwise when -1) around centre, as a fan: centre first, then the
// boundary in sweep order. Angles are measured in the square's own proportions, so a quarter of
// a Radial360 fill always reaches a corner of the rectangle.
int SweepPolygon(Vector2 centre, float startAngle, float sweep, float direction,
                 std::array<Vector2, 8>& out) {
    // At most 7 points are written: the centre, two exit points and four corners, which fits the
    // array of 8.
    int n = 0;
    out[n++] = centre;
    out[n++] = ExitPoint(centre, startAngle);
    struct Corner {
        float along;
        Vector2 at;
    };
    std::array<Corner, 4> corners{};
    int cornerCount = 0;
    constexpr Vector2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (Vector2 c : kCorners) {
        const Vector2 d = c - centre;
        // A corner that is itself the centre, as in Radial90, has no direction to measure.
        if (std::fabs(d.x) < 1e-6f && std::fabs(d.y) < 1e-6f) continue;
        // Angular distance from the start in the direction of the sweep, wrapped into one turn.
        // Sweeping clockwise from straight down, the corner (0, 0) seen from the middle lies 45
        // degrees along.
        float along = direction * (std::atan2(d.y, d.x) - startAngle);
        along = std::fmod(along, 2.0f * kPi);
        if (along < 0.0f) along += 2.0f * kPi;
        // Corners at either end of the sweep are left out because the exit points already cover
        // them, and repeating them would add empty triangles.
        if (along > 1e-4f && along < sweep - 1e-4f) corners[cornerCount++] = {along, c};
    }
    // At most four: an insertion sort.
    for (int i = 1; i < cornerCount; ++i) {
        for (int j = i; j > 0 && corners[j].along < corners[j - 1].along; --j) {
            std::swap(corners[j], corners[j - 1]);
        }
    }
    for (int i = 0; i < cornerCount; ++i) out[n++] = corners[i].at;
    out[n++] = ExitPoint(centre, startAngle + direction * sweep);
    return n;
}

}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == m_sprite) return;
    m_sprite = std::move(sprite);
    // A different sprite can change the texture and preferred size too, so more than the vertices
    // is marked, unlike in the fill setters.
    SetAllDirty();
}

void Image::SetTexture(std::shared_ptr<render::Texture2D> texture) {
    SetSprite(texture ? Sprite::Create(std::move(texture)) : nullptr);
}

void Image::SetType(Type type) {
    if (type == m_type) return;
    m_type = type;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
    if (method == m_fillMethod) return;
    m_fillMethod = method;
    // Origin numbers mean different sides per method, and 3 is out of range for the straight ones.
    // Callers therefore set the method first and the origin after it.
    m_fillOrigin = 0;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // NaN and both infinities become 0, so positive infinity empties the image rather than filling
    // it. A NaN that got through would also defeat the equality test below.
    const float clamped = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    if (clamped == m_fillAmount) return;
    m_fillAmount = clamped;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
    const int most = (m_fillMethod == FillMethod::Horizontal || m_fillMethod == FillMethod::Vertical) ? 1 : 3;
    const int clamped = std::clamp(origin, 0, most);
    if (clamped == m_fillOrigin) return;
    m_fillOrigin = clamped;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
    if (clockwise == m_fillClockwise) return;
    m_fillClockwise = clockwise;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool preserve) {
    if (preserve == m_preserveAspect) return;
    m_preserveAspect = preserve;
    SetVerticesDirty();
}

std::shared_ptr<render::Texture2D> Image::mainTexture() const {
    return m_sprite ? m_sprite->texture() : nullptr;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (rt == nullptr || !m_sprite) return;
    // With the anchors joined, the size delta describes the whole size instead of an addition to a
    // stretched one.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({preferredWidth(), preferredHeight()});
}

float Image::preferredWidth() const {
    // A sprite 256 pixels wide at 200 pixels per unit measures 128 canvas units; at 100 a pixel
    // equals one unit.
    return m_sprite ? m_sprite->rect().width * 100.0f / m_sprite->pixelsPerUnit() : 0.0f;
}

float Image::preferredHeight() const {
    return m_sprite ? m_sprite->rect().height * 100.0f / m_sprite->pixelsPerUnit() : 0.0f;
}

core::Rect Image::DrawingRect() const {
    core::Rect r = GetPixelAdjustedRect();
    // The height checks protect the two ratios below from division by zero.
    if (!m_preserveAspect || !m_sprite || m_sprite->rect().height <= 0.0f || r.height <= 0.0f) return r;
    const RectTransform* rt = rectTransform();
    const Vector2 pivot = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
    const float spriteRatio = m_sprite->rect().width / m_sprite->rect().height;
    // A rectangle too wide for the sprite loses width, otherwise height. A square sprite in 200 by
    // 100 is drawn 100 wide, and a pivot of 0.5 moves it right by 50.
    if (r.width / r.height > spriteRatio) {
        const float width = r.height * spriteRatio;
        r.x += (r.width - width) * pivot.x;
        r.width = width;
    } else {
        const float height = r.width / spriteRatio;
        r.y += (r.height - height) * pivot.y;
        r.height = height;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    const core::Rect r = DrawingRect();
    const core::Vector4 uv = m_sprite ? m_sprite->outerUV() : core::Vector4{0, 0, 1, 1};
    const core::Color32 c = core::Color32::FromColor(color());
    // Everything is built in the unit square and then mapped onto the rectangle and the UVs.
    auto add = [&](Vector2 p) {
        vh.AddVert({r.x + p.x * r.width, r.y + p.y * r.height, 0.0f}, c,
                   {uv.x + p.x * (uv.z - uv.x), uv.y + p.y * (uv.w - uv.y)});
    };
    auto addBox = [&](Vector2 lo, Vector2 hi) {
        const int start = vh.currentVertCount();
        add(lo);
        add({lo.x, hi.y});
        add(hi);
        add({hi.x, lo.y});
        vh.AddTriangle(start, start + 1, start + 2);
        vh.AddTriangle(start + 2, start + 3, start);
    };

    // A full fill looks the same for each method, so it shares the plain box and skips the sweep.
    if (m_type == Type::Simple || m_fillAmount >= 1.0f) {
        addBox({0, 0}, {1, 1});
        return;
    }
    if (m_fillAmount < 0.001f) return;
    const float f = m_fillAmount;
    switch (m_fillMethod) {
        case FillMethod::Horizontal:
            if (m_fillOrigin == Right) {
                addBox({1.0f - f, 0.0f}, {1.0f, 1.0f});
            } else {
                addBox({0.0f, 0.0f}, {f, 1.0f});
            }
            return;
        case FillMethod::Vertical:
            if (m_fillOrigin == Top) {
                addBox({0.0f, 1.0f - f}, {1.0f, 1.0f});
            } else {
                addBox({0.0f, 0.0f}, {1.0f, f});
            }
            return;
        default: break;
    }

    // The radial fills: a centre, the counter-clockwise-most edge of the swept range (lo) and its
    // size. Clockwise sweeps start at the other end of the range.
    Vector2 centre{0.5f, 0.5f};
    float lo = 0.0f;
    float range = 2.0f * kPi;
    const float half = 0.5f * kPi;
    if (m_fillMethod == FillMethod::Radial90) {
        constexpr Vector2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Multiples of pi, chosen so that the quarter turn from here points into the square.
        // Origin 2 has its centre at (1, 1) and covers pi to 1.5 pi, from left to down.
        constexpr float kLo[4] = {0.0f, -0.5f, 1.0f, 0.5f};
        centre = kCorner[m_fillOrigin];
        lo = kLo[m_fillOrigin] * kPi;
        range = half;
    } else if (m_fillMethod == FillMethod::Radial180) {
        constexpr Vector2 kEdge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        constexpr float kLo[4] = {0.0f, -0.5f, 1.0f, 0.5f};
        centre = kEdge[m_fillOrigin];
        lo = kLo[m_fillOrigin] * kPi;
        range = kPi;
    } else {
        // A full circle has no far end, so this is the starting angle for both directions.
        constexpr float kStart[4] = {-0.5f, 0.0f, 0.5f, 1.0f};
        lo = kStart[m_fillOrigin] * kPi;
    }
    const float direction = m_fillClockwise ? -1.0f : 1.0f;
    float start = lo;
    // A clockwise Radial90 from the bottom left starts straight up at half pi and turns towards 0,
    // so half a fill ends on the diagonal.
    if (m_fillClockwise && m_fillMethod != FillMethod::Radial360) start = lo + range;
    std::array<Vector2, 8> polygon{};
    // A quarter of a clockwise Radial360 from the bottom yields the centre, (0.5, 0), (0, 0) and
    // (0, 0.5): four points, two triangles.
    const int n = SweepPolygon(centre, start, range * f, direction, polygon);
    // Indices are relative to the vertices already in the helper, so the count is taken before the
    // fan's points are added.
    const int first = vh.currentVertCount();
    for (int i = 0; i < n; ++i) add(polygon[i]);
    for (int i = 1; i + 1 < n; ++i) vh.AddTriangle(first, first + i, first + i + 1);
}

}  // namespace engine::ui
