#include "game/rules/Generator.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <tuple>
#include "engine/core/Random.h"
#include "game/rules/Swipe.h"

namespace game::rules {

namespace {

// A board the search cannot finish within this many states is not kept: it would not be proven.
constexpr size_t kStateLimit = 1500;
// Changes tried on one scattered board before starting again from a new one. A climb this long seldom
// fails, and a restart throws its progress away.
constexpr int kStepsPerStart = 2000;

constexpr const char* kDifficultyNames[] = {"easy", "medium", "hard"};

// How many of each thing a difficulty scatters and keeps.
struct Shape {
    int balls;
    int wallsMin, wallsMax;
    int trapsMax, triggersMax;
    int finishOneIn;  ///< a scattered board holds a finish line one time in this many; never at 0
    int coins;
};

Shape ShapeOf(Difficulty d) {
    switch (d) {
    case Difficulty::Easy: return {2, 2, 5, 1, 0, 0, 1};
    // Few boards of the day hold a finish line: such a board is seldom kept, and the day's puzzle is made
    // on the device.
    case Difficulty::Medium: return {2, 3, 7, 2, 1, 6, 2};
    default: return {3, 4, 10, 2, 1, 2, 3};
    }
}

Cell GlassCell(GlassSpot s) {
    switch (s.edge) {
    case Edge::Far: return {s.lane, kBoardSize};
    case Edge::Near: return {s.lane, -1};
    case Edge::Right: return {kBoardSize, s.lane};
    default: return {-1, s.lane};
    }
}

// The direction a ball rolls in to leave the board past the edge of `s`.
Direction Towards(Edge e) {
    switch (e) {
    case Edge::Far: return Direction::Up;
    case Edge::Near: return Direction::Down;
    case Edge::Right: return Direction::Right;
    default: return Direction::Left;
    }
}

int Distance(Cell a, Cell b) { return std::abs(a.i - b.i) + std::abs(a.j - b.j); }

bool Occupied(const Layout& l, Cell c) {
    auto in = [c](const std::vector<Cell>& cells) { return std::find(cells.begin(), cells.end(), c) != cells.end(); };
    if (in(l.balls) || in(l.walls) || in(l.traps) || in(l.coins) || in(l.finishes)) return true;
    for (const Trigger& t : l.triggers)
        if (t.tile == c || t.gate() == c) return true;
    return false;
}

class Scatter {
public:
    Scatter(engine::Random& r, Shape s) : rng(r), shape(s) {}

    Cell FreeCell(const Layout& l) {
        for (;;) {
            const Cell c{rng.Range(0, kBoardSize), rng.Range(0, kBoardSize)};
            if (!Occupied(l, c)) return c;
        }
    }

    GlassSpot FreeSpot(const Layout& l) {
        for (;;) {
            const GlassSpot s{static_cast<Edge>(rng.Range(0, 4)), rng.Range(0, kBoardSize)};
            if (std::find(l.glasses.begin(), l.glasses.end(), s) == l.glasses.end()) return s;
        }
    }

    // A tile whose gate stands on the board, both on free cells; false when none was found quickly.
    bool PlaceTrigger(Layout& l) {
        for (int tries = 0; tries < 20; ++tries) {
            const Trigger t{FreeCell(l), kDirections[size_t(rng.Range(0, 4))]};
            const Cell gate = t.gate();
            if (!OnBoard(gate) || Occupied(l, gate)) continue;
            l.triggers.push_back(t);
            return true;
        }
        return false;
    }

    Layout Fresh() {
        // Each ball starts in the lane of a glass of its own, so that the search starts from a board that
        // is won; the changes that follow make it longer. A board with a finish line has one glass fewer
        // than balls: with a glass for every ball, a win that ends on the finish line leaves a glass idle.
        Layout l;
        const int finishes = shape.finishOneIn > 0 && rng.Range(0, shape.finishOneIn) == 0 ? 1 : 0;
        for (int k = finishes; k < shape.balls; ++k) l.glasses.push_back(FreeSpot(l));
        for (const GlassSpot& s : l.glasses)
            for (;;) {
                const int depth = rng.Range(0, kBoardSize);
                const bool acrossI = s.edge == Edge::Far || s.edge == Edge::Near;
                const Cell c = acrossI ? Cell{s.lane, depth} : Cell{depth, s.lane};
                if (Occupied(l, c)) continue;
                l.balls.push_back(c);
                break;
            }
        for (int k = rng.Range(shape.wallsMin, shape.wallsMax + 1); k > 0; --k) l.walls.push_back(FreeCell(l));
        for (int k = rng.Range(0, shape.trapsMax + 1); k > 0; --k) l.traps.push_back(FreeCell(l));
        for (int k = rng.Range(0, shape.triggersMax + 1); k > 0; --k) PlaceTrigger(l);
        for (int k = int(l.glasses.size()); k < shape.balls; ++k) l.balls.push_back(FreeCell(l));
        for (int k = finishes; k > 0; --k) l.finishes.push_back(FreeCell(l));
        return l;
    }

    // One change: a ball, wall, glass, trap, tile or finish line moved, or a wall or trap added or
    // taken away.
    Layout Mutate(Layout l) {
        auto moveOne = [&](std::vector<Cell>& cells) {
            // Mostly a step to a neighbouring cell, which keeps most of what the board was.
            const size_t k = size_t(rng.Range(0, int(cells.size())));
            const Cell near = Step(cells[k], kDirections[size_t(rng.Range(0, 4))]);
            cells.erase(cells.begin() + long(k));
            const Cell c = rng.Range(0, 4) != 0 && OnBoard(near) && !Occupied(l, near) ? near : FreeCell(l);
            cells.insert(cells.begin() + long(k), c);
        };
        switch (rng.Range(0, 9)) {
        case 0:
        case 1: moveOne(l.balls); break;
        case 2:
        case 3:
            if (!l.walls.empty()) moveOne(l.walls);
            break;
        case 4:
            if (int(l.walls.size()) < shape.wallsMax) l.walls.push_back(FreeCell(l));
            break;
        case 5:
            if (int(l.walls.size()) > shape.wallsMin) l.walls.erase(l.walls.begin() + rng.Range(0, int(l.walls.size())));
            break;
        case 6: {
            const size_t k = size_t(rng.Range(0, int(l.glasses.size())));
            l.glasses[k] = FreeSpot(l);
            break;
        }
        case 7:
            if (!l.traps.empty() && rng.Range(0, 2) == 0) l.traps.erase(l.traps.begin() + rng.Range(0, int(l.traps.size())));
            else if (int(l.traps.size()) < shape.trapsMax) l.traps.push_back(FreeCell(l));
            else if (!l.traps.empty()) moveOne(l.traps);
            break;
        default:
            if (!l.finishes.empty() && rng.Range(0, 2) == 0) {
                moveOne(l.finishes);
            } else if (!l.triggers.empty()) {
                const size_t k = size_t(rng.Range(0, int(l.triggers.size())));
                l.triggers.erase(l.triggers.begin() + long(k));
                PlaceTrigger(l);
            } else if (shape.triggersMax > 0) {
                PlaceTrigger(l);
            } else if (!l.finishes.empty()) {
                moveOne(l.finishes);
            }
            break;
        }
        return l;
    }

    // Coins on cells the shortest win slides over, so that they lead along it.
    void PlaceCoins(Layout& l, const Analysis& a) {
        Board b = BoardOf(l);
        std::vector<Cell> path;
        for (const Move& m : a.moves) {
            const SwipeResult r = Swipe(b, m.cell, m.dir);
            for (const Event& e : r.events)
                if (e.kind == Event::Kind::Slide && !Occupied(l, e.to) &&
                    std::find(path.begin(), path.end(), e.to) == path.end())
                    path.push_back(e.to);
            b = r.board;
        }
        for (int k = 0; k < shape.coins && !path.empty(); ++k) {
            const size_t at = size_t(rng.Range(0, int(path.size())));
            l.coins.push_back(path[at]);
            path.erase(path.begin() + long(at));
        }
    }

private:
    engine::Random& rng;
    Shape shape;
};

// Taking a prop away matters when the shortest win changes or a losing first move becomes safe.
bool Matters(const Analysis& full, const Layout& reduced) {
    const Board board = BoardOf(reduced);
    // A search cut short because the shortest win differs already answers: it matters.
    const int length = static_cast<int>(full.moves.size());
    const Analysis a = Solve(board, kStateLimit, LengthBand{length, length});
    if (!a.complete || a.solvable != full.solvable) return true;
    if (a.solvable && a.moves.size() != full.moves.size()) return true;
    const std::vector<Move> legal = LegalMoves(board);
    for (const Move& m : full.losing)
        if (std::find(legal.begin(), legal.end(), m) != legal.end() &&
            std::find(a.losing.begin(), a.losing.end(), m) == a.losing.end())
            return true;
    return false;
}

template <class T> Layout Without(const Layout& l, std::vector<T> Layout::*list, size_t k) {
    Layout out = l;
    (out.*list).erase((out.*list).begin() + long(k));
    return out;
}

struct IdleFound {
    std::optional<Layout> without;  ///< the layout without it, for a wall, trap or finish line
};

// The first ball or prop that changes nothing. Walls, traps and finish lines are asked first: without
// one of them the board plays as before, so the climb can simply take it away.
std::optional<IdleFound> FindIdleProp(const Layout& l, const Analysis& a) {
    for (auto list : {&Layout::walls, &Layout::traps, &Layout::finishes})
        for (size_t k = 0; k < (l.*list).size(); ++k)
            if (Layout without = Without(l, list, k); !Matters(a, without)) return IdleFound{std::move(without)};
    for (size_t k = 0; k < l.balls.size(); ++k)
        if (!Matters(a, Without(l, &Layout::balls, k))) return IdleFound{};
    for (size_t k = 0; k < l.glasses.size(); ++k)
        if (!Matters(a, Without(l, &Layout::glasses, k))) return IdleFound{};
    for (size_t k = 0; k < l.triggers.size(); ++k)
        if (!Matters(a, Without(l, &Layout::triggers, k))) return IdleFound{};
    return std::nullopt;
}

// How close a verdict is to a kept puzzle: the search keeps a change that does not move away from it.
int Progress(const Verdict& v, LengthBand band) {
    switch (v.rejection) {
    case Rejection::None: return 0;
    case Rejection::OpenLane: return -1000;
    case Rejection::Unsolvable: return -500;
    case Rejection::OutOfBand: {
        const int length = int(v.analysis.moves.size());
        return -10 * (length < band.shortest ? band.shortest - length : length - band.longest);
    }
    case Rejection::UnsureMove: return -3;
    case Rejection::NoNaturalMistake: return -2;
    default: return -1;
    }
}

Verdict JudgeSolved(const Layout& layout, LengthBand band, int floor) {
    Verdict v;
    const Board board = BoardOf(layout);
    // Above an unsolvable board's progress a win counts only this close to the band: the search stops as
    // soon as it knows the shortest win is farther (and then rates as unsolvable, below the floor).
    std::optional<LengthBand> wanted;
    if (floor > Progress({Rejection::Unsolvable, {}, std::nullopt}, band)) {
        const int reach = -floor / 10;
        wanted = LengthBand{band.shortest - reach, band.longest + reach};
    }
    v.analysis = Solve(board, kStateLimit, wanted);
    const Analysis& a = v.analysis;
    if (!a.solvable || !a.complete) return v.rejection = Rejection::Unsolvable, v;
    const int length = static_cast<int>(a.moves.size());
    if (length < band.shortest || length > band.longest) return v.rejection = Rejection::OutOfBand, v;
    if (!WinIsSure(board, a.moves)) return v.rejection = Rejection::UnsureMove, v;
    if (!HasNaturalMistake(board, a)) return v.rejection = Rejection::NoNaturalMistake, v;
    if (std::optional<IdleFound> idle = FindIdleProp(layout, a)) {
        v.withoutIdle = std::move(idle->without);
        v.rejection = Rejection::IdleProp;
    }
    return v;
}

// Judge for the search: none when the verdict rates below `floor`, which allows cutting it short.
std::optional<Verdict> JudgeAtLeast(const Layout& layout, LengthBand band, int floor) {
    Verdict v;
    if (HasOpenLane(layout)) v.rejection = Rejection::OpenLane;
    else v = JudgeSolved(layout, band, floor);
    if (Progress(v, band) < floor) return std::nullopt;
    return v;
}

}  // namespace

const char* DifficultyName(Difficulty d) { return kDifficultyNames[static_cast<int>(d)]; }

std::optional<Difficulty> DifficultyNamed(const std::string& name) {
    for (Difficulty d : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard})
        if (name == DifficultyName(d)) return d;
    return std::nullopt;
}

LengthBand BandOf(Difficulty d) {
    switch (d) {
    case Difficulty::Easy: return {3, 5};
    case Difficulty::Medium: return {6, 8};
    default: return {9, 14};
    }
}

const char* RejectionName(Rejection r) {
    switch (r) {
    case Rejection::None: return "kept";
    case Rejection::Unsolvable: return "unsolvable";
    case Rejection::OutOfBand: return "shortest win out of the band";
    case Rejection::UnsureMove: return "an unsure move on the shortest win";
    case Rejection::NoNaturalMistake: return "no natural losing first move";
    case Rejection::IdleProp: return "a ball or prop that changes nothing";
    default: return "two balls in one open lane to a glass";
    }
}

Board BoardOf(const Layout& l) {
    Board b;
    for (auto& column : b.floor) column.fill(true);
    for (Cell c : l.walls) Board::At(b.walls, c) = true;
    for (Cell c : l.traps) Board::At(b.traps, c) = true;
    for (Cell c : l.coins) Board::At(b.coins, c) = true;
    for (Cell c : l.finishes) Board::At(b.finish, c) = true;
    for (const Trigger& t : l.triggers) {
        Board::At(b.walls, t.gate()) = true;
        b.tiles.push_back({t.tile, {t.gate()}, false});
    }
    for (size_t k = 0; k < l.glasses.size(); ++k)
        b.glasses.push_back({l.glasses[k].edge, l.glasses[k].lane, false, "Glass" + std::to_string(k + 1)});
    b.balls = l.balls;
    b.ballCount = static_cast<int>(l.balls.size());
    return b;
}

bool WinIsSure(const Board& board, const std::vector<Move>& moves) {
    Board b = board;
    for (const Move& m : moves) {
        SwipeResult r = Swipe(b, m.cell, m.dir);
        if (!r.moved || !r.certain) return false;
        b = std::move(r.board);
    }
    return b.outcome == Outcome::Won;
}

bool HasNaturalMistake(const Board& board, const Analysis& a) {
    for (const Move& m : a.losing) {
        const SwipeResult r = Swipe(board, m.cell, m.dir);
        if (!r.certain || r.events.empty() || r.events.back().kind != Event::Kind::Fill) continue;
        const bool struck = std::any_of(r.events.begin(), r.events.end(),
                                        [](const Event& e) { return e.kind == Event::Kind::Strike; });
        if (struck) continue;
        const auto cellOf = [](const Glass& g) { return GlassCell({g.edge, g.lane}); };
        const int filled = Distance(m.cell, cellOf(board.glasses[size_t(r.events.back().glass)]));
        const bool nearest = std::none_of(board.glasses.begin(), board.glasses.end(),
                                          [&](const Glass& g) { return Distance(m.cell, cellOf(g)) < filled; });
        if (nearest) return true;
    }
    return false;
}

bool HasOpenLane(const Layout& l) {
    const Board b = BoardOf(l);
    for (const GlassSpot& s : l.glasses) {
        // Walk the lane inward from the glass until something stands in the way.
        const Direction inward = Towards(s.edge) == Direction::Up      ? Direction::Down
                                 : Towards(s.edge) == Direction::Down  ? Direction::Up
                                 : Towards(s.edge) == Direction::Right ? Direction::Left
                                                                       : Direction::Right;
        Cell c = Step(GlassCell(s), inward);
        int balls = 0;
        for (; OnBoard(c); c = Step(c, inward)) {
            if (Board::At(b.walls, c) || Board::At(b.traps, c) || Board::At(b.finish, c)) break;
            if (b.BallOn(c) >= 0 && ++balls == 2) return true;
        }
    }
    return false;
}


Verdict Judge(const Layout& layout, Difficulty difficulty) {
    return *JudgeAtLeast(layout, BandOf(difficulty), std::numeric_limits<int>::min());
}

bool Easier(const Rating& a, const Rating& b) {
    // Shares compared as cross products, in integers.
    const long long shareA = static_cast<long long>(a.losingFirstMoves) * std::max(b.firstMoves, 1);
    const long long shareB = static_cast<long long>(b.losingFirstMoves) * std::max(a.firstMoves, 1);
    return std::tie(a.length, a.states, shareA) < std::tie(b.length, b.states, shareB);
}

std::optional<uint64_t> DailySeed(const std::string& date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    auto number = [&](size_t from, size_t count) -> std::optional<int> {
        int n = 0;
        for (size_t k = from; k < from + count; ++k) {
            if (date[k] < '0' || date[k] > '9') return std::nullopt;
            n = n * 10 + (date[k] - '0');
        }
        return n;
    };
    const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (!y || !m || !d || *y < 2000 || *m < 1 || *m > 12 || *d < 1) return std::nullopt;
    const bool leap = (*y % 4 == 0 && *y % 100 != 0) || *y % 400 == 0;
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (*d > kDays[*m - 1] + (*m == 2 && leap ? 1 : 0)) return std::nullopt;
    return static_cast<uint64_t>(*y) * 10000 + static_cast<uint64_t>(*m) * 100 + static_cast<uint64_t>(*d);
}

Puzzle Generate(uint64_t seed, Difficulty difficulty) {
    // Each difficulty draws from its own stream of the seed.
    engine::Random rng(seed * 3 + static_cast<uint64_t>(difficulty));
    Scatter scatter(rng, ShapeOf(difficulty));
    const LengthBand band = BandOf(difficulty);
    for (;;) {
        // Half the climbs aim past the band's first length: a climb makes wins longer one change at a
        // time, so it would mostly stop at the first length it reaches.
        const LengthBand aim{band.shortest + rng.Range(0, 2), band.longest};
        Layout layout = scatter.Fresh();
        Verdict verdict = *JudgeAtLeast(layout, aim, std::numeric_limits<int>::min());
        // An idle wall, trap or finish line is taken away before anything else is tried, once for each
        // board the climb reaches: a board without it may still be refused (a lane opened, a move unsure).
        bool mayDrop = true;
        for (int step = 0; step < kStepsPerStart && verdict.rejection != Rejection::None; ++step) {
            const bool drop = mayDrop && verdict.withoutIdle;
            Layout next = drop ? *verdict.withoutIdle : scatter.Mutate(layout);
            // A change is kept when it does not move away from a kept board.
            if (std::optional<Verdict> nextVerdict = JudgeAtLeast(next, aim, Progress(verdict, aim))) {
                layout = std::move(next);
                verdict = std::move(*nextVerdict);
                mayDrop = true;
            } else if (drop) {
                mayDrop = false;
            }
        }
        if (verdict.rejection != Rejection::None) continue;
        Puzzle p;
        p.seed = seed;
        p.difficulty = difficulty;
        scatter.PlaceCoins(layout, verdict.analysis);
        p.layout = std::move(layout);
        p.analysis = std::move(verdict.analysis);
        p.rating = {static_cast<int>(p.analysis.moves.size()), p.analysis.states, p.analysis.losingFirstMoves,
                    p.analysis.firstMoves};
        return p;
    }
}

}  // namespace game::rules
