#pragma once
// Drives a character's animator through named parameters. Callers ask for a logical animation; a small
// table gives the parameter it sets and whether that is a state (a boolean or an integer) or a one-shot
// trigger. A state set earlier is never cleared here: a caller switching states clears the old one.
#include <cstdint>
#include <map>
#include "engine/core/Ref.h"
#include "game/core/TandroBehavior.h"
#include "game/pieces/AnimationModel.h"

namespace engine {
class Animator;
}

namespace game {

enum class Animation : int32_t { Idle = 0, Move = 1, Win = 2, Fall = 3, Dead = 4 };

class CharAnimator : public TandroBehavior {
public:
    /// Receives the parameters; set by SetUp.
    engine::Ref<engine::Animator> animator;
    /// The animation requested last.
    Animation currentAnimation = Animation::Idle;
    /// The animation table; filled by SetUp.
    std::map<Animation, AnimationModel> animations;

    void Start() override { LoadManagers(); }

    /// Takes the animator and registers the table: Idle "Idle", Move "Walking", Win "Win", Fall "Falling",
    /// Dead "Dead", all states.
    void SetUp(engine::Animator& target);
    /// Sets the parameter of `animation`: a trigger fires; a state takes `active` as a boolean when `level`
    /// is -1, else `level` as an integer. Does nothing before SetUp or for an animation with no row.
    void SetAnimation(Animation animation, int level, bool active);

private:
    void RegisterAnimation(Animation animation, AnimationModel model);
};

}  // namespace game
