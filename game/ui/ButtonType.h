#pragma once
#include <cstdint>

namespace game {

/// The two choices of a result panel.
enum class ButtonType : int32_t { Rewarded = 0, Normal = 1 };

}  // namespace game
