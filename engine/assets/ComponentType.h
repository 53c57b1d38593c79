#pragma once
#include <string>
#include <nlohmann/json.hpp>
#include "engine/assets/DecodeContext.h"

namespace engine {

class Component;
class GameObject;

/// A component type that templates may name in "type": how to add one and how to read its fields.
class ComponentType {
public:
    virtual ~ComponentType() = default;
    const std::string& name() const { return typeName; }

    /// Adds a default-constructed component of this type to `owner`.
    virtual Component& Create(GameObject& owner) const = 0;
    /// Decodes the fields of a component object (its "type" key aside); fails naming file and pointer.
    virtual FieldWriter<Component> Decode(const nlohmann::json& object, DecodeContext& ctx) const = 0;

    /// Whether components of this type are C: the type itself or one of its public bases.
    template <class C> bool Is() const {
        // A thrown T* is caught as C* exactly when T converts to C, which answers without an instance.
        try {
            throwNull();
        } catch (C*) {
            return true;
        } catch (...) {
        }
        return false;
    }

protected:
    ComponentType(std::string name, void (*throwNullOfType)()) : typeName(std::move(name)), throwNull(throwNullOfType) {}

private:
    std::string typeName;
    void (*throwNull)();  // throws a null pointer of the concrete type
};

}  // namespace engine
