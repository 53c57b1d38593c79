#pragma once
#include <cassert>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include "engine/assets/DecodeContext.h"
#include "engine/assets/FieldCodec.h"

namespace engine {

class ComponentRegistry;

/// The configurable fields of a component or record type T, by their JSON names.
template <class T>
class FieldSet {
public:
    FieldSet(std::string typeName, const ComponentRegistry& registry) : name(std::move(typeName)), owner(&registry) {}

    /// Adds a field stored straight into a data member. Record and enum types it uses are registered first.
    template <class M, class Base> requires std::is_base_of_v<Base, T> && (!std::is_function_v<M>)
    FieldSet& Field(std::string fieldName, M Base::*member) {
        return Add<M>(std::move(fieldName), [member](T& target, const FieldWriter<M>& write,
                                                     std::span<GameObject* const> objects) {
            write(static_cast<Base&>(target).*member, objects);
        });
    }
    /// Adds a field passed to a setter, for types that keep the value private. The value starts from M's
    /// default, not from what the component holds.
    template <class V, class Base> requires std::is_base_of_v<Base, T>
    FieldSet& Field(std::string fieldName, void (Base::*setter)(V)) {
        using M = std::remove_cvref_t<V>;
        return Add<M>(std::move(fieldName), [setter](T& target, const FieldWriter<M>& write,
                                                     std::span<GameObject* const> objects) {
            M value{};
            write(value, objects);
            (static_cast<Base&>(target).*setter)(std::move(value));
        });
    }

    /// Decodes a JSON object of fields; a key equal to `reserved` is skipped. Unknown fields and wrongly
    /// typed values fail, naming file and pointer.
    FieldWriter<T> Decode(const nlohmann::json& object, DecodeContext& ctx, std::string_view reserved = {}) const {
        if (!object.is_object()) ctx.Fail("expected an object");
        std::vector<FieldWriter<T>> writers;
        for (const auto& [key, value] : object.items()) {
            if (!reserved.empty() && key == reserved) continue;
            auto step = ctx.Enter(key);
            const Entry* field = Find(key);
            if (!field) ctx.Fail(fmt::format("unknown field of {}", name));
            writers.push_back(field->decode(value, ctx));
        }
        return [writers = std::move(writers)](T& target, std::span<GameObject* const> objects) {
            for (const auto& write : writers) write(target, objects);
        };
    }

    const std::string& typeName() const { return name; }

private:
    struct Entry {
        std::string name;
        std::function<FieldWriter<T>(const nlohmann::json&, DecodeContext&)> decode;
    };

    template <class M, class Store> FieldSet& Add(std::string fieldName, Store store) {
        assert(!Find(fieldName) && "a field is registered once");
        fields.push_back({std::move(fieldName), [store, decode = FieldCodec<M>::Make(*owner)](
                                                    const nlohmann::json& value, DecodeContext& ctx) {
                              return FieldWriter<T>([store, write = decode(value, ctx)](
                                                        T& target, std::span<GameObject* const> objects) {
                                  store(target, write, objects);
                              });
                          }});
        return *this;
    }
    const Entry* Find(std::string_view fieldName) const {
        for (const Entry& e : fields)
            if (e.name == fieldName) return &e;
        return nullptr;
    }

    std::string name;
    const ComponentRegistry* owner;
    std::vector<Entry> fields;
};

}  // namespace engine
