#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace game {

/// Places the balls of one board: cell [i][j] is the square at x = i, z = j; 0 a floor block,
/// 1 a floor block with a ball on it, anything else an empty square.
using LevelGrid = std::array<std::array<int32_t, 7>, 7>;

/// The ten board grids; level n plays slot ((n - 1) % 10) + 1. Five layouts, each used twice.
struct Level {
    static const LevelGrid level1, level2, level3, level4, level5;
    static const LevelGrid level6, level7, level8, level9, level10;
    /// Entry k is the grid of slot k + 1.
    static const std::array<const LevelGrid*, 10> levels;
    /// The grid of slot `slot`; throws std::out_of_range outside 1 to 10.
    static const LevelGrid& GridOf(int slot) { return *levels.at(static_cast<size_t>(slot - 1)); }
    /// The resource path of the level template of slot `slot` ("Prefabs/Levels/Level3").
    static std::string PrefabOf(int slot) { return "Prefabs/Levels/Level" + std::to_string(slot); }

    /// True for levels 6 to 10, 16 to 20 and so on: every second band of five levels takes the second
    /// floor-block, bottle and liquid look. The level number decides, not the catalogue slot.
    static constexpr bool IsSecondLook(int level) { return ((level - 1) / 5) % 2 != 0; }
};

}  // namespace game
