#include "game/core/DrawnBoard.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnBounds.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelBoard.h"
#include "game/core/LevelManager.h"
#include "game/core/RootManager.h"

namespace game {

namespace {

using rules::Board;
using rules::Cell;

// Board conventions: a floor block is a unit box centred at y = 0, a ball is centred at y = 1.
constexpr float kFloorTop = 0.5f;
constexpr float kBallCentre = 1.0f;

enum class Kind { Wall, Trap, Coin, Finish, Tile };

// Props are told apart as the board model reads the level template.
std::optional<Kind> KindOf(const engine::GameObject& o) {
    if (o.name().find("PathBlock") != std::string::npos) return Kind::Wall;
    if (o.CompareTag("Trap")) return Kind::Trap;
    if (o.CompareTag("Coin")) return Kind::Coin;
    if (o.CompareTag("FinishLine")) return Kind::Finish;
    if (o.CompareTag("BlockTrigger")) return Kind::Tile;
    return std::nullopt;
}

bool Upright(Kind k) { return k == Kind::Trap || k == Kind::Coin; }

class Projector {
public:
    Projector(const engine::Camera& c, const engine::GameObject& board) : camera(c) {
        board.VisitSubtree(false, [this](const engine::GameObject& o) {
            if (const auto kind = KindOf(o))
                if (const auto box = engine::DrawnBounds(o)) {
                    const engine::Vec3 p = o.transform().position();
                    drawn.emplace(std::pair{*kind, Cell{int(std::lround(p.x)), int(std::lround(p.z))}}, *box);
                }
            return true;
        });
    }

    engine::Vec2 At(engine::Vec3 world) const {
        const engine::Vec3 s = camera.WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    DrawnCell Prop(Kind kind, Cell c) const {
        const auto found = drawn.find({kind, c});
        if (found == drawn.end()) return {c, At({float(c.i), kFloorTop, float(c.j)})};
        const engine::Box3& box = found->second;
        const engine::Vec3 centre = box.center();
        return {c, At({centre.x, Upright(kind) ? centre.y : box.max.y, centre.z})};
    }

private:
    const engine::Camera& camera;
    std::map<std::pair<Kind, Cell>, engine::Box3> drawn;
};

}  // namespace

DrawnBoard DrawBoard(engine::World& world) {
    DrawnBoard out;
    const RootManager& root = RootManager::Of(world);
    const GamePlayManager* play = root.gameplayManager();
    const LevelManager* levels = root.levelManager();
    const engine::GameObject* shown = play ? play->world.Get() : nullptr;
    const engine::Camera* camera = engine::Camera::main(world.scene());
    if (!shown || !levels || !camera) return out;

    const Board b = PlayedBoard(world, levels->realLevel());
    const Projector project(*camera, *shown);
    std::vector<Cell> gates;
    for (const rules::Tile& t : b.tiles) {
        out.tiles.push_back(project.Prop(Kind::Tile, t.cell));
        gates.insert(gates.end(), t.gates.begin(), t.gates.end());
    }
    for (Cell c : b.balls) out.balls.push_back({c, project.At({float(c.i), kBallCentre, float(c.j)})});
    for (int i = 0; i < rules::kBoardSize; ++i)
        for (int j = 0; j < rules::kBoardSize; ++j) {
            const Cell c{i, j};
            const bool gate = std::find(gates.begin(), gates.end(), c) != gates.end();
            if (Board::At(b.walls, c)) (gate ? out.gates : out.walls).push_back(project.Prop(Kind::Wall, c));
            if (Board::At(b.traps, c)) out.traps.push_back(project.Prop(Kind::Trap, c));
            if (Board::At(b.coins, c)) out.coins.push_back(project.Prop(Kind::Coin, c));
            if (Board::At(b.finish, c)) out.finish.push_back(project.Prop(Kind::Finish, c));
            const bool tile = std::any_of(b.tiles.begin(), b.tiles.end(), [c](const rules::Tile& t) { return t.cell == c; });
            const bool taken = Board::At(b.walls, c) || Board::At(b.traps, c) || Board::At(b.coins, c) ||
                               Board::At(b.finish, c) || tile || b.BallOn(c) >= 0;
            if (Board::At(b.floor, c) && !taken) out.floor.push_back({c, project.At({float(i), kFloorTop, float(j)})});
        }
    return out;
}

}  // namespace game
