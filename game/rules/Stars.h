#pragma once
// Stars for a won puzzle: three for a win in the fewest swipes the solver found, two for at most two
// more, one for any win.

namespace game::rules {

constexpr int Stars(int swipes, int shortest) {
    if (swipes <= shortest) return 3;
    if (swipes <= shortest + 2) return 2;
    return 1;
}

}  // namespace game::rules
