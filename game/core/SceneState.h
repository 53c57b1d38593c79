#pragma once
#include <cstdint>

namespace game {

/// The gameplay session state.
enum class SceneState : int32_t { MainMenu = 0, InGame = 1, DeadStage = 2, WinStage = 3 };

}  // namespace game
