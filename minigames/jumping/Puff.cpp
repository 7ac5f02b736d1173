/*
 * Turns the time since the object was shown into a scale and an alpha, then hides the object.
 */
#include "minigames/jumping/Puff.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"

namespace colorwood {

void Puff::OnEnable() { m_age = 0.0f; }

void Puff::Update() {
    m_age += engine::core::Time::deltaTime();
    const float t = std::clamp(m_age / seconds, 0.0f, 1.0f);
    // With grow at 1.4, the halfway point gives a scale of 0.95 and an alpha of 0.5.
    const float s = 0.5f + (grow - 0.5f) * t;
    transform()->SetLocalScale({s, s, 1});
    if (auto* sprite = gameObject()->GetComponent<engine::render::SpriteRenderer>()) sprite->color.a = 1.0f - t;
    if (t >= 1.0f) gameObject()->SetActive(false);
}

}  // namespace colorwood
