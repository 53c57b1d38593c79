#pragma once
#include "engine/core/Behaviour.h"

namespace game {

/// Keeps its object's back turned to the main camera, every frame.
class FaceCamera : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace game
