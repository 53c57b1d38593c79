#pragma once
// Stars as the UI writes them: a filled star for each one won, hollow ones up to the most a puzzle gives.
#include <string>

namespace game::ui {

constexpr int kMostStars = 3;

inline std::string StarLine(int stars) {
    std::string out;
    for (int k = 0; k < kMostStars; ++k) out += k < stars ? "\u2605" : "\u2606";
    return out;
}

}  // namespace game::ui
