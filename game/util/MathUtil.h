#pragma once
#include <iterator>
#include <utility>
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace game {

/// Positions on a circle and on a square spiral, and an in-place shuffle.
class MathUtil {
public:
    /// (cos, sin) of `angle` in degrees.
    static engine::Vec2 AngularPos(float angle);
    /// Cell `i` of a square spiral around the origin: -1 is the origin, then ring k holds the next 8k cells,
    /// starting at (1 - k, -k) and running along the bottom, up the right, back along the top and down
    /// the left side to (-k, -k). `i` is -1 or more.
    static engine::Vec2 SpiralPos(int i);
    /// Forward Fisher-Yates shuffle of any indexable list.
    template <class List> static void Shuffle(List& ts, engine::Random& random) {
        int count = static_cast<int>(std::size(ts));
        for (int index = 0; index < count - 1; ++index) {
            int j = random.Range(index, count);
            using std::swap;
            swap(ts[index], ts[j]);
        }
    }
};

}  // namespace game
