#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

/// A trigger tile: when a ball crosses it, the tile and its linked object sink and vanish.
class BlockTrigger : public engine::Behaviour {
public:
    /// The object the tile sets off; set in the scene.
    engine::Ref<engine::GameObject> triggerThis;

    /// Sinks the tile and `triggerThis` over 0.5 s and destroys both 2 s later. Each call starts anew.
    void Triggered();
};

}  // namespace game
