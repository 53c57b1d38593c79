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

// The boards of one search differ from its start only in what Board::Key holds: the balls (kept sorted,
// as the key has them), which glasses are filled and which tiles used, and the outcome. Each is stored
// as that much in shared pools and played on one board loaded from it, so the search copies no board.
class Search {
public:
    explicit Search(const Board& s) : board(s), start(s) { slots.assign(256, -1); }

    struct Node {
        size_t balls = 0, flags = 0;  // offsets into the pools
        int ballCount = 0;
        Outcome outcome = Outcome::Playing;
        int parent = -1, depth = 0;
        Move via;
        size_t firstNext = 0, nextCount = 0;  // successors by certain moves, in `next`
    };
    std::vector<Node> nodes;
    std::vector<int> next;

    // Makes `board` the board of node `k`.
    void Load(size_t k) {
        const Node& n = nodes[k];
        board.balls.assign(ballPool.begin() + long(n.balls), ballPool.begin() + long(n.balls + size_t(n.ballCount)));
        board.walls = start.walls;
        board.fills = start.fills;
        for (size_t g = 0; g < start.glasses.size(); ++g) {
            board.glasses[g].filled = flagPool[n.flags + g] != 0;
            if (board.glasses[g].filled && !start.glasses[g].filled) ++board.fills;
        }
        for (size_t t = 0; t < start.tiles.size(); ++t) {
            Tile& tile = board.tiles[t];
            tile.used = flagPool[n.flags + start.glasses.size() + t] != 0;
            if (tile.used && !start.tiles[t].used)
                for (Cell g : tile.gates) Board::At(board.walls, g) = false;
        }
        board.outcome = n.outcome;
    }

    // The node holding the same key as `b`, or -1; when there is none and `add` allows, a new node for it.
    int Find(const Board& b, bool add, int parent, Move via) {
        sorted.assign(b.balls.begin(), b.balls.end());
        std::sort(sorted.begin(), sorted.end());
        flags.clear();
        for (const Glass& g : b.glasses) flags.push_back(g.filled);
        for (const Tile& t : b.tiles) flags.push_back(t.used);
        size_t at = Slot(sorted.data(), sorted.size(), flags.data(), b.outcome);
        for (const size_t mask = slots.size() - 1; slots[at] >= 0; at = (at + 1) & mask) {
            const Node& n = nodes[size_t(slots[at])];
            if (n.outcome == b.outcome && size_t(n.ballCount) == sorted.size() &&
                std::equal(sorted.begin(), sorted.end(), ballPool.begin() + long(n.balls)) &&
                std::equal(flags.begin(), flags.end(), flagPool.begin() + long(n.flags)))
                return slots[at];
        }
        if (!add) return -1;
        const int index = static_cast<int>(nodes.size());
        Node n;
        n.balls = ballPool.size();
        n.flags = flagPool.size();
        n.ballCount = static_cast<int>(sorted.size());
        n.outcome = b.outcome;
        n.parent = parent;
        n.depth = parent < 0 ? 0 : nodes[size_t(parent)].depth + 1;
        n.via = via;
        ballPool.insert(ballPool.end(), sorted.begin(), sorted.end());
        flagPool.insert(flagPool.end(), flags.begin(), flags.end());
        nodes.push_back(n);
        slots[at] = index;
        if (2 * nodes.size() > slots.size()) Grow();
        return index;
    }

    Board board;  // the board a swipe is played on

private:
    // The first slot to probe for a key.
    size_t Slot(const Cell* balls, size_t ballCount, const char* flagsAt, Outcome outcome) const {
        uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(outcome);
        for (size_t k = 0; k < ballCount; ++k)
            h = (h ^ static_cast<uint64_t>(balls[k].i * kBoardSize + balls[k].j + 1)) * 1099511628211ull;
        for (size_t k = 0; k < start.glasses.size() + start.tiles.size(); ++k)
            h = (h ^ static_cast<uint64_t>(flagsAt[k] + 2)) * 1099511628211ull;
        return static_cast<size_t>(h ^ (h >> 29)) & (slots.size() - 1);
    }

    void Grow() {
        slots.assign(slots.size() * 2, -1);
        const size_t mask = slots.size() - 1;
        for (size_t k = 0; k < nodes.size(); ++k) {
            const Node& n = nodes[k];
            size_t at = Slot(ballPool.data() + n.balls, size_t(n.ballCount), flagPool.data() + n.flags, n.outcome);
            while (slots[at] >= 0) at = (at + 1) & mask;
            slots[at] = static_cast<int>(k);
        }
    }

    const Board& start;
    std::vector<Cell> ballPool, sorted;
    std::vector<char> flagPool, flags;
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
                continue;
            }
            if (size_t(found) == reached && firstWin < 0 && search.board.outcome == Outcome::Won) firstWin = found;
            search.next.push_back(found);
        }
        nodes[at].nextCount = search.next.size() - nodes[at].firstNext;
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
        const SwipeResult r = Swipe(start, m.cell, m.dir);
        if (r.board.outcome == Outcome::Lost) a.lostInOne = true;
        const int found = search.Find(r.board, false, -1, {});
        ++a.firstMoves;
        if (!r.certain || found < 0 || !winnable[size_t(found)]) {
            ++a.losingFirstMoves;
            a.losing.push_back(m);
        }
    }
    return a;
}

}  // namespace game::rules
