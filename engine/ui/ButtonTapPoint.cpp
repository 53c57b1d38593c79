/*
 * Searches the scene's roots for buttons of one name, insists on exactly one match, and asks the
 * UiSystem whether a tap at its centre would reach that button.
 */
#include "engine/ui/ButtonTapPoint.h"

#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

std::optional<Vec2> ButtonTapPoint(World& world, const std::string& name, std::string* fault) {
    // Writes the reason only when the caller passed `fault`; on success `fault` keeps its old
    // contents.
    auto refuse = [&](std::string why) -> std::optional<Vec2> {
        if (fault) *fault = std::move(why);
        return std::nullopt;
    };
    std::vector<Button*> showing;
    for (GameObject* root : world.scene().Roots())
        for (Button* button : root->GetComponentsInChildren<Button>())
            if (button->gameObject().name() == name) showing.push_back(button);
    if (showing.size() != 1)
        return refuse(std::to_string(showing.size()) + " buttons named \"" + name + "\" are showing");
    const auto* rect = showing[0]->gameObject().GetComponent<RectTransform>();
    if (!rect) return refuse("button \"" + name + "\" has no rect transform");
    const Vec2 at = rect->canvasRect().center();
    // Compares identity, so a different button covering the centre is refused as well.
    if (UiSystem::In(world).ButtonAt(at) != showing[0])
        return refuse("something over button \"" + name + "\" would take the tap");
    return at;
}

}  // namespace engine
