#pragma once
// Help for a player who is stuck: after two failures in a row on the same level, the main menu of the
// next try shows the first swipe of the shortest win on the board: a ring glowing in the hint's own
// colour round the ball, pulsing (still under reduced motion), and a thick arrow along the lane it is to
// go. The tutorial's white hand and bars never look like it. The hint goes as soon as a ball is swiped. It changes no rule: it
// reads the board model of the level (the same template and grid the board was built from) and searches it.
#include <map>
#include <optional>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/TandroBehavior.h"
#include "game/rules/Solver.h"

namespace game {

class SolverHint : public TandroBehavior {
public:
    static constexpr int kFailuresBeforeHint = 2;

    /// The hint on the board, or null.
    engine::Ref<engine::GameObject> hint;
    /// Failures in a row on `failedLevel`; a win, or a failure on another level, starts the count again.
    int failuresInARow = 0;
    int failedLevel = 0;

    /// Puts the hint for `move` on `board` (a child of it, so it goes with the board) and starts its pulse.
    static engine::GameObject& Place(engine::World& world, engine::Transform& board, rules::Move move);

    void Start() override { LoadManagers(); }
    /// Counts outcomes, and shows or removes the hint as boards come and balls move.
    void Update() override;

private:
    void Show();

    engine::Ref<engine::GameObject> board;  ///< the board whose outcome was last looked at
    bool outcomeCounted = false;            ///< the outcome of `board` is in the count
    /// The first swipe of a shortest win per level slot, empty for a slot with none. A slot's model
    /// comes from the same template and grid on every try, so each slot is solved once.
    std::map<int, std::optional<rules::Move>> firstMoves;
};

}  // namespace game
