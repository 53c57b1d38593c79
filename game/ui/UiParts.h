#pragma once
// Finding the parts of the UI by object name. The sections look their children up when they are shown or
// hidden; a part that is not there is a fault of the scene content, reported with both names.
#include <memory>
#include <string_view>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
struct Sprite;
class World;
}  // namespace engine

namespace game::ui {

/// The descendant of `parent` named `name` (a direct child first), inactive ones included.
engine::GameObject& Part(engine::GameObject& parent, std::string_view name);

/// The sprite of the content at `path` (without its ending); a missing one is named.
std::shared_ptr<const engine::Sprite> SpriteAt(engine::World& world, std::string_view path);

/// The canvas a section stands on: its parent, or the section itself when it is a root.
engine::GameObject& CanvasOf(engine::GameObject& section);

/// Component C on the part named `name` under `parent`.
template <class C> C& PartWith(engine::GameObject& parent, std::string_view name);

/// Component C on `object` itself.
template <class C> C& With(engine::GameObject& object);

/// Component C on `object` or its descendants, inactive ones included.
template <class C> C& WithIn(engine::GameObject& object);

/// Deactivates `object` when `tween` completes, unless the object is gone by then.
template <class T> void DeactivateAfter(T& tween, engine::GameObject& object) {
    tween.OnComplete([o = engine::Ref(object)] {
        if (engine::GameObject* g = o.Get()) g->SetActive(false);
    });
}

[[noreturn]] void MissingComponent(const engine::GameObject& object, std::string_view component);

/// How messages name component type C.
template <class C> constexpr std::string_view ComponentName() {
    if constexpr (requires { C::kTypeName; }) return C::kTypeName;
    else return "graphic";
}

template <class C> C& With(engine::GameObject& object) {
    if (C* c = object.GetComponent<C>()) return *c;
    MissingComponent(object, ComponentName<C>());
}

template <class C> C& WithIn(engine::GameObject& object) {
    if (C* c = object.GetComponentInChildren<C>(true)) return *c;
    MissingComponent(object, ComponentName<C>());
}

template <class C> C& PartWith(engine::GameObject& parent, std::string_view name) {
    return With<C>(Part(parent, name));
}

}  // namespace game::ui
