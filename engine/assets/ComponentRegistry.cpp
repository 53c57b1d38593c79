/*
 * Stores component types in registration order and finds them by scanning for the name.
 */
#include "engine/assets/ComponentRegistry.h"

namespace engine {

void ComponentRegistry::AddComponentType(std::type_index cppType, std::unique_ptr<ComponentType> type) {
    if (Find(type->name())) throw std::logic_error("component type " + type->name() + " is registered twice");
    // The map only borrows the pointer, taken before the move hands ownership to the vector.
    componentTypes[cppType] = type.get();
    types.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (const auto& type : types)
        if (type->name() == name) return type.get();
    return nullptr;
}

}  // namespace engine
