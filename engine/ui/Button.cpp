/*
 * Arms a click on press and fires it on release, clearing the held state before any listener runs.
 */
#include "engine/ui/Button.h"

#include "engine/core/World.h"

namespace engine {

void Button::OnPointerDown() { held = IsInteractable(); }

void Button::OnPointerUp(bool over) {
    const bool click = held && over && IsInteractable();
    held = false;
    if (click) world().Guard(&gameObject(), "onClick", [this] { onClick.Invoke(); });
}

}  // namespace engine
