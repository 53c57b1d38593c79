/*
 * Switches a behaviour on or off, telling its scene only when the flag really changes, and after
 * it has.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (value == isEnabled) return;
    isEnabled = value;
    gameObject().scene().OnBehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return isEnabled && gameObject().activeInHierarchy(); }

}  // namespace engine
