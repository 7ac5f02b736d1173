#pragma once

namespace colorwood {

// The zoom of a view: the target half-height the camera eases towards, kept within a range.
// Units are the view's (canvas units in the coloring book). A range that is empty, inverted or
// not finite disables the zoom (enabled() is false): the target then stays at the unzoomed size
// and nothing divides by the empty range.
class ViewZoom {
public:
    float min = 0.0f;
    float max = 0.0f;
    float target = 0.0f;   // the half-height the camera eases towards
    float initial = 0.0f;  // the unzoomed half-height

    // The range (min, max) and the camera's present half-height, which is both the unzoomed
    // size and the first target.
    void Setup(float rangeMin, float rangeMax, float current);
    bool enabled() const;
    // Moves the target by delta (negative zooms in); ignored when disabled or not finite.
    void Change(float delta);
    void Reset() { target = initial; }
    // Keeps the target within the range (at the unzoomed size when disabled).
    void ClampTarget();
    // The half-height one frame eases to from size: a linear blend towards the target with
    // weight speed × dt, clamped to 0..1 so a slow frame never overshoots.
    float Ease(float size, float speed, float dt) const;

    // speed × dt within 0..1 (0 when not finite).
    static float Weight(float speed, float dt);
};

}  // namespace colorwood
