#pragma once
#include <string_view>
#include "engine/core/Behaviour.h"

namespace game {

/// Plays `state` of the animator on the behaviour's object, on whichever layer has it, from a random
/// normalised time, so that props on one board do not move in step.
void PlayAtRandomPhase(engine::Behaviour& prop, std::string_view state);

}  // namespace game
