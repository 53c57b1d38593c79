#pragma once
#include <cstdint>

namespace game {

/// The UI state; `Preload` is only ever the published state before the first intro has finished.
enum class UIState : int32_t { Preload = 0, MainMenu = 1, InGame = 2, FailLevel = 3, SuccessLevel = 4 };

/// The state's name as traced ("ui.state") and as the page hook reports it.
constexpr const char* UIStateName(UIState state) {
    switch (state) {
        case UIState::Preload: return "Preload";
        case UIState::MainMenu: return "MainMenu";
        case UIState::InGame: return "InGame";
        case UIState::FailLevel: return "FailLevel";
        case UIState::SuccessLevel: return "SuccessLevel";
    }
    return "?";
}

}  // namespace game
