#pragma once
#include <string_view>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

class TransformExtensions {
public:
    /// Every descendant of `parent` whose tag is exactly `tag`, depth-first, each before its own
    /// descendants. `parent` itself is not tested.
    static std::vector<engine::GameObject*> FindObjectsWithTag(const engine::Transform& parent, std::string_view tag);
};

}  // namespace game
