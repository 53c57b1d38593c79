#pragma once
// The UI's random words (titles, praise) come from the run's own random stream, so a run replays.
#include <span>
#include <string>
#include "engine/core/Random.h"

namespace game::ui {

/// One of the words, picked uniformly at random.
inline const std::string& PickWord(engine::Random& random, std::span<const std::string> words) {
    return words[static_cast<size_t>(random.Range(0, static_cast<int>(words.size())))];
}

}  // namespace game::ui
