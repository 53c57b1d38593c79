#pragma once
// Lookups of the parts a prop or ball must carry. A template that lacks one is a content fault: it is
// raised with the object's name, so the engine logs it and the frame goes on.
#include <stdexcept>
#include <string>
#include <string_view>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

template <class T> T& RequireComponent(const engine::GameObject& object, std::string_view what) {
    if (T* component = object.GetComponent<T>()) return *component;
    throw std::runtime_error(object.name() + " has no " + std::string(what));
}

/// The nearest descendant called `name` (a direct child wins).
inline engine::GameObject& RequireChild(const engine::GameObject& object, std::string_view name) {
    if (engine::Transform* child = object.transform().Find(name)) return child->gameObject();
    throw std::runtime_error(object.name() + " has no child " + std::string(name));
}

}  // namespace game
