// geo/linalg/skyline.h: symmetric matrices in profile (skyline) storage, their
// in-place L·D·Lᵀ factorisation and the solution of K·u = b with the factors.
// The stiffness and seepage problems assemble into it; choosing an equation
// numbering that keeps the profile small is theirs.
//
// Storage: row i holds the lower-triangle entries from column first[i] to the
// diagonal, rows one after another in `values`; entry (i, j), first[i] <= j <= i,
// lies at offsets[i] + j - first[i], so the diagonal is the last entry of its row.
// Entries left of first[i] are zero and are not stored; (j, i) is (i, j).
// After a successful factorisation the strictly lower entries hold L (its unit
// diagonal is not stored) and the diagonal positions hold D.
#pragma once
#include <cstdint>
#include <optional>
#include <source_location>
#include <span>

#include "geo/model/progress.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace geo {

struct SkylineMatrix {
    int64_t order = 0;               // n, the number of rows and columns
    quorin::Array<int64_t> first;    // first stored column of each row, 0 <= first[i] <= i
    quorin::Array<int64_t> offsets;  // position in values of each row's first entry
    quorin::Array<double> values;    // the stored entries, row after row
};

// The most memory that the stored entries of one matrix may take: 2 GiB. A
// model whose profile needs more would exhaust the memory of a desktop (the
// factorisation then also takes minutes); its owner refuses it before
// allocating, and larger elements make it fit.
constexpr int64_t skyline_budget_bytes = int64_t(2) << 30;

// The bytes that the stored entries of a matrix with the given profile take,
// without allocating it; rows with first[i] outside 0..i count one entry.
// Saturates at INT64_MAX.
int64_t skyline_bytes(const quorin::Array<int64_t>& first);

// The refusal of a model whose matrix for `what` ("stiffness", "seepage")
// takes `bytes`, over the budget: the numbering by x and then y gives a ground
// far taller than wide a profile that spans nearly every equation.
quorin::Str skyline_too_large(const quorin::Str& what, int64_t bytes);

// A zero matrix with the given profile, which it keeps. Fatal when first[i] lies
// outside 0..i for some row: every row must hold its own diagonal.
SkylineMatrix skyline_new(const quorin::Array<int64_t>& first,
                          std::source_location where = std::source_location::current());

// The entries that skyline_new_asking writes between two questions: 32 MiB.
constexpr int64_t skyline_entries_between_asks = int64_t(1) << 22;

// skyline_new for a matrix large enough that writing its zeros takes a while
// (the first touch of every page of it): `progress` is asked after each
// `entries_between_asks` entries written, but the last, with the share of the
// entries written and `message`. An answer true lets go of what was written and
// gives nothing. A null `progress` is never asked. Fatal as skyline_new is.
std::optional<SkylineMatrix>
skyline_new_asking(const quorin::Array<int64_t>& first, const ProgressFn& progress,
                   const quorin::Str& message,
                   int64_t entries_between_asks = skyline_entries_between_asks,
                   std::source_location where = std::source_location::current());

// Adds x to entry (i, j), which is entry (j, i): the stored entry of row
// max(i, j), column min(i, j). Fatal when that entry lies outside the profile.
void skyline_add(SkylineMatrix& m, int64_t i, int64_t j, double x,
                 std::source_location where = std::source_location::current());

// What skyline_factor answers when its progress function asked it to stop.
constexpr int64_t skyline_stopped = -2;

// The work between two questions of a factorisation to its progress function,
// in multiply-adds as the profile bounds them (row i counts (i − first[i])² / 2):
// about a twentieth of a second at a few gigaflops.
constexpr int64_t skyline_work_between_asks = int64_t(1) << 27;

// Factorises m in place as L·D·Lᵀ without pivoting. Returns -1 when every pivot
// passed, otherwise the first row i whose pivot d is not greater than 1e-11 times
// the row's assembled diagonal a, or not greater than 0 (a NaN fails). The test
// is relative to the row itself, so a row whose pivot has fallen to 1e-11 of its
// own diagonal fails although d > 0. After a failure the diagonal of row i keeps
// a, the rest of row i holds its scaled L entries and the later rows are untouched;
// such a matrix must not be solved with.
//
// A large matrix takes seconds to factorise, so `progress`, when given, is asked
// between rows each time `work_between_asks` has been done since the last
// question, with the share of the rows done and `message`. An answer true ends
// the factorisation there with skyline_stopped: the rows before are factorised,
// the rest untouched, and the matrix must not be solved with. The question reads
// nothing that the factorisation computes, so the factors are the same to the
// bit with or without it; a matrix whose whole work is below the step is never
// asked about.
int64_t skyline_factor(SkylineMatrix& m, const ProgressFn& progress = {},
                       const quorin::Str& message = {},
                       int64_t work_between_asks = skyline_work_between_asks);

// Replaces b[0..n) by the solution of K·u = b, with m holding the factors of K;
// entries of b beyond n are left as they are. Fatal when b has fewer than n entries.
void skyline_solve(const SkylineMatrix& m, quorin::Array<double>& b,
                   std::source_location where = std::source_location::current());

// The most right-hand sides that skyline_solve_many takes at once.
constexpr int skyline_max_sides = 4;

// Solves K·u = b for `count` right-hand sides (1 to skyline_max_sides) in one
// pass over the factors in m: they lie side by side, entry i of side s at
// b[i·count + s], and each is replaced by its solution. Each side sees exactly
// the operations, in the same order, that skyline_solve gives it alone, so its
// figures are the same to the last bit; the factors, which for a large matrix
// come from memory rather than cache, are read once for all sides. Reads m only,
// so that threads may share it. Fatal when count is outside 1..skyline_max_sides
// or b has fewer than n·count entries.
void skyline_solve_many(const SkylineMatrix& m, std::span<double> b, int count,
                        std::source_location where = std::source_location::current());

}  // namespace geo
