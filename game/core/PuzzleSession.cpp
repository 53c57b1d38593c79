#include "game/core/PuzzleSession.h"

#include <algorithm>
#include <fmt/format.h>
#include "engine/core/Trace.h"
#include "game/core/GameContext.h"
#include "game/core/LevelBoard.h"
#include "game/core/PuzzleFile.h"
#include "game/rules/Solver.h"
#include "game/rules/Stars.h"
#include "game/rules/Swipe.h"

namespace game {

PuzzleSession::PuzzleSession(const PuzzleRequest& r, engine::ResourceStore& resources,
                             const engine::ComponentRegistry& registry)
    : request(r) {
    const PuzzleFile file = ParsePuzzle(r.text, r.fileName);
    levelGrid = file.grid;
    board = engine::Template::Parse({resources, "Puzzles/" + r.name, r.fileName, file.templateText}, registry);
    start = current = LevelBoard(*board, levelGrid);
    const rules::Analysis a = rules::Solve(start);
    if (!a.solvable) throw std::runtime_error(r.fileName + ": the puzzle cannot be won");
    shortestWin = static_cast<int>(a.moves.size());
}

PuzzleSession* PuzzleSession::Of(engine::World& world) { return GameContext::Of(world).puzzle(); }

void PuzzleSession::StartTry() {
    current = start;
    history.clear();
    undidLoss = false;
}

void PuzzleSession::Swiped(rules::Cell from, Direction dir) {
    history.push_back(current);
    current = rules::Swipe(history.back(), from, dir).board;
}

const rules::Board& PuzzleSession::Undo(bool lost) {
    if (history.empty()) return current;
    undidLoss = undidLoss || lost || current.outcome == rules::Outcome::Lost;
    current = std::move(history.back());
    history.pop_back();
    return current;
}

int64_t DayNumber(int yyyymmdd) {
    // Days from the civil calendar, in integers (March-based years put the leap day last).
    int64_t y = yyyymmdd / 10000;
    const int64_t m = (yyyymmdd / 100) % 100, d = yyyymmdd % 100;
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

PuzzleWin PuzzleSession::RecordWin(engine::Store& store) {
    PuzzleWin w;
    w.swipes = swipesThisTry();
    w.shortest = shortestWin;
    w.stars = rules::Stars(w.swipes, shortestWin, undidLoss);
    const int before = BestStars(store, request.name);
    w.bestStars = std::max(w.stars, before);
    if (w.bestStars != before) store.SetInt(StoreKey(request.name), w.bestStars);
    if (request.daily) {
        const int day = (std::stoi(request.name.substr(0, 4)) * 100 + std::stoi(request.name.substr(5, 2))) * 100 +
                        std::stoi(request.name.substr(8, 2));
        const int lastDay = store.GetInt(kLastDayKey, 0);
        const int streak = store.GetInt(kStreakKey, 0);
        // An older day's puzzle won late does not break nor lengthen the streak.
        if (lastDay == 0 || DayNumber(day) > DayNumber(lastDay)) {
            w.streak = lastDay != 0 && DayNumber(day) == DayNumber(lastDay) + 1 ? streak + 1 : 1;
            store.SetInt(kStreakKey, w.streak);
            store.SetInt(kLastDayKey, day);
        } else {
            w.streak = streak;
        }
    }
    w.share = fmt::format("pourball {}: {} moves, best {}, {} star{}", request.name, w.swipes, w.shortest, w.stars,
                          w.stars == 1 ? "" : "s");
    last = w;
    return w;
}

}  // namespace game
