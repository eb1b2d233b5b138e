// The one seeded random generator of an application (xoshiro128**, seeded through splitmix64),
// so that a headless run with the same seed replays the same match.
#pragma once

#include <cstdint>

namespace eng {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Uniform integer in [a, b): the upper bound is excluded; returns a when b <= a.
    int Range(int a, int b);
    // Uniform real in [a, b]: both ends can be drawn.
    float Range(float a, float b);
    // Uniform real in [0, 1], both ends included.
    float Value();

  private:
    uint32_t s_[4] = {1, 2, 3, 4};
};

}  // namespace eng
