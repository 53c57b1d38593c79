// A permuted congruential generator: a 64-bit LCG whose state is output through a xorshift and a
// data-dependent rotation, giving 32 good bits per step from 16 bytes of state.
#include "engine/core/Random.h"

namespace engine {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kStream = 0x14057b7ef767814fULL;

}  // namespace

void Random::Seed(uint64_t seed) {
    state = 0;
    inc = (kStream << 1u) | 1u;
    NextU32();
    state += seed;
    NextU32();
}

uint32_t Random::NextU32() {
    const uint64_t old = state;
    state = old * kMultiplier + inc;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Reject the few values that would make the low results more likely than the high ones.
    const uint32_t threshold = (0u - span) % span;
    uint32_t r = NextU32();
    while (r < threshold) r = NextU32();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + r % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    return static_cast<float>(static_cast<double>(NextU32()) / 4294967295.0);
}

}  // namespace engine
