#pragma once
// A clickable UI object. The UiSystem hands it the pointer presses whose topmost raycast target is on its
// object or below it; a click is a press and a release both on the button while it is interactable.
#include <string_view>
#include "engine/core/Behaviour.h"
#include "engine/ui/Event.h"

namespace engine {

class Button : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Button";

    /// Listeners run after the frame's Updates, guarded by the engine: an exception is logged and
    /// the frame goes on. They may create and destroy objects.
    Event onClick;
    /// A button that is not interactable takes presses (nothing under it gets them) but never clicks.
    bool interactable = true;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    /// Held down by the pointer since a press on it.
    bool isPressed() const { return held; }

    /// The pointer went down on the button.
    void OnPointerDown();
    /// The pointer that went down on it went up; `over` tells whether it is still over the button.
    void OnPointerUp(bool over);

private:
    bool held = false;  // pressed while interactable, not yet released
};

}  // namespace engine
