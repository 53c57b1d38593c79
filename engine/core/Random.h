#pragma once
// Seedable random source; the same seed gives the same sequence on every machine.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1], both ends included.
    float Value();
    uint32_t NextU32();

private:
    uint64_t state = 0, inc = 0;
};

}  // namespace engine
