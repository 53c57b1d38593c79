#pragma once
// Making objects from templates. The whole tree is created inside one construction scope, its fields are
// set and its references resolved, and then the scope closes: Awake runs for every new object, in
// creation order, before the call returns. Start follows before their first Update.
#include <string_view>
#include <vector>
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class ResourceStore;
class Template;
class Transform;
class World;

/// An instance under `parent` (a root object when nullptr), at the template's own local pose.
GameObject& Instantiate(World& world, const Template& source, Transform* parent = nullptr);
/// An instance whose root is placed at a world position and rotation.
GameObject& Instantiate(World& world, const Template& source, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

/// Loads the scene at `path` ("Scenes/Game") into the world's scene and returns its root objects.
/// A scene file is a template whose root holds only a "name" and "children": the children become the
/// scene's root objects. Throws AssetError for a missing or unusable file.
std::vector<GameObject*> LoadScene(World& world, ResourceStore& store, std::string_view path);

}  // namespace engine
