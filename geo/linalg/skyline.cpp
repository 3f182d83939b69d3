// geo/linalg/skyline.cpp
#include "geo/linalg/skyline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "quorin-runtime/lib/checked.h"
#include "quorin-runtime/lib/number_text.h"

namespace geo {

using quorin::Array;

int64_t skyline_bytes(const Array<int64_t>& first)
{
    const int64_t* f = first.data();
    const int64_t limit = INT64_MAX / int64_t(sizeof(double));
    int64_t entries = 0;
    for (int64_t i = 0; i < first.size(); ++i) {
        const int64_t row = f[i] >= 0 && f[i] <= i ? i - f[i] + 1 : 1;
        if (row > limit - entries)
            return INT64_MAX;
        entries += row;
    }
    return entries * int64_t(sizeof(double));
}

quorin::Str skyline_too_large(const quorin::Str& what, int64_t bytes)
{
    const double gb = double(bytes) / double(int64_t(1) << 30);
    return quorin::str_interpolate(
        {quorin::interp_str("The ground is too tall and narrow for this element size: its "_s),
         quorin::interp_str(what), quorin::interp_str(" would need "_s),
         quorin::interp_str(quorin::format_float(gb, 1)),
         quorin::interp_str(" GB of memory. Use larger elements."_s)});
}

std::optional<SkylineMatrix> skyline_new_asking(const Array<int64_t>& first,
                                                const ProgressFn& progress,
                                                const quorin::Str& message,
                                                int64_t entries_between_asks,
                                                std::source_location where)
{
    SkylineMatrix m;
    m.order = first.size();
    m.first = first;
    m.offsets = Array<int64_t>::with_capacity(m.order);
    const int64_t* f = first.data();
    int64_t total = 0;
    for (int64_t i = 0; i < m.order; ++i) {
        // The loops below walk rows through raw pointers, so a row that does not
        // reach its diagonal would read another row's entries: refuse it here.
        if (f[i] < 0 || f[i] > i)
            quorin::index_out_of_range(where, f[i], i + 1);
        m.offsets.push(total);
        total = quorin::checked_add(total, i - f[i] + 1, where);
    }
    m.values = Array<double>::with_capacity(total);
    const int64_t step = progress ? std::max<int64_t>(entries_between_asks, 1) : total;
    for (int64_t written = 0; written < total;) {
        const int64_t n = std::min(step, total - written);
        m.values.push_filled(n, 0.0);
        written += n;
        if (written < total && progress(double(written) / double(total), message))
            return std::nullopt;
    }
    return m;
}

SkylineMatrix skyline_new(const Array<int64_t>& first, std::source_location where)
{
    return *skyline_new_asking(first, ProgressFn(), quorin::Str(), skyline_entries_between_asks,
                               where);
}

void skyline_add(SkylineMatrix& m, int64_t i, int64_t j, double x, std::source_location where)
{
    const int64_t row = std::max(i, j);
    const int64_t col = std::min(i, j);
    const int64_t f = m.first.at(row, where);
    if (col < f)
        quorin::index_out_of_range(where, col - f, row - f + 1);
    m.values.mut(m.offsets.at(row, where) + col - f, where) += x;
}

namespace {

// The rows of the factors as the loops see them: row(i)[j] is entry (i, j) for
// first[i] <= j <= i.
struct Rows {
    const int64_t* first;
    const int64_t* offsets;
    const double* v;
    const double* row(int64_t i) const { return v + (offsets[i] - first[i]); }
};

// Two doubles side by side. Each lane does its own arithmetic, in the order
// written, so packing two independent sums changes no figure.
using Pair = double __attribute__((vector_size(16)));

inline Pair load_pair(const double* p)
{
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store_pair(double* p, Pair v)
{
    std::memcpy(p, &v, sizeof v);
}

// The substitutions read the factors once, front to back and then back to
// front, a few rows at a time and each row in increasing column: several
// streams a row apart, which the processor's own prefetching follows poorly
// when the factors come from memory (a pass for one side then takes about half
// as long again). Over factors larger than the cache each loop over the
// columns of a group of rows therefore also asks for the memory this far ahead
// of the group, in the direction of the pass, a cache line for each line the
// group reads. Over smaller factors, which the cache holds from one pass to
// the next, the requests only push out of the nearest cache what the pass
// still needs (a pass at 3.9k equations took a third longer), so they ask for
// nothing ahead. A request for memory changes no figure, and one past either
// end of the factors is ignored.
constexpr uintptr_t read_ahead_bytes = uintptr_t(64) << 10;
constexpr uintptr_t cache_line_bytes = 64;
constexpr int64_t read_ahead_above_bytes = int64_t(8) << 20;

bool reads_ahead(const SkylineMatrix& m)
{
    return m.values.size() > read_ahead_above_bytes / int64_t(sizeof(double));
}

// A request for the cache line at address a, as an integer so that no pointer
// leaves its array.
inline void read_ahead(uintptr_t a)
{
    __builtin_prefetch(reinterpret_cast<const void*>(a));
}

inline uintptr_t address_of(const double* p)
{
    return reinterpret_cast<uintptr_t>(p);
}

// For k = k0, k0 + 1, ..., k_end - 1 in turn: y[k] = y[k] - sum of L(k, c)·y[c]
// over c = max(lo, first[k]) .. k - 1, each sum in increasing c. This is both the
// reduction of a row in the factorisation (y the row, lo its first column) and
// the forward substitution (y the right-hand side, lo = 0).
//
// Each y[k] is one chain of subtractions whose order is fixed, so one chain runs
// at the speed of the subtraction's latency. Eight consecutive k are therefore
// worked together: their terms with c < k0 do not depend on one another's
// results and run as eight independent chains, two to a register, over one pass
// of y; the few terms with c >= k0 follow once the earlier entries are final.
// Every chain still subtracts its terms one by one in increasing c, so the
// figures are exactly those of the one-entry-at-a-time loop. `ahead`: the
// forward substitution over large factors, which reads ahead; a row of the
// factorisation reads rows it has just read, which the cache still holds.
template <bool ahead>
inline void reduce_rows(const Rows& r, double* y, int64_t lo, int64_t k0, int64_t k_end)
{
    constexpr int width = 8;
    int64_t k = k0;
    for (; k + width <= k_end; k += width) {
        const double* l[width];
        int64_t start[width];
        int64_t joint = 0;  // the first c at which every chain has terms
        for (int m = 0; m < width; ++m) {
            l[m] = r.row(k + m);
            start[m] = std::max(lo, r.first[k + m]);
            joint = std::max(joint, start[m]);
        }
        joint = std::min(joint, k);
        double s[width];
        for (int m = 0; m < width; ++m) {
            s[m] = y[k + m];
            for (int64_t c = start[m]; c < joint; ++c)
                s[m] = s[m] - l[m][c] * y[c];
        }
        Pair s01 = {s[0], s[1]}, s23 = {s[2], s[3]}, s45 = {s[4], s[5]}, s67 = {s[6], s[7]};
        // Eight rows read a line's worth of entries per c.
        uintptr_t next = address_of(l[0] + start[0]) + read_ahead_bytes;
        for (int64_t c = joint; c < k; ++c) {
            if constexpr (ahead) {
                read_ahead(next);
                next += cache_line_bytes;
            }
            const Pair yc = {y[c], y[c]};
            s01 = s01 - Pair{l[0][c], l[1][c]} * yc;
            s23 = s23 - Pair{l[2][c], l[3][c]} * yc;
            s45 = s45 - Pair{l[4][c], l[5][c]} * yc;
            s67 = s67 - Pair{l[6][c], l[7][c]} * yc;
        }
        s[0] = s01[0], s[1] = s01[1], s[2] = s23[0], s[3] = s23[1];
        s[4] = s45[0], s[5] = s45[1], s[6] = s67[0], s[7] = s67[1];
        for (int m = 0; m < width; ++m) {
            for (int64_t c = std::max(start[m], k); c < k + m; ++c)
                s[m] = s[m] - l[m][c] * y[c];
            y[k + m] = s[m];
        }
    }
    for (; k < k_end; ++k) {
        const double* lk = r.row(k);
        double s = y[k];
        for (int64_t c = std::max(lo, r.first[k]); c < k; ++c)
            s = s - lk[c] * y[c];
        y[k] = s;
    }
}

// One right-hand side, x[0..n), reading ahead or not.
template <bool ahead> void solve_one(const Rows& r, int64_t n, double* x)
{
    // L·y = b
    reduce_rows<ahead>(r, x, 0, 0, n);
    // D·z = y
    for (int64_t i = 0; i < n; ++i)
        x[i] = x[i] / r.row(i)[i];
    // Lᵀ·u = z, column by column from the last: x[j] -= x[i]·L(i,j). Four columns
    // go together: their updates of one x[j] still come in decreasing i, and the
    // x[i] of a column is final before it is used.
    int64_t i = n - 1;
    for (; i >= 3; i -= 4) {
        const int64_t low = i - 3;           // the block holds columns low .. i
        for (int64_t c = i; c > low; --c) {  // updates inside the block first
            const double* lc = r.row(c);
            const double xc = x[c];
            for (int64_t j = std::max(r.first[c], low); j < c; ++j)
                x[j] = x[j] - xc * lc[j];
        }
        // From `all` up to the block every column has entries; below it, where the
        // columns' rows start at different places, they go one after another.
        int64_t all = 0;
        for (int64_t c = i; c >= low; --c)
            all = std::max(all, r.first[c]);
        all = std::min(all, low);
        for (int64_t c = i; c >= low; --c) {
            const double* lc = r.row(c);
            const double xc = x[c];
            for (int64_t j = r.first[c]; j < all; ++j)
                x[j] = x[j] - xc * lc[j];
        }
        const double *l0 = r.row(i), *l1 = r.row(i - 1), *l2 = r.row(i - 2), *l3 = r.row(i - 3);
        const double x0 = x[i], x1 = x[i - 1], x2 = x[i - 2], x3 = x[i - 3];
        const Pair p0 = {x0, x0}, p1 = {x1, x1}, p2 = {x2, x2}, p3 = {x3, x3};
        // The pass goes back through the factors, but each row forward: the
        // rows below the block, a line per two columns of its four rows.
        uintptr_t next = address_of(l3 + r.first[low]) - read_ahead_bytes;
        int64_t j = all;
        for (; j + 2 <= low; j += 2) {
            if constexpr (ahead) {
                read_ahead(next);
                next += cache_line_bytes;
            }
            const Pair u = load_pair(x + j) - p0 * load_pair(l0 + j) - p1 * load_pair(l1 + j) -
                           p2 * load_pair(l2 + j) - p3 * load_pair(l3 + j);
            store_pair(x + j, u);
        }
        for (; j < low; ++j)
            x[j] = x[j] - x0 * l0[j] - x1 * l1[j] - x2 * l2[j] - x3 * l3[j];
    }
    for (; i >= 0; --i) {
        const double* li = r.row(i);
        const double xi = x[i];
        for (int64_t j = r.first[i]; j < i; ++j)
            x[j] = x[j] - xi * li[j];
    }
}

// ---- Several right-hand sides at once ----
//
// L sides lie side by side, entry i of side s at y[i·L + s]. Every pass over the
// factors below does for each side exactly what the one-side loops above do, in
// the same order (each y[k] is one chain of subtractions in increasing c; each
// x[j] takes its updates in decreasing i), so each side's figures are the same
// to the last bit; the factors are read once for all sides.

// The L entries of the sides at one row, as pairs of lanes and a last single
// lane when L is odd. Each lane does its own arithmetic.
template <int L> struct Lanes {
    static constexpr int pairs = L / 2;
    static constexpr bool odd = L % 2 == 1;
    Pair p[pairs > 0 ? pairs : 1];
    double s;

    static Lanes load(const double* y)
    {
        Lanes v;
        for (int q = 0; q < pairs; ++q)
            v.p[q] = load_pair(y + 2 * q);
        if constexpr (odd)
            v.s = y[L - 1];
        return v;
    }
    void store(double* y) const
    {
        for (int q = 0; q < pairs; ++q)
            store_pair(y + 2 * q, p[q]);
        if constexpr (odd)
            y[L - 1] = s;
    }
    // this − l·y, lane by lane: the product rounded, then the difference.
    void subtract(double l, const Lanes& y)
    {
        const Pair ll = {l, l};
        for (int q = 0; q < pairs; ++q)
            p[q] = p[q] - ll * y.p[q];
        if constexpr (odd)
            s = s - l * y.s;
    }
    void divide(double d)
    {
        const Pair dd = {d, d};
        for (int q = 0; q < pairs; ++q)
            p[q] = p[q] / dd;
        if constexpr (odd)
            s = s / d;
    }
};

// Rows worked together in the forward substitution, as in reduce_rows: enough
// independent chains to hide the subtraction's latency, few enough that they
// stay in registers. Measured at 33.5k equations: two sides go fastest eight
// rows at a time, three and four two rows at a time.
template <int L> constexpr int rows_together = L == 2 ? 8 : 2;

// L·y = b for L sides: reduce_rows with lo = 0, side by side.
template <int L, bool ahead> void forward_many(const Rows& r, double* y, int64_t n)
{
    constexpr int G = rows_together<L>;
    using V = Lanes<L>;
    int64_t k = 0;
    for (; k + G <= n; k += G) {
        const double* l[G];
        int64_t start[G];
        int64_t joint = 0;
        for (int m = 0; m < G; ++m) {
            l[m] = r.row(k + m);
            start[m] = r.first[k + m];
            joint = std::max(joint, start[m]);
        }
        joint = std::min(joint, k);
        V s[G];
        for (int m = 0; m < G; ++m) {
            s[m] = V::load(y + (k + m) * L);
            for (int64_t c = start[m]; c < joint; ++c)
                s[m].subtract(l[m][c], V::load(y + c * L));
        }
        uintptr_t next = address_of(l[0] + start[0]) + read_ahead_bytes;
        for (int64_t c = joint; c < k; ++c) {
            if constexpr (ahead) {
                read_ahead(next);  // G entries per c: a line every 8 / G columns
                next += G * sizeof(double);
            }
            const V yc = V::load(y + c * L);
            for (int m = 0; m < G; ++m)
                s[m].subtract(l[m][c], yc);
        }
        for (int m = 0; m < G; ++m) {
            for (int64_t c = std::max(start[m], k); c < k + m; ++c)
                s[m].subtract(l[m][c], V::load(y + c * L));
            s[m].store(y + (k + m) * L);
        }
    }
    for (; k < n; ++k) {
        const double* lk = r.row(k);
        V s = V::load(y + k * L);
        for (int64_t c = r.first[k]; c < k; ++c)
            s.subtract(lk[c], V::load(y + c * L));
        s.store(y + k * L);
    }
}

// x[j] −= x[i]·L(i, j) into the sides of row j.
template <int L> inline void update(double* x, int64_t j, double l, const Lanes<L>& xi)
{
    Lanes<L> v = Lanes<L>::load(x + j * L);
    v.subtract(l, xi);
    v.store(x + j * L);
}

// D·z = y, then Lᵀ·u = z by columns from the last, four columns together as in
// solve_one.
template <int L, bool ahead> void backward_many(const Rows& r, double* x, int64_t n)
{
    using V = Lanes<L>;
    for (int64_t i = 0; i < n; ++i) {
        V v = V::load(x + i * L);
        v.divide(r.row(i)[i]);
        v.store(x + i * L);
    }
    int64_t i = n - 1;
    for (; i >= 3; i -= 4) {
        const int64_t low = i - 3;
        for (int64_t c = i; c > low; --c) {
            const double* lc = r.row(c);
            const V xc = V::load(x + c * L);
            for (int64_t j = std::max(r.first[c], low); j < c; ++j)
                update(x, j, lc[j], xc);
        }
        int64_t all = 0;
        for (int64_t c = i; c >= low; --c)
            all = std::max(all, r.first[c]);
        all = std::min(all, low);
        for (int64_t c = i; c >= low; --c) {
            const double* lc = r.row(c);
            const V xc = V::load(x + c * L);
            for (int64_t j = r.first[c]; j < all; ++j)
                update(x, j, lc[j], xc);
        }
        const double *l0 = r.row(i), *l1 = r.row(i - 1), *l2 = r.row(i - 2), *l3 = r.row(i - 3);
        const V x0 = V::load(x + i * L), x1 = V::load(x + (i - 1) * L);
        const V x2 = V::load(x + (i - 2) * L), x3 = V::load(x + (i - 3) * L);
        uintptr_t next = address_of(l3 + r.first[low]) - read_ahead_bytes;
        for (int64_t j = all; j < low; ++j) {
            if constexpr (ahead) {
                read_ahead(next);  // four entries per column: a line every two
                next += 4 * sizeof(double);
            }
            V v = V::load(x + j * L);
            v.subtract(l0[j], x0);
            v.subtract(l1[j], x1);
            v.subtract(l2[j], x2);
            v.subtract(l3[j], x3);
            v.store(x + j * L);
        }
    }
    for (; i >= 0; --i) {
        const double* li = r.row(i);
        const V xi = V::load(x + i * L);
        for (int64_t j = r.first[i]; j < i; ++j)
            update(x, j, li[j], xi);
    }
}

template <int L, bool ahead> void solve_many(const Rows& r, int64_t n, double* b)
{
    forward_many<L, ahead>(r, b, n);
    backward_many<L, ahead>(r, b, n);
}

template <bool ahead> void solve_sides(const Rows& r, int64_t n, double* b, int count)
{
    switch (count) {
    case 1:
        solve_one<ahead>(r, n, b);
        break;
    case 2:
        solve_many<2, ahead>(r, n, b);
        break;
    case 3:
        solve_many<3, ahead>(r, n, b);
        break;
    default:
        solve_many<4, ahead>(r, n, b);
        break;
    }
}

}  // namespace

int64_t skyline_factor(SkylineMatrix& m, const ProgressFn& progress, const quorin::Str& message,
                       int64_t work_between_asks)
{
    const int64_t n = m.order;
    if (n == 0)
        return -1;
    // Detach the values once, here; the loops below only follow raw pointers.
    double* v = m.values.mutable_data();
    const Rows r{m.first.data(), m.offsets.data(), v};

    int64_t work = 0;  // since the last question
    for (int64_t i = 0; i < n; ++i) {
        const int64_t fi = r.first[i];
        if (progress) {
            if (work >= work_between_asks) {
                work = 0;
                if (progress(double(i) / double(n), message))
                    return skyline_stopped;
            }
            work += (i - fi) * (i - fi) / 2;
        }
        double* ai = v + (r.offsets[i] - fi);
        const double a = ai[i];
        // Reduce the row: A(i,k) -= sum over c < k of L(k,c)·A(i,c) for k = fi+1 .. i-1.
        // Column fi has nothing to its left inside the row.
        reduce_rows<false>(r, ai, fi, fi + 1, i);
        // Scale by D and form the pivot: L(i,j) = A(i,j)/D(j), d = a - sum of A(i,j)·L(i,j).
        double d = a;
        for (int64_t j = fi; j < i; ++j) {
            const double u = ai[j];
            const double l = u / r.row(j)[j];
            ai[j] = l;
            d = d - u * l;
        }
        // Written so that a NaN pivot fails too.
        if (!(d > 1e-11 * std::fabs(a)) || !(d > 0.0))
            return i;
        ai[i] = d;
    }
    return -1;
}

void skyline_solve(const SkylineMatrix& m, Array<double>& b, std::source_location where)
{
    const int64_t n = m.order;
    if (n == 0)
        return;
    if (b.size() < n)
        quorin::index_out_of_range(where, n - 1, b.size());
    const Rows r{m.first.data(), m.offsets.data(), m.values.data()};
    double* x = b.mutable_data();  // detach once, here
    if (reads_ahead(m))
        solve_one<true>(r, n, x);
    else
        solve_one<false>(r, n, x);
}

void skyline_solve_many(const SkylineMatrix& m, std::span<double> b, int count,
                        std::source_location where)
{
    if (count < 1 || count > skyline_max_sides)
        quorin::index_out_of_range(where, count, skyline_max_sides + 1);
    const int64_t n = m.order;
    if (n == 0)
        return;
    const int64_t needed = quorin::checked_mul(n, int64_t(count), where);
    if (int64_t(b.size()) < needed)
        quorin::index_out_of_range(where, needed - 1, int64_t(b.size()));
    const Rows r{m.first.data(), m.offsets.data(), m.values.data()};
    if (reads_ahead(m))
        solve_sides<true>(r, n, b.data(), count);
    else
        solve_sides<false>(r, n, b.data(), count);
}

}  // namespace geo
