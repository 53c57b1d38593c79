#include "game/rules/Solver.h"

#include <algorithm>
#include <cstdint>
#include "game/rules/Swipe.h"

namespace game::rules {

namespace {

// LegalMoves into `out`, sorting the balls in `balls`: both reused across a search.
void FillLegalMoves(const Board& board, std::vector<Cell>& balls, std::vector<Move>& out) {
    out.clear();
    if (board.outcome != Outcome::Playing) return;
    balls.assign(board.balls.begin(), board.balls.end());
    std::sort(balls.begin(), balls.end());
    // A swipe changes the board unless a wall stands on the ball's very next cell.
    for (Cell c : balls)
        for (Direction d : kDirections) {
            const Cell n = Step(c, d);
            if (!OnBoard(n) || !Board::At(board.floor, n) || !Board::At(board.walls, n)) out.push_back({c, d});
        }
}

// The boards of one search differ from its start only in what Board::Key holds: the balls, which
// glasses are filled and which tiles used, and the outcome. Each board is kept as that much packed into
// a few words (the balls sorted, six bits a cell, none as zero), and played on one board loaded from
// them, so the search copies no board.
class Search {
public:
    explicit Search(const Board& s)
        : board(s), start(s),
          width((6 * start.balls.size() + start.glasses.size() + start.tiles.size() + 2 + 63) / 64) {
        // Most searches of the generator stay this small: one allocation each.
        constexpr size_t kTypical = 64;
        slots.assign(4 * kTypical, -1);
        nodes.reserve(kTypical);
        next.reserve(4 * kTypical);
        keys.reserve(kTypical * width);
        key.resize(width);
    }

    struct Node {
        int parent = -1, depth = 0;
        Move via;
        Outcome outcome = Outcome::Playing;
        size_t firstNext = 0, nextCount = 0;  // successors by certain moves, in `next`
    };
    std::vector<Node> nodes;
    std::vector<int> next;

    // Makes `board` the board of node `k`.
    void Load(size_t k) {
        const uint64_t* words = keys.data() + k * width;
        size_t bit = 0;
        auto take = [&](size_t bits) {
            const uint64_t v = (words[bit / 64] >> (bit % 64)) & ((uint64_t{1} << bits) - 1);
            bit += bits;
            return static_cast<int>(v);
        };
        board.balls.clear();
        for (size_t b = 0; b < start.balls.size(); ++b)
            if (const int c = take(6); c != 0) board.balls.push_back({(c - 1) / kBoardSize, (c - 1) % kBoardSize});
        board.walls = start.walls;
        board.fills = start.fills;
        for (size_t g = 0; g < start.glasses.size(); ++g) {
            board.glasses[g].filled = take(1) != 0;
            if (board.glasses[g].filled && !start.glasses[g].filled) ++board.fills;
        }
        for (size_t t = 0; t < start.tiles.size(); ++t) {
            Tile& tile = board.tiles[t];
            tile.used = take(1) != 0;
            if (tile.used && !start.tiles[t].used)
                for (Cell g : tile.gates) Board::At(board.walls, g) = false;
        }
        board.outcome = nodes[k].outcome;
    }

    // The node holding the same key as `b`, or -1; when there is none and `add` allows, a new node for it.
    int Find(const Board& b, bool add, int parent, Move via) {
        Pack(b);
        const size_t mask = slots.size() - 1;
        size_t at = Slot(key.data());
        for (; slots[at] >= 0; at = (at + 1) & mask)
            if (std::equal(key.begin(), key.end(), keys.begin() + long(size_t(slots[at]) * width))) return slots[at];
        if (!add) return -1;
        const int index = static_cast<int>(nodes.size());
        nodes.push_back({parent, parent < 0 ? 0 : nodes[size_t(parent)].depth + 1, via, b.outcome, 0, 0});
        keys.insert(keys.end(), key.begin(), key.end());
        slots[at] = index;
        if (2 * nodes.size() > slots.size()) Grow();
        return index;
    }

    Board board;  // the board a swipe is played on

private:
    void Pack(const Board& b) {
        sorted.assign(b.balls.begin(), b.balls.end());
        std::sort(sorted.begin(), sorted.end());
        std::fill(key.begin(), key.end(), 0);
        size_t bit = 0;
        auto put = [&](uint64_t v, size_t bits) {
            key[bit / 64] |= v << (bit % 64);
            if (bit % 64 + bits > 64) key[bit / 64 + 1] |= v >> (64 - bit % 64);
            bit += bits;
        };
        for (size_t k = 0; k < start.balls.size(); ++k)
            put(k < sorted.size() ? static_cast<uint64_t>(sorted[k].i * kBoardSize + sorted[k].j + 1) : 0, 6);
        for (const Glass& g : b.glasses) put(g.filled, 1);
        for (const Tile& t : b.tiles) put(t.used, 1);
        put(static_cast<uint64_t>(b.outcome), 2);
    }

    // The first slot to probe for a key.
    size_t Slot(const uint64_t* words) const {
        uint64_t h = 0;
        for (size_t k = 0; k < width; ++k) h = (h ^ words[k]) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 32) & (slots.size() - 1);
    }

    void Grow() {
        slots.assign(slots.size() * 2, -1);
        const size_t mask = slots.size() - 1;
        for (size_t k = 0; k < nodes.size(); ++k) {
            size_t at = Slot(keys.data() + k * width);
            while (slots[at] >= 0) at = (at + 1) & mask;
            slots[at] = static_cast<int>(k);
        }
    }

    const Board& start;
    const size_t width;  // words of a key
    std::vector<uint64_t> keys, key;
    std::vector<Cell> sorted;
    std::vector<int> slots;  // open addressing over node indices
};

}  // namespace

std::vector<Move> LegalMoves(const Board& board) {
    std::vector<Cell> balls;
    std::vector<Move> out;
    FillLegalMoves(board, balls, out);
    return out;
}

Analysis Solve(const Board& start, size_t stateLimit, std::optional<LengthBand> wanted) {
    Analysis a;
    Search search(start);
    auto& nodes = search.nodes;
    search.Find(start, true, -1, {});
    int firstWin = start.outcome == Outcome::Won ? 0 : -1;
    std::vector<Cell> balls;
    std::vector<Move> moves;
    bool cut = false;
    // Breadth first: boards are numbered in the order they are reached, so that order is the queue.
    for (size_t at = 0; at < nodes.size(); ++at) {
        if (nodes[at].outcome != Outcome::Playing) continue;
        if (wanted && firstWin < 0 && nodes[at].depth >= wanted->longest) {
            cut = true;  // any win still to come is longer than wanted
            break;
        }
        search.Load(at);
        FillLegalMoves(search.board, balls, moves);
        nodes[at].firstNext = search.next.size();
        for (const Move& m : moves) {
            search.Load(at);
            if (!SwipeInPlace(search.board, m.cell, m.dir).certain) continue;
            const size_t reached = nodes.size();
            const int found = search.Find(search.board, reached < stateLimit, int(at), m);
            if (found < 0) {
                a.complete = false;
                if (wanted) break;  // incomplete either way: a wanted answer cannot come
                continue;
            }
            if (size_t(found) == reached && firstWin < 0 && search.board.outcome == Outcome::Won) firstWin = found;
            search.next.push_back(found);
        }
        nodes[at].nextCount = search.next.size() - nodes[at].firstNext;
        if (wanted && !a.complete) {
            cut = true;
            break;
        }
        if (wanted && firstWin >= 0 && nodes[size_t(firstWin)].depth < wanted->shortest) {
            cut = true;  // a win shorter than wanted
            break;
        }
    }
    a.states = nodes.size();
    a.solvable = firstWin >= 0;
    for (int k = firstWin; k > 0; k = nodes[size_t(k)].parent) a.moves.push_back(nodes[size_t(k)].via);
    std::reverse(a.moves.begin(), a.moves.end());
    if (cut) {
        a.complete = false;
        return a;
    }

    // Winnable boards: the won ones and every board with a winnable successor.
    std::vector<char> winnable(nodes.size(), 0);
    for (size_t k = 0; k < nodes.size(); ++k) winnable[k] = nodes[k].outcome == Outcome::Won;
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t k = nodes.size(); k-- > 0;) {
            if (winnable[k]) continue;
            for (size_t e = 0; e < nodes[k].nextCount; ++e)
                if (winnable[size_t(search.next[nodes[k].firstNext + e])]) {
                    winnable[k] = 1;
                    changed = true;
                    break;
                }
        }
    }

    for (const Move& m : LegalMoves(start)) {
        search.Load(0);
        const bool certain = SwipeInPlace(search.board, m.cell, m.dir).certain;
        if (search.board.outcome == Outcome::Lost) a.lostInOne = true;
        const int found = search.Find(search.board, false, -1, {});
        ++a.firstMoves;
        if (!certain || found < 0 || !winnable[size_t(found)]) {
            ++a.losingFirstMoves;
            a.losing.push_back(m);
        }
    }
    return a;
}

}  // namespace game::rules
