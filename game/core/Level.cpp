/*
 * Stores the board grids as constants: five layouts, ten slot arrays copied from them, and a
 * pointer table in slot order. GridOf reads through that table, so the position in `levels`
 * decides which grid a slot plays.
 */
#include "game/core/Level.h"

namespace game {

namespace {
// Each inner brace is one x and its entries run along z. The balls here stand at (1, 1), (4, 5)
// and (5, 1), so this board needs three fills to win.
constexpr LevelGrid kLayout1 = {{{0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
                                 {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 0, 0},
                                 {0, 0, 0, 0, 0, 0, 0}}};
constexpr LevelGrid kLayout2 = {{{0, 0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
                                 {0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0},
                                 {0, 0, 0, 0, 0, 0, 0}}};
constexpr LevelGrid kLayout3 = {{{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
                                 {1, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
                                 {1, 0, 0, 0, 0, 0, 0}}};
// Four balls, one more than each of the first three layouts.
constexpr LevelGrid kLayout4 = {{{0, 0, 0, 1, 0, 1, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
                                 {0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
                                 {0, 0, 0, 0, 0, 0, 0}}};
// Five balls, three of them in the row x = 6.
constexpr LevelGrid kLayout5 = {{{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0},
                                 {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
                                 {0, 1, 0, 1, 0, 0, 1}}};
}  // namespace

// Each slot is a separate array, even where two slots share a layout.
const LevelGrid Level::level1 = kLayout1;
const LevelGrid Level::level2 = kLayout2;
const LevelGrid Level::level3 = kLayout3;
const LevelGrid Level::level4 = kLayout4;
const LevelGrid Level::level5 = kLayout5;
// Slots 6 to 10 repeat the layouts in the same order but load level templates of their own through
// PrefabOf.
const LevelGrid Level::level6 = kLayout1;
const LevelGrid Level::level7 = kLayout2;
const LevelGrid Level::level8 = kLayout3;
const LevelGrid Level::level9 = kLayout4;
const LevelGrid Level::level10 = kLayout5;
const std::array<const LevelGrid*, 10> Level::levels = {&level1, &level2, &level3, &level4, &level5,
                                                        &level6, &level7, &level8, &level9, &level10};

}  // namespace game
