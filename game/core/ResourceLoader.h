#pragma once
// Loads object templates, materials and audio clips by resource path ("Prefabs/Objects/Block"). Keeps no
// cache of its own and never falls back: a path that names nothing raises FileNotFoundException.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

namespace game {

class FileNotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ResourceLoader {
public:
    ResourceLoader() = delete;
    static constexpr std::string_view kNotFound = "...no file found - please check the configuration";

    static std::shared_ptr<const engine::Template> LoadPrefab(engine::World& world, std::string_view path);
    static std::shared_ptr<const engine::Material> LoadMaterial(engine::World& world, std::string_view path);
    /// The failure's message starts with the path here, with no separator before the common text.
    static std::shared_ptr<const engine::AudioClip> LoadAudioClip(engine::World& world, std::string_view path);
};

}  // namespace game
