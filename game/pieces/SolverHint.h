#pragma once
// Help for a player who is stuck: after two failures in a row on the same level, the main menu of the
// next try shows the first swipe of the shortest win on the board, an outline pulsing round the ball and
// an arrow on the cell it leaves for. The hint goes as soon as a ball is swiped. It changes no rule: it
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
