#pragma once
// How each kind of field is read from JSON. Decoding happens when a template loads and checks everything it
// can then (types, ranges, enum names, that assets and referenced objects exist); what it yields is a writer
// that only stores values into a new instance. Supported member types: bool, int, float, std::string,
// Vec2, Vec3, Rgba, registered enums and records, std::vector of any of these,
// std::shared_ptr<const T> of a resource kind (a path, null for none) and Ref<GameObject> or Ref<C> of a
// component type (a path of object names from the template's root, null for none).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include "engine/assets/ComponentType.h"
#include "engine/assets/DecodeContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

template <class M> using FieldDecoder = std::function<FieldWriter<M>(const nlohmann::json& value, DecodeContext& ctx)>;

/// The names of a registered enum and their values.
struct EnumNames {
    std::string typeName;
    std::vector<std::pair<std::string, int64_t>> values;
};

bool DecodeBool(const nlohmann::json& value, DecodeContext& ctx);
int DecodeInt(const nlohmann::json& value, DecodeContext& ctx);
float DecodeFloat(const nlohmann::json& value, DecodeContext& ctx);
std::string DecodeString(const nlohmann::json& value, DecodeContext& ctx);
Vec2 DecodeVec2(const nlohmann::json& value, DecodeContext& ctx);
Vec3 DecodeVec3(const nlohmann::json& value, DecodeContext& ctx);
/// [r, g, b], [r, g, b, a], "#rrggbb" or "#rrggbbaa".
Rgba DecodeRgba(const nlohmann::json& value, DecodeContext& ctx);
int64_t DecodeEnum(const nlohmann::json& value, DecodeContext& ctx, const EnumNames& names);
/// Creation index of the object a path names, nothing for null; fails for anything else.
std::optional<size_t> DecodeObjectPath(const nlohmann::json& value, DecodeContext& ctx);

template <class M> FieldWriter<M> AssignWriter(M value) {
    return [v = std::move(value)](M& target, std::span<GameObject* const>) { target = v; };
}

/// Records: plain types registered with ComponentRegistry::Record. The registry is a template parameter
/// only so that this header need not include it.
template <class M> struct FieldCodec {
    static_assert(std::is_class_v<M>, "unsupported field type");
    template <class Registry> static FieldDecoder<M> Make(const Registry& registry) {
        const auto& fields = registry.template RecordFields<M>();
        return [&fields](const nlohmann::json& value, DecodeContext& ctx) { return fields.Decode(value, ctx); };
    }
};

template <class M, M (*Decode)(const nlohmann::json&, DecodeContext&)> struct PlainCodec {
    template <class Registry> static FieldDecoder<M> Make(const Registry&) {
        return [](const nlohmann::json& value, DecodeContext& ctx) { return AssignWriter<M>(Decode(value, ctx)); };
    }
};
template <> struct FieldCodec<bool> : PlainCodec<bool, &DecodeBool> {};
template <> struct FieldCodec<int> : PlainCodec<int, &DecodeInt> {};
template <> struct FieldCodec<float> : PlainCodec<float, &DecodeFloat> {};
template <> struct FieldCodec<std::string> : PlainCodec<std::string, &DecodeString> {};
template <> struct FieldCodec<Vec2> : PlainCodec<Vec2, &DecodeVec2> {};
template <> struct FieldCodec<Vec3> : PlainCodec<Vec3, &DecodeVec3> {};
template <> struct FieldCodec<Rgba> : PlainCodec<Rgba, &DecodeRgba> {};

/// Enums, by the names registered with ComponentRegistry::Enum.
template <class E> requires std::is_enum_v<E> struct FieldCodec<E> {
    template <class Registry> static FieldDecoder<E> Make(const Registry& registry) {
        const EnumNames& names = registry.template EnumValues<E>();
        return [&names](const nlohmann::json& value, DecodeContext& ctx) {
            return AssignWriter<E>(static_cast<E>(DecodeEnum(value, ctx, names)));
        };
    }
};

template <class E> struct FieldCodec<std::vector<E>> {
    template <class Registry> static FieldDecoder<std::vector<E>> Make(const Registry& registry) {
        return [element = FieldCodec<E>::Make(registry)](const nlohmann::json& value, DecodeContext& ctx) {
            if (!value.is_array()) ctx.Fail("expected an array");
            std::vector<FieldWriter<E>> items;
            items.reserve(value.size());
            for (size_t i = 0; i < value.size(); ++i) {
                auto step = ctx.Enter(i);
                items.push_back(element(value[i], ctx));
            }
            return FieldWriter<std::vector<E>>(
                [items = std::move(items)](std::vector<E>& target, std::span<GameObject* const> objects) {
                    target.clear();
                    target.reserve(items.size());
                    for (const auto& write : items) {
                        E item{};
                        write(item, objects);
                        target.push_back(std::move(item));
                    }
                });
        };
    }
};

/// Shared resources, loaded through the store while the template loads.
template <class A> struct FieldCodec<std::shared_ptr<const A>> {
    template <class Registry> static FieldDecoder<std::shared_ptr<const A>> Make(const Registry&) {
        return [](const nlohmann::json& value, DecodeContext& ctx) {
            return AssignWriter<std::shared_ptr<const A>>(value.is_null() ? nullptr : ctx.RequireAsset<A>(value));
        };
    }
};

/// Objects of the same instance, and components on them.
template <class C> struct FieldCodec<Ref<C>> {
    template <class Registry> static FieldDecoder<Ref<C>> Make(const Registry& registry) {
        std::string typeName = registry.template ComponentName<C>();
        return [typeName](const nlohmann::json& value, DecodeContext& ctx) -> FieldWriter<Ref<C>> {
            std::optional<size_t> index = DecodeObjectPath(value, ctx);
            if (!index) return AssignWriter<Ref<C>>(nullptr);
            if constexpr (std::is_same_v<C, GameObject>) {
                return [i = *index](Ref<C>& target, std::span<GameObject* const> objects) {
                    target = Ref<C>(objects[i]);
                };
            } else {
                auto isC = [](const ComponentType& type) { return type.template Is<C>(); };
                if (!ctx.objects().AnyComponent(*index, isC))
                    ctx.Fail(fmt::format("object \"{}\" has no {}", value.get_ref<const std::string&>(), typeName));
                return [i = *index](Ref<C>& target, std::span<GameObject* const> objects) {
                    target = Ref<C>(objects[i]->template GetComponent<C>());
                };
            }
        };
    }
};

}  // namespace engine
