/*
 * Builds a scene, hands out its roots as borrowed pointers in a new list, and on destruction
 * deletes the remaining roots from last to first.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace engine::core {

Scene::Scene(std::string name, int buildIndex)
    : m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() {
    while (!m_roots.empty()) m_roots.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(m_roots.size());
    for (const auto& root : m_roots) roots.push_back(root.get());
    return roots;
}

}  // namespace engine::core
