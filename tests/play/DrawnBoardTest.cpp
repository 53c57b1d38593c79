// Where the test hooks say each cell of the board is drawn: the model's cells, sorted by what stands on
// them, at points the picture shows them.
#include <algorithm>
#include <gtest/gtest.h>
#include "game/core/DrawnBoard.h"
#include "game/core/LevelBoard.h"
#include "game/ui/GUIManager.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using game::DrawnCell;
using game::rules::Board;
using game::rules::Cell;
using play::PlayHarness;

std::vector<Cell> Cells(const std::vector<DrawnCell>& drawn) {
    std::vector<Cell> out;
    for (const DrawnCell& d : drawn) out.push_back(d.cell);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<Cell> Marked(const game::rules::CellMap<bool>& map) {
    std::vector<Cell> out;
    for (int i = 0; i < game::rules::kBoardSize; ++i)
        for (int j = 0; j < game::rules::kBoardSize; ++j)
            if (Board::At(map, Cell{i, j})) out.push_back({i, j});
    return out;
}

TEST(DrawnBoard, EveryShippedLevelListsTheModelsCellsByKind) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        PlayHarness game({.level = level});
        ASSERT_TRUE(game.WaitForUI(game::UIState::MainMenu));
        const game::DrawnBoard drawn = game::DrawBoard(game.world());
        const Board model = game::SlotBoard(game.world(), level);

        std::vector<Cell> balls = model.balls, gates, tiles;
        std::sort(balls.begin(), balls.end());
        EXPECT_EQ(Cells(drawn.balls), balls);
        for (const auto& t : model.tiles) {
            tiles.push_back(t.cell);
            gates.insert(gates.end(), t.gates.begin(), t.gates.end());
        }
        std::sort(tiles.begin(), tiles.end());
        std::sort(gates.begin(), gates.end());
        std::vector<Cell> walls = Marked(model.walls), plain;
        std::set_difference(walls.begin(), walls.end(), gates.begin(), gates.end(), std::back_inserter(plain));
        EXPECT_EQ(Cells(drawn.walls), plain);
        EXPECT_EQ(Cells(drawn.gates), gates);
        EXPECT_EQ(Cells(drawn.tiles), tiles);
        EXPECT_EQ(Cells(drawn.traps), Marked(model.traps));
        EXPECT_EQ(Cells(drawn.coins), Marked(model.coins));
        EXPECT_EQ(Cells(drawn.finish), Marked(model.finish));
        const size_t taken = drawn.balls.size() + drawn.walls.size() + drawn.gates.size() + drawn.tiles.size() +
                             drawn.traps.size() + drawn.coins.size() + drawn.finish.size();
        EXPECT_EQ(drawn.floor.size() + taken, Marked(model.floor).size()) << "every floor cell is listed once";

        for (const DrawnCell& b : drawn.balls) {
            const engine::Vec2 centre = game.ScreenPoint({float(b.cell.i), 1, float(b.cell.j)});
            EXPECT_NEAR(b.point.x, centre.x, 0.5f) << "the harness gives whole pixels";
            EXPECT_NEAR(b.point.y, centre.y, 0.5f);
        }
        // A prop's point is drawn over its own cell: nearer to that cell's floor than to any other's.
        for (const auto* props : {&drawn.walls, &drawn.gates, &drawn.tiles, &drawn.traps, &drawn.coins, &drawn.finish})
            for (const DrawnCell& p : *props) {
                Cell nearest{-1, -1};
                float best = 1e9f;
                for (int i = 0; i < game::rules::kBoardSize; ++i)
                    for (int j = 0; j < game::rules::kBoardSize; ++j) {
                        const engine::Vec2 floorTop = game.ScreenPoint({float(i), 0.5f, float(j)});
                        if (const float d = (floorTop - p.point).Length(); d < best) {
                            best = d;
                            nearest = {i, j};
                        }
                    }
                EXPECT_EQ(nearest, p.cell) << p.cell.i << ", " << p.cell.j;
            }
    }
}

}  // namespace
