#pragma once
// Keeps the balls from taking swipes while a panel covers the board: a swipe made under it would start
// a ball once the panel is gone. Only the balls it switched off are switched on again.
#include <vector>
#include "engine/core/Ref.h"

namespace engine {
class Scene;
}

namespace game {

class CharMovement;

class BallHold {
public:
    /// Switches off the swipe input of every ball that has it on; holding twice is harmless.
    void Hold(engine::Scene& scene);
    /// Gives back what Hold took.
    void Release();

private:
    std::vector<engine::Ref<CharMovement>> held;
};

}  // namespace game
