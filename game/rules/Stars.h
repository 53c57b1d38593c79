#pragma once
// Stars for a won puzzle: three for a win in the fewest swipes the solver found, two for at most two
// more, one for any win. A try that took back a loss with Undo earns at most two.

namespace game::rules {

constexpr int Stars(int swipes, int shortest, bool lossUndone = false) {
    const int most = lossUndone ? 2 : 3;
    if (swipes <= shortest) return most;
    if (swipes <= shortest + 2) return 2;
    return 1;
}

}  // namespace game::rules
