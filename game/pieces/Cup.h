#pragma once
#include <memory>
#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace game {

/// A glass on the board: sways on its own animator and holds the two looks of the liquid it is filled with.
class Cup : public engine::Behaviour {
public:
    /// Liquid for levels 1 to 5, 11 to 15 and so on.
    std::shared_ptr<const engine::Material> mat1;
    /// Liquid for levels 6 to 10, 16 to 20 and so on.
    std::shared_ptr<const engine::Material> mat2;

    /// Starts "BeerCupAnim" at a random phase.
    void Start() override;
};

}  // namespace game
