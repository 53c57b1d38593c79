/*
 * Builds meshes from JSON profiles. Parse collects the profile and segment count from the fields,
 * in whatever order they come, and calls Primitives::Lathe once all of them have been checked.
 * Each fault throws an AssetError with the file name and, for a bad field or point, its JSON
 * pointer.
 */
#include "engine/render/MeshKind.h"

#include <vector>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include "engine/assets/AssetError.h"
#include "engine/assets/ResourceStore.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

[[noreturn]] void Fail(const ResourceFile& file, std::string_view pointer, std::string_view what) {
    throw AssetError(fmt::format("{}: {}: {}", file.fileName, pointer, what));
}

std::shared_ptr<const TriangleMesh> Parse(const ResourceFile& file) {
    const nlohmann::json doc = nlohmann::json::parse(file.contents, nullptr, false);
    if (doc.is_discarded()) throw AssetError(file.fileName + ": not valid JSON");
    if (!doc.is_object()) Fail(file, "", "expected an object");
    std::vector<Vec2> profile;
    // Used when the file gives no segment count.
    int segments = 8;
    for (const auto& [key, value] : doc.items()) {
        const std::string pointer = "/" + key;
        if (key == "lathe") {
            if (!value.is_array() || value.size() < 2) Fail(file, pointer, "expected two or more [radius, height] points");
            for (size_t i = 0; i < value.size(); ++i) {
                const auto& p = value[i];
                // The order matters: the array and its size are confirmed before its elements are
                // read. A radius of 0 is allowed, which puts the point on the axis.
                if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() || p[0].get<float>() < 0)
                    Fail(file, fmt::format("{}/{}", pointer, i), "expected [radius, height] with a radius of 0 or more");
                profile.push_back({p[0].get<float>(), p[1].get<float>()});
            }
        } else if (key == "segments") {
            // The type test comes first so that get<int> runs only on integers; 8.0 is refused, as
            // JSON reads it as a float.
            if (!value.is_number_integer() || value.get<int>() < 4 || value.get<int>() % 2 != 0 || value.get<int>() > 256)
                Fail(file, pointer, "expected an even whole number from 4 to 256");
            segments = value.get<int>();
        } else {
            Fail(file, pointer, "unknown field");
        }
    }
    // A lathe field that was accepted has at least two points, so an empty profile means the field
    // was absent.
    if (profile.empty()) Fail(file, "/lathe", "missing");
    return std::make_shared<const TriangleMesh>(
        Primitives::Lathe(file.path.substr(file.path.rfind('/') + 1), profile, segments));
}

}  // namespace

void RegisterMeshKind(ResourceStore& store) { store.RegisterKind<TriangleMesh>(".mesh.json", Parse); }

}  // namespace engine
