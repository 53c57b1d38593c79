#pragma once
#include "engine/core/Behaviour.h"

namespace game {

/// Shrinks its object away and lifts it a little, once, when its life starts. Nothing destroys it.
class fadeout : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace game
