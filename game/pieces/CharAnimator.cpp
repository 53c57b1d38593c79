/*
 * SetUp binds the animator and fills the table; SetAnimation then looks up a row and sets the
 * matching parameter, remembering the request so that the next one can cancel a pending trigger.
 */
#include "game/pieces/CharAnimator.h"

#include <utility>
#include "engine/render/Animator.h"

namespace game {

void CharAnimator::SetUp(engine::Animator& target) {
    animator = target;
    RegisterAnimation(Animation::Idle, AnimationModel("Idle", true));
    RegisterAnimation(Animation::Move, AnimationModel("Walking", true));
    RegisterAnimation(Animation::Win, AnimationModel("Win", true));
    RegisterAnimation(Animation::Fall, AnimationModel("Falling", true));
    RegisterAnimation(Animation::Dead, AnimationModel("Dead", true));
}

// A second SetUp replaces the rows instead of keeping the old ones.
void CharAnimator::RegisterAnimation(Animation animation, AnimationModel model) {
    animations.insert_or_assign(animation, std::move(model));
}

void CharAnimator::SetAnimation(Animation animation, int level, bool active) {
    engine::Animator* target = animator.Get();
    auto requested = animations.find(animation);
    if (!target || requested == animations.end()) return;
    const AnimationModel& next = requested->second;
    // Two one-shots in a row: cancel the earlier one if it has not been consumed yet.
    if (auto current = animations.find(currentAnimation);
        current != animations.end() && !current->second.isState() && !next.isState())
        target->ResetTrigger(current->second.animName());
    // Updated only after the reset above, which needs the previous animation; a request that
    // returned early leaves it unchanged.
    currentAnimation = animation;
    // For Move, level -1 with active true sets "Walking" to true; level 2 sets it to the integer 2
    // and ignores active.
    if (!next.isState())
        target->SetTrigger(next.animName());
    else if (level == -1)
        target->SetBool(next.animName(), active);
    else
        target->SetInteger(next.animName(), level);
}

}  // namespace game
