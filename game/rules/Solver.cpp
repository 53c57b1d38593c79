#include "game/rules/Solver.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include "game/rules/Swipe.h"

namespace game::rules {

std::vector<Move> LegalMoves(const Board& board) {
    std::vector<Move> out;
    if (board.outcome != Outcome::Playing) return out;
    std::vector<Cell> balls = board.balls;
    std::sort(balls.begin(), balls.end());
    // A swipe changes the board unless a wall stands on the ball's very next cell.
    for (Cell c : balls)
        for (Direction d : kDirections) {
            const Cell n = Step(c, d);
            if (!OnBoard(n) || !Board::At(board.floor, n) || !Board::At(board.walls, n)) out.push_back({c, d});
        }
    return out;
}

Analysis Solve(const Board& start, size_t stateLimit) {
    struct Node {
        Board board;
        int parent = -1;
        Move via;
        std::vector<int> next;  // successors by certain moves
    };
    Analysis a;
    std::vector<Node> nodes;
    std::unordered_map<std::string, int> seen;
    seen.reserve(std::min<size_t>(stateLimit, 4096));
    nodes.push_back({start, -1, {}, {}});
    seen.emplace(start.Key(), 0);
    std::deque<int> queue{0};
    int firstWin = start.outcome == Outcome::Won ? 0 : -1;
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        if (nodes[size_t(at)].board.outcome != Outcome::Playing) continue;
        for (const Move& m : LegalMoves(nodes[size_t(at)].board)) {
            SwipeResult r = Swipe(nodes[size_t(at)].board, m.cell, m.dir);
            if (!r.certain) continue;
            auto [it, added] = seen.emplace(r.board.Key(), static_cast<int>(nodes.size()));
            if (added) {
                if (nodes.size() >= stateLimit) {
                    a.complete = false;
                    seen.erase(it);
                    continue;
                }
                if (firstWin < 0 && r.board.outcome == Outcome::Won) firstWin = it->second;
                nodes.push_back({std::move(r.board), at, m, {}});
                queue.push_back(it->second);
            }
            nodes[size_t(at)].next.push_back(it->second);
        }
    }
    a.states = nodes.size();

    // Winnable boards: the won ones and every board with a winnable successor.
    std::vector<char> winnable(nodes.size(), 0);
    for (size_t k = 0; k < nodes.size(); ++k) winnable[k] = nodes[k].board.outcome == Outcome::Won;
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t k = nodes.size(); k-- > 0;) {
            if (winnable[k]) continue;
            for (int s : nodes[k].next)
                if (winnable[size_t(s)]) {
                    winnable[k] = 1;
                    changed = true;
                    break;
                }
        }
    }

    a.solvable = firstWin >= 0;
    for (int k = firstWin; k > 0; k = nodes[size_t(k)].parent) a.moves.push_back(nodes[size_t(k)].via);
    std::reverse(a.moves.begin(), a.moves.end());

    for (const Move& m : LegalMoves(start)) {
        const SwipeResult r = Swipe(start, m.cell, m.dir);
        if (r.board.outcome == Outcome::Lost) a.lostInOne = true;
        const auto it = seen.find(r.board.Key());
        ++a.firstMoves;
        if (!r.certain || it == seen.end() || !winnable[size_t(it->second)]) {
            ++a.losingFirstMoves;
            a.losing.push_back(m);
        }
    }
    return a;
}

}  // namespace game::rules
