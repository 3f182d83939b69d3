// bench/fixed_random.h: a fixed pseudo-random sequence, so that every run of a
// benchmark draws the same scene and timings compare across runs.
#pragma once

#include <cstdint>

struct Lcg {
    uint64_t state = 12345;
    double next()  // 0..1
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return double(state >> 11) / double(1ull << 53);
    }
};
