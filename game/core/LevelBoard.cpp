#include "game/core/LevelBoard.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/core/Math.h"
#include "game/core/PuzzleSession.h"
#include "game/core/ResourceLoader.h"

namespace game {

namespace {

using engine::Vec3;
using rules::Board;
using rules::Cell;

struct WorldPose {
    Vec3 position;
    engine::Quat rotation;
    Vec3 scale{1, 1, 1};
};

std::vector<WorldPose> WorldPoses(const engine::Template& level) {
    std::vector<WorldPose> out;
    for (const auto& o : level.objects()) {
        if (o.parent == engine::Template::kNoParent) {
            out.push_back({o.position, o.rotation, o.scale});
            continue;
        }
        // Relies on each parent standing before its children in the list, as `out` holds only the
        // poses worked out so far.
        const WorldPose p = out[o.parent];
        // Scale, then rotate, then move: under an unturned parent at (2, 0, 3) with scale 2, a
        // child at (1, 0, 0) lands at (4, 0, 3).
        out.push_back({p.position + p.rotation * Vec3::Scale(p.scale, o.position), p.rotation * o.rotation,
                       Vec3::Scale(p.scale, o.scale)});
    }
    return out;
}

// Allows for small float errors from the parent chain: 2.995 counts as whole, 2.98 does not.
bool Whole(float v) { return std::abs(v - std::round(v)) < 0.01f; }

class Reader {
public:
    explicit Reader(const engine::Template& t) : level(t) {}

    // Being noreturn lets GlassAt end in a Fail call without returning a value.
    [[noreturn]] void Fail(size_t object, const std::string& what) const {
        throw std::runtime_error(level.fileName() + ": \"" + level.objects()[object].name + "\" " + what);
    }

    Cell CellOf(size_t object, Vec3 p) const {
        // Height is ignored; only x and z choose the cell.
        const Cell c{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))};
        if (!Whole(p.x) || !Whole(p.z) || !rules::OnBoard(c)) Fail(object, "does not stand on a cell of the board");
        return c;
    }

    // A glass at x = 3, z = -1 is on the Near edge in lane 3. A corner such as x = -1, z = -1 lies
    // in no lane, matches none of the four cases and fails.
    rules::Glass GlassAt(size_t object, Vec3 p) const {
        if (Whole(p.x) && Whole(p.z)) {
            const int x = static_cast<int>(std::lround(p.x)), z = static_cast<int>(std::lround(p.z));
            const bool laneX = x >= 0 && x < rules::kBoardSize, laneZ = z >= 0 && z < rules::kBoardSize;
            const std::string& name = level.objects()[object].name;
            if (laneX && z == rules::kBoardSize) return {rules::Edge::Far, x, false, name};
            if (laneX && z == -1) return {rules::Edge::Near, x, false, name};
            if (laneZ && x == rules::kBoardSize) return {rules::Edge::Right, z, false, name};
            if (laneZ && x == -1) return {rules::Edge::Left, z, false, name};
        }
        Fail(object, "is not on the cell past an edge, in line with a lane");
    }

private:
    const engine::Template& level;
};

}  // namespace

rules::Board LevelBoard(const engine::Template& level, const LevelGrid& grid) {
    Board b;
    for (int i = 0; i < rules::kBoardSize; ++i)
        for (int j = 0; j < rules::kBoardSize; ++j) {
            const int32_t v = grid[size_t(i)][size_t(j)];
            b.floor[size_t(i)][size_t(j)] = v == 0 || v == 1;
            if (v == 1) b.balls.push_back({i, j});
        }
    b.ballCount = static_cast<int>(b.balls.size());

    const Reader reader(level);
    const auto& objects = level.objects();
    const std::vector<WorldPose> poses = WorldPoses(level);
    struct TileAt {
        size_t parent;
        size_t tile;
    };
    std::vector<TileAt> tileParents;
    std::vector<std::pair<size_t, Cell>> walls;  // parent, cell
    for (size_t k = 0; k < objects.size(); ++k) {
        const auto& o = objects[k];
        const Vec3 p = poses[k].position;
        // The first match wins, so an object with "PathBlock" in its name is a wall even if it is
        // tagged "Trap".
        if (o.tag == "liqtrig") {
            if (o.parent == engine::Template::kNoParent) reader.Fail(k, "has no glass above it");
            // The glass is placed and named by the volume's parent, not by the volume itself.
            b.glasses.push_back(reader.GlassAt(o.parent, poses[o.parent].position));
        } else if (o.name.find("PathBlock") != std::string::npos) {
            walls.emplace_back(o.parent, reader.CellOf(k, p));
        } else if (o.tag == "Trap") {
            Board::At(b.traps, reader.CellOf(k, p)) = true;
        } else if (o.tag == "Coin") {
            Board::At(b.coins, reader.CellOf(k, p)) = true;
        } else if (o.tag == "FinishLine") {
            Board::At(b.finish, reader.CellOf(k, p)) = true;
        } else if (o.tag == "BlockTrigger") {
            // The tile's index is noted before the push, when the list size equals the index it is
            // about to get.
            tileParents.push_back({o.parent, b.tiles.size()});
            b.tiles.push_back({reader.CellOf(k, p), {}, false});
        }
    }
    for (const auto& [parent, cell] : walls) {
        // Every wall blocks its cell, whether or not a tile opens it.
        Board::At(b.walls, cell) = true;
        // Parent 0 is the template's root. Without that exclusion, a tile placed directly under
        // the root would open every wall placed there too.
        for (const TileAt& t : tileParents)
            if (t.parent == parent && parent != engine::Template::kNoParent && parent != 0)
                b.tiles[t.tile].gates.push_back(cell);
    }
    // A coin under a ball is taken as the board is built: the ball starts inside its volume.
    for (Cell c : b.balls)
        if (Board::At(b.coins, c)) {
            Board::At(b.coins, c) = false;
            ++b.coinsTaken;
        }
    return b;
}

rules::Board SlotBoard(engine::World& world, int slot, const LevelGrid& grid) {
    return LevelBoard(*ResourceLoader::LoadPrefab(world, Level::PrefabOf(slot)), grid);
}

rules::Board SlotBoard(engine::World& world, int slot) {
    // A slot outside 1 to 10 throws in GridOf before any template is loaded.
    return SlotBoard(world, slot, Level::GridOf(slot));
}

rules::Board PlayedBoard(engine::World& world, int slot) {
    if (const PuzzleSession* puzzle = PuzzleSession::Of(world))
        return LevelBoard(puzzle->boardTemplate(), puzzle->grid());
    return SlotBoard(world, slot);
}

}  // namespace game
