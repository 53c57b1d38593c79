#include "game/ui/UiParts.h"

#include <stdexcept>
#include <fmt/format.h>
#include "engine/assets/Resources.h"
#include "engine/ui/Sprite.h"

namespace game::ui {

engine::GameObject& Part(engine::GameObject& parent, std::string_view name) {
    if (engine::Transform* t = parent.transform().Find(name)) return t->gameObject();
    throw std::runtime_error(fmt::format("UI: no object \"{}\" under \"{}\"", name, parent.name()));
}

std::shared_ptr<const engine::Sprite> SpriteAt(engine::World& world, std::string_view path) {
    auto loaded = engine::Resources::Of(world).Load<engine::Sprite>(path);
    if (!loaded) throw std::runtime_error(fmt::format("UI: no sprite at \"{}\"", path));
    return loaded;
}

engine::GameObject& CanvasOf(engine::GameObject& section) {
    // Goes up one level only; a section nested deeper gets its immediate parent.
    engine::Transform* parent = section.transform().parent();
    return parent ? parent->gameObject() : section;
}

void MissingComponent(const engine::GameObject& object, std::string_view component) {
    throw std::runtime_error(fmt::format("UI: object \"{}\" has no {}", object.name(), component));
}

}  // namespace game::ui
