/*
 * Computes world placement from local values by walking up the parents, and turns world values
 * back into local ones. Nothing is cached, so each world query costs one step per ancestor and
 * reflects the latest changes. The hierarchy itself lives in the game objects, and the methods
 * here translate between objects and their transforms.
 */
#include "platform/core/Transform.h"

namespace engine::core {

Matrix4x4 Transform::LocalMatrix() const {
    return Matrix4x4::TRS(m_localPosition, m_localEulerZ, m_localScale);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Transform* up = parent();
    // The parent's matrix stands on the left, so a point is placed by the local matrix first and
    // by the ancestors after it.
    return up != nullptr ? up->localToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

void Transform::SetPosition(Vector3 worldPosition) {
    const Transform* up = parent();
    // Goes through the virtual setter, so a derived transform's override also sees world moves.
    SetLocalPosition(up != nullptr ? up->InverseTransformPoint(worldPosition) : worldPosition);
}

float Transform::eulerZ() const {
    float sum = 0.0f;
    // Angles are summed without wrapping: 270 under a parent at 180 gives 450.
    for (const Transform* at = this; at != nullptr; at = at->parent()) sum += at->m_localEulerZ;
    return sum;
}

void Transform::SetEulerZ(float worldDegrees) {
    const Transform* up = parent();
    // For a world angle of 90 under parents that sum to 30, the local angle becomes 60.
    SetLocalEulerZ(worldDegrees - (up != nullptr ? up->eulerZ() : 0.0f));
}

Vector3 Transform::lossyScale() const {
    Vector3 scale{1.0f, 1.0f, 1.0f};
    for (const Transform* at = this; at != nullptr; at = at->parent()) {
        scale = {scale.x * at->m_localScale.x, scale.y * at->m_localScale.y,
                 scale.z * at->m_localScale.z};
    }
    return scale;
}

Transform* Transform::parent() const {
    // Tolerates a transform without a game object, which then counts as a root; the other
    // hierarchy methods need one.
    const GameObject* object = gameObject();
    return object != nullptr && object->parent() != nullptr ? object->parent()->transform()
                                                            : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject()->SetParent(parent != nullptr ? parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return gameObject()->childCount(); }

Transform* Transform::GetChild(int index) const {
    GameObject* child = gameObject()->GetChild(index);
    return child != nullptr ? child->transform() : nullptr;
}

Transform* Transform::Find(std::string_view nameOrPath) const {
    GameObject* found = gameObject()->FindChild(nameOrPath);
    return found != nullptr ? found->transform() : nullptr;
}

Transform* Transform::root() const { return gameObject()->root()->transform(); }

// Copies the local values directly, bypassing the virtual setters. The parent is not part of the
// copy.
void Transform::CopyPlacementFrom(const Transform& other) {
    m_localPosition = other.m_localPosition;
    m_localScale = other.m_localScale;
    m_localEulerZ = other.m_localEulerZ;
}

}  // namespace engine::core
