/*
 * Answers property lookups with fallbacks and reads materials from JSON. RegisterKind hands Parse
 * to the store, which pairs it with the file suffix. Parse is strict: an unknown field or a wrong
 * type throws an AssetError naming the file, while a field left out keeps the default from
 * Material.
 */
#include "engine/render/Material.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include "engine/assets/AssetError.h"
#include "engine/assets/ResourceStore.h"

namespace engine {

float Material::GetFloat(std::string_view property) const {
    // The maps use the transparent std::less<>, so a string_view is looked up without building a
    // string.
    auto it = floats.find(property);
    return it == floats.end() ? 0.0f : it->second;
}

Rgba Material::GetColor(std::string_view property) const {
    auto it = colors.find(property);
    return it == colors.end() ? Rgba{1, 1, 1, 1} : it->second;
}

namespace {

[[noreturn]] void Fail(const ResourceFile& file, std::string_view pointer, std::string_view what) {
    throw AssetError(fmt::format("{}: {}: {}", file.fileName, pointer, what));
}

std::shared_ptr<const Material> Parse(const ResourceFile& file) {
    // The false turns off the parser's own exceptions; a syntax error then shows as a discarded
    // value and is reported with the file name.
    nlohmann::json doc = nlohmann::json::parse(file.contents, nullptr, false);
    if (doc.is_discarded()) throw AssetError(file.fileName + ": not valid JSON");
    if (!doc.is_object()) Fail(file, "", "expected an object");
    auto material = std::make_shared<Material>();
    // Keeps what follows the last slash, so Materials/Ball becomes Ball. Without a slash rfind
    // gives npos, and adding 1 wraps to 0, which keeps the whole path.
    material->name = file.path.substr(file.path.rfind('/') + 1);
    for (const auto& [key, value] : doc.items()) {
        std::string pointer = "/" + key;
        if (key == "shader") {
            if (!value.is_string()) Fail(file, pointer, "expected a text");
            material->shader = value.get<std::string>();
        } else if (key == "floats") {
            if (!value.is_object()) Fail(file, pointer, "expected an object of numbers");
            for (const auto& [name, number] : value.items()) {
                if (!number.is_number()) Fail(file, pointer + "/" + name, "expected a number");
                material->SetFloat(name, number.get<float>());
            }
        } else if (key == "colors") {
            if (!value.is_object()) Fail(file, pointer, "expected an object of colours");
            for (const auto& [name, c] : value.items()) {
                // Shape first, then each element: ok can only go from true to false, so the
                // indexing further down is reached only with three or four numbers.
                bool ok = c.is_array() && (c.size() == 3 || c.size() == 4);
                for (const auto& part : c) ok = ok && part.is_number();
                if (!ok) Fail(file, pointer + "/" + name, "expected a colour [r, g, b] or [r, g, b, a]");
                material->SetColor(name, Rgba{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                                              c.size() == 4 ? c[3].get<float>() : 1.0f});
            }
        } else {
            Fail(file, pointer, "unknown field");
        }
    }
    // Becomes a pointer to const on return, so those who share the material cannot change it
    // through that pointer.
    return material;
}

}  // namespace

void Material::RegisterKind(ResourceStore& store) { store.RegisterKind<Material>(".mat.json", Parse); }

}  // namespace engine
