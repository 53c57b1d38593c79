#pragma once
// The component types, records and enums that content may name. Modules register theirs at start-up:
//
//   registry.Enum<Direction>("Direction", {{"Idle", Direction::Idle}, {"Up", Direction::Up}});
//   registry.Record<SfxClipsClass>("SfxClipsClass").Field("clipName", &SfxClipsClass::clipName)
//                                                  .Field("audioClip", &SfxClipsClass::audioClip);
//   registry.Register<AudioManager>("AudioManager").Field("sfxClips", &AudioManager::sfxClips);
//   registry.Register<Rigidbody>("Rigidbody").Field("mass", &Rigidbody::SetMass);  // through a setter
//
// Records and enums come before the fields that use them. The registry outlives every template decoded
// with it.
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>
#include "engine/assets/ComponentType.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldSet.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

template <class T>
class ComponentTypeOf final : public ComponentType {
public:
    ComponentTypeOf(std::string name, const ComponentRegistry& registry)
        : ComponentType(name, &ThrowNull), fieldSet(name, registry) {}
    Component& Create(GameObject& owner) const override { return owner.AddComponent<T>(); }
    FieldWriter<Component> Decode(const nlohmann::json& object, DecodeContext& ctx) const override {
        return [write = fieldSet.Decode(object, ctx, "type")](Component& target, std::span<GameObject* const> objects) {
            write(static_cast<T&>(target), objects);
        };
    }
    FieldSet<T>& fields() { return fieldSet; }

private:
    static void ThrowNull() { throw static_cast<T*>(nullptr); }
    FieldSet<T> fieldSet;
};

class ComponentRegistry {
public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    /// Makes component type T available to templates as "type": name; chain Field calls on the result.
    template <class T> FieldSet<T>& Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>,
                      "a registered component is a default-constructible Component");
        auto type = std::make_unique<ComponentTypeOf<T>>(std::move(name), *this);
        ComponentTypeOf<T>& added = *type;
        AddComponentType(typeid(T), std::move(type));
        return added.fields();
    }

    /// Makes a plain record type usable in fields, alone or in arrays; chain Field calls on the result.
    template <class T> FieldSet<T>& Record(std::string name) {
        static_assert(std::is_default_constructible_v<T>, "a record is default-constructible");
        auto fields = std::make_shared<FieldSet<T>>(std::move(name), *this);
        auto [it, added] = records.emplace(std::type_index(typeid(T)), fields);
        if (!added) throw std::logic_error("record type " + fields->typeName() + " is registered twice");
        return *fields;
    }

    /// Makes enum E usable in fields, written by these names.
    template <class E> void Enum(std::string name, std::initializer_list<std::pair<std::string_view, E>> values) {
        static_assert(std::is_enum_v<E>);
        auto names = std::make_unique<EnumNames>();
        names->typeName = std::move(name);
        for (const auto& [text, value] : values) names->values.emplace_back(std::string(text), static_cast<int64_t>(value));
        if (!enums.emplace(std::type_index(typeid(E)), std::move(names)).second)
            throw std::logic_error("enum type is registered twice");
    }

    /// The component type templates name `name`, or nullptr.
    const ComponentType* Find(std::string_view name) const;

    // For the field codecs.
    template <class T> const FieldSet<T>& RecordFields() const {
        auto it = records.find(std::type_index(typeid(T)));
        if (it == records.end()) throw std::logic_error("a field uses a record type that is not registered");
        return *std::static_pointer_cast<const FieldSet<T>>(it->second);
    }
    template <class E> const EnumNames& EnumValues() const {
        auto it = enums.find(std::type_index(typeid(E)));
        if (it == enums.end()) throw std::logic_error("a field uses an enum type that is not registered");
        return *it->second;
    }
    /// The registered name of component type C, or a description when C is only a base.
    template <class C> std::string ComponentName() const {
        if constexpr (std::is_same_v<C, GameObject>) {
            return "GameObject";
        } else {
            auto it = componentTypes.find(std::type_index(typeid(C)));
            return it == componentTypes.end() ? "component of the referenced type" : it->second->name();
        }
    }

private:
    void AddComponentType(std::type_index cppType, std::unique_ptr<ComponentType> type);

    std::vector<std::unique_ptr<ComponentType>> types;  // registration order
    std::unordered_map<std::type_index, const ComponentType*> componentTypes;
    std::unordered_map<std::type_index, std::shared_ptr<const void>> records;
    std::unordered_map<std::type_index, std::unique_ptr<EnumNames>> enums;
};

}  // namespace engine
