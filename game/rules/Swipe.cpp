#include "game/rules/Swipe.h"

namespace game::rules {

namespace {

// A handed-over ball may strike only after it has moved a full cell; a ball on its very next cell is
// reached first (0.1 s of settling covers 0.7 units at the drive's speed of 7).
struct Mover {
    int ball;
    bool settled;
};

}  // namespace

SwipeResult Swipe(const Board& before, Cell from, Direction dir) {
    SwipeResult r{before, {}, false, true};
    const SwipeFlags f = SwipeInPlace(r.board, from, dir, &r.events);
    r.moved = f.moved;
    r.certain = f.certain;
    return r;
}

SwipeFlags SwipeInPlace(Board& b, Cell from, Direction dir, std::vector<Event>* events) {
    SwipeFlags r;
    auto note = [events](Event e) {
        if (events) events->push_back(e);
    };
    const int start = b.BallOn(from);
    if (b.outcome != Outcome::Playing || start < 0) return r;

    std::vector<Cell> sinking;  // walls of tiles crossed in this move: still standing until it ends
    auto finishMove = [&] {
        for (Cell g : sinking) Board::At(b.walls, g) = false;
    };
    auto lose = [&] {
        b.outcome = Outcome::Lost;
        finishMove();
    };

    Mover m{start, true};
    for (;;) {
        const Cell c = b.balls[size_t(m.ball)];
        const Cell n = Step(c, dir);
        if (!OnBoard(n) || !Board::At(b.floor, n)) {
            r.moved = true;
            b.balls.erase(b.balls.begin() + m.ball);
            Glass* g = OnBoard(n) ? nullptr : b.GlassPast(c, dir);
            if (!g) {
                note({Event::Kind::Fall, c, n});
                return lose(), r;
            }
            const int index = static_cast<int>(g - b.glasses.data());
            if (g->filled) {
                // It may lose on the ball already there or come to rest on it with no outcome at all.
                r.certain = false;
                note({Event::Kind::Refill, c, n, index});
                return lose(), r;
            }
            g->filled = true;
            ++b.fills;
            note({Event::Kind::Fill, c, n, index});
            if (b.fills >= b.ballCount) b.outcome = Outcome::Won;
            return finishMove(), r;
        }
        if (Board::At(b.walls, n)) {
            for (Cell g : sinking)
                if (g == n) r.certain = false;
            note({Event::Kind::Stop, c, n});
            return finishMove(), r;
        }
        if (const int struck = b.BallOn(n); struck >= 0) {
            if (!m.settled) r.certain = false;
            r.moved = true;
            note({Event::Kind::Strike, c, n});
            m = {struck, false};
            continue;
        }
        r.moved = true;
        if (Board::At(b.traps, n)) {
            note({Event::Kind::Trap, c, n});
            return lose(), r;
        }
        b.balls[size_t(m.ball)] = n;
        m.settled = true;
        note({Event::Kind::Slide, c, n});
        if (Board::At(b.coins, n)) {
            Board::At(b.coins, n) = false;
            ++b.coinsTaken;
            note({Event::Kind::Coin, c, n});
        }
        for (Tile& t : b.tiles) {
            if (t.cell != n || t.used) continue;
            t.used = true;
            sinking.insert(sinking.end(), t.gates.begin(), t.gates.end());
            note({Event::Kind::Tile, c, n});
        }
        if (Board::At(b.finish, n)) {
            note({Event::Kind::Finish, c, n});
            b.outcome = Outcome::Won;
            return finishMove(), r;
        }
    }
}

}  // namespace game::rules
