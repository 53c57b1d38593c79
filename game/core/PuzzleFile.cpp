#include "game/core/PuzzleFile.h"

#include <stdexcept>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include "engine/assets/ResourceStore.h"

namespace game {

namespace {

using rules::Cell;
using rules::Edge;

// A glass turns to face the board from its edge; a tile turns its gate (two cells along its +z) towards
// `toGate`.
int GlassYaw(Edge e) {
    switch (e) {
    case Edge::Far: return 0;
    case Edge::Right: return 90;
    case Edge::Near: return 180;
    default: return 270;
    }
}

int GateYaw(Direction d) {
    switch (d) {
    case Direction::Up: return 0;
    case Direction::Right: return 90;
    case Direction::Down: return 180;
    default: return 270;
    }
}

std::string Prop(const char* templ, const std::string& name, int x, int y, int z, int yaw = -1) {
    std::string out = fmt::format(R"({{"template": "Prefabs/Props/{}", "name": "{}", "transform": {{"position": [{}, {}, {}])",
                                  templ, name, x, y, z);
    if (yaw >= 0) out += fmt::format(R"(, "rotation": [0, {}, 0])", yaw);
    return out + "}}";
}

}  // namespace

void PuzzleSource::RegisterKind(engine::ResourceStore& store) {
    store.RegisterKind<PuzzleSource>(".json", [](const engine::ResourceFile& file) {
        return std::make_shared<const PuzzleSource>(PuzzleSource{file.contents});
    });
}

std::string PuzzleText(const rules::Puzzle& p) {
    const rules::Layout& l = p.layout;
    std::vector<std::string> children;
    for (size_t k = 0; k < l.glasses.size(); ++k) {
        const rules::GlassSpot s = l.glasses[k];
        const int x = s.edge == Edge::Right ? rules::kBoardSize : s.edge == Edge::Left ? -1 : s.lane;
        const int z = s.edge == Edge::Far ? rules::kBoardSize : s.edge == Edge::Near ? -1 : s.lane;
        children.push_back(Prop("Glass", fmt::format("Glass{}", k + 1), x, 0, z, GlassYaw(s.edge)));
    }
    auto cells = [&](const std::vector<Cell>& list, const char* templ, const char* name) {
        for (size_t k = 0; k < list.size(); ++k)
            children.push_back(Prop(templ, fmt::format("{}{}", name, k + 1), list[k].i, 1, list[k].j));
    };
    cells(l.walls, "Wall", "PathBlock");
    cells(l.traps, "Trap", "Trap");
    for (size_t k = 0; k < l.triggers.size(); ++k)
        children.push_back(Prop("TriggerTile", fmt::format("TriggerTile{}", k + 1), l.triggers[k].tile.i, 1,
                                l.triggers[k].tile.j, GateYaw(l.triggers[k].toGate)));
    cells(l.finishes, "FinishLine", "FinishLine");
    cells(l.coins, "Coin", "Coin");

    LevelGrid grid{};
    for (Cell c : l.balls) grid[size_t(c.i)][size_t(c.j)] = 1;
    std::string out = "{ \"name\": \"Puzzle\",\n  \"grid\": [";
    for (size_t i = 0; i < grid.size(); ++i) {
        out += i ? ",\n           [" : "[";
        for (size_t j = 0; j < grid[i].size(); ++j) out += fmt::format("{}{}", j ? ", " : "", grid[i][j]);
        out += "]";
    }
    const rules::Rating& r = p.rating;
    out += fmt::format(
        "],\n  \"rating\": {{\"difficulty\": \"{}\", \"seed\": {}, \"length\": {}, \"states\": {}, "
        "\"losing_first_moves\": {}, \"first_moves\": {}}},\n  \"children\": [",
        rules::DifficultyName(p.difficulty), p.seed, r.length, r.states, r.losingFirstMoves, r.firstMoves);
    for (size_t k = 0; k < children.size(); ++k) out += (k ? ",\n    " : "\n    ") + children[k];
    return out + " ] }\n";
}

std::string PuzzleDigest(uint64_t seed, rules::Difficulty difficulty) {
    uint64_t h = 14695981039346656037ULL;
    for (const char c : PuzzleText(rules::Generate(seed, difficulty))) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return fmt::format("{:016x}", h);
}

bool IsPuzzleText(const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    return j.is_object() && j.contains("grid");
}

PuzzleFile ParsePuzzle(const std::string& text, const std::string& name) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error(name + ": not a JSON object");
    const auto grid = j.find("grid");
    auto fail = [&](const std::string& what) { throw std::runtime_error(name + ": /grid: " + what); };
    if (grid == j.end()) fail("missing");
    if (!grid->is_array() || grid->size() != 7) fail("expected seven rows");
    PuzzleFile out;
    for (size_t i = 0; i < 7; ++i) {
        const auto& row = (*grid)[i];
        if (!row.is_array() || row.size() != 7) fail(fmt::format("row {} is not seven numbers", i));
        for (size_t k = 0; k < 7; ++k) {
            if (!row[k].is_number_integer()) fail(fmt::format("row {}, cell {} is not a whole number", i, k));
            const auto v = row[k].get<int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) fail(fmt::format("row {}, cell {} is out of range", i, k));
            out.grid[i][k] = static_cast<int32_t>(v);
        }
    }
    j.erase("grid");
    j.erase("rating");
    out.templateText = j.dump();
    return out;
}

}  // namespace game
