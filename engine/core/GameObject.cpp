/*
 * Keeps an object's components and active flag, and tells the scene when a component is attached
 * or the flag changes.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : ownerScene(&scene), objectName(std::move(name)) {}

GameObject::~GameObject() {
    ReleaseHandle();
    // Later components may depend on earlier ones (a collider on its body): remove in reverse order.
    while (!components.empty()) components.pop_back();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &ownTransform; t; t = t->parent())
        if (!t->gameObject().active) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (value == active) return;
    // Must be read before the flag changes; afterwards the old state of the hierarchy is lost.
    const bool wasActive = activeInHierarchy();
    active = value;
    ownerScene->OnHierarchyActiveChanged(*this, wasActive);
}

World& GameObject::world() const { return ownerScene->world(); }

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Set before the scene is told, because gameObject(), transform() and world() all dereference
    // it.
    c.owner = this;
    components.push_back(std::move(component));
    ownerScene->OnComponentAttached(*this, c);
}

}  // namespace engine
