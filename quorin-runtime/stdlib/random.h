// quorin-runtime/stdlib/random.h: pseudo-random integers for non-secret uses (the
// digits of an installation id). Each thread has its own generator, xorshift64*,
// seeded from the clock on its first use; threads never share or disturb each
// other's sequence.
#pragma once
#include <cstdint>
#include <source_location>

namespace quorin {

// A pseudo-random r with a <= r < b; every pair of 64-bit bounds works. The
// remainder method leaves a slight bias towards small offsets, accepted here.
// Fatal when a >= b: "can't pick a random number from the empty range a..b" at
// the caller's location.
int64_t random_int(int64_t a, int64_t b,
                   std::source_location where = std::source_location::current());

}  // namespace quorin
