/*
 * Each public loader passes its asset type and failure text to one template, which asks the
 * world's resources and turns a null result into an exception. Callers therefore get a non-null
 * pointer and need no check of their own.
 */
#include "game/core/ResourceLoader.h"

#include <string>
#include "engine/assets/Resources.h"

namespace game {

namespace {

// The caller builds the message before the lookup, so it is formed on success too.
template <class T> std::shared_ptr<const T> Load(engine::World& world, std::string_view path, std::string message) {
    if (auto asset = engine::Resources::Of(world).Load<T>(path)) return asset;
    throw FileNotFoundException(message);
}

}  // namespace

std::shared_ptr<const engine::Template> ResourceLoader::LoadPrefab(engine::World& world, std::string_view path) {
    return Load<engine::Template>(world, path, std::string(kNotFound));
}

std::shared_ptr<const engine::Material> ResourceLoader::LoadMaterial(engine::World& world, std::string_view path) {
    return Load<engine::Material>(world, path, std::string(kNotFound));
}

std::shared_ptr<const engine::AudioClip> ResourceLoader::LoadAudioClip(engine::World& world, std::string_view path) {
    return Load<engine::AudioClip>(world, path, std::string(path) + std::string(kNotFound));
}

}  // namespace game
