#pragma once
#include <cstdint>

namespace game {

/// The UI state; `Preload` is only ever the published state before the first intro has finished.
enum class UIState : int32_t { Preload = 0, MainMenu = 1, InGame = 2, FailLevel = 3, SuccessLevel = 4 };

}  // namespace game
