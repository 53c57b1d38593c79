/*
 * Searches a transform hierarchy for tagged objects by recursion, gathering matches into one
 * vector that each level appends to.
 */
#include "game/util/TransformExtensions.h"

namespace game {
namespace {

void Collect(const engine::Transform& parent, std::string_view tag, std::vector<engine::GameObject*>& out) {
    for (engine::Transform* child : parent.GetChildren()) {
        // A match does not end the descent, so tagged objects nested under tagged ones are found
        // too.
        if (child->gameObject().tag() == tag) out.push_back(&child->gameObject());
        if (child->childCount() > 0) Collect(*child, tag, out);
    }
}

}  // namespace

std::vector<engine::GameObject*> TransformExtensions::FindObjectsWithTag(const engine::Transform& parent,
                                                                         std::string_view tag) {
    std::vector<engine::GameObject*> found;
    Collect(parent, tag, found);
    return found;
}

}  // namespace game
