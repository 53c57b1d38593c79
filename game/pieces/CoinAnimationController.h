#pragma once
#include "engine/core/Behaviour.h"

namespace game {

/// A coin's idle spin, started at a random phase.
class CoinAnimationController : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace game
