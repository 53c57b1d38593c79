#pragma once
#include "engine/core/Behaviour.h"

namespace game {

/// A floor block that lights its rim the first time a ball touches it.
class CubeColorize : public engine::Behaviour {
public:
    /// True once the block has lit up; blocks are made afresh with each level.
    bool pressed = false;

    /// Lights the block once: its own material's "_FlatRimSize" goes to 1 over 0.65 s.
    void Stepped();
};

}  // namespace game
