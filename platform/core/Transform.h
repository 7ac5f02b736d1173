#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine::core {

// Where a game object sits: a local position, a rotation about z (degrees, counter-clockwise)
// and a local scale, relative to the parent's transform. Every game object has exactly one,
// as its first component. The user-interface RectTransform derives from it and may override
// how the local matrix is formed and what happens when the parent changes.
class Transform : public Component {
public:
    Transform() = default;

    Vector3 localPosition() const { return m_localPosition; }
    virtual void SetLocalPosition(Vector3 position) { m_localPosition = position; }
    Vector3 localScale() const { return m_localScale; }
    virtual void SetLocalScale(Vector3 scale) { m_localScale = scale; }
    // Degrees about z.
    float localEulerZ() const { return m_localEulerZ; }
    virtual void SetLocalEulerZ(float degrees) { m_localEulerZ = degrees; }
    // Only z is kept: the world is flat.
    Vector3 localEulerAngles() const { return {0.0f, 0.0f, m_localEulerZ}; }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalEulerZ(degrees.z); }

    // World placement, through all parents.
    Vector3 position() const { return localToWorldMatrix().MultiplyPoint({}); }
    void SetPosition(Vector3 worldPosition);
    // The sum of the z rotations up the hierarchy, degrees.
    float eulerZ() const;
    void SetEulerZ(float worldDegrees);
    // The product of the scales up the hierarchy (exact without rotated, skewing parents).
    Vector3 lossyScale() const;

    // Local space to parent space.
    virtual Matrix4x4 LocalMatrix() const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
    Vector3 TransformPoint(Vector3 local) const {
        return localToWorldMatrix().MultiplyPoint(local);
    }
    Vector3 InverseTransformPoint(Vector3 world) const {
        return worldToLocalMatrix().MultiplyPoint(world);
    }
    Vector3 TransformVector(Vector3 local) const {
        return localToWorldMatrix().MultiplyVector(local);
    }

    // Hierarchy, as on the game object.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view nameOrPath) const;
    Transform* root() const;

    void Translate(Vector3 delta) { SetLocalPosition(m_localPosition + delta); }
    void Rotate(float degreesZ) { SetLocalEulerZ(m_localEulerZ + degreesZ); }

protected:
    // Called after the game object moved to another parent (or became a root).
    virtual void OnParentChanged() {}
    // Takes over the local placement of the transform this one replaces.
    virtual void CopyPlacementFrom(const Transform& other);

private:
    friend class GameObject;

    Vector3 m_localPosition{};
    Vector3 m_localScale{1.0f, 1.0f, 1.0f};
    float m_localEulerZ = 0.0f;
};

}  // namespace engine::core
