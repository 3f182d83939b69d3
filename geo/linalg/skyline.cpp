// geo/linalg/skyline.cpp
#include "geo/linalg/skyline.h"

#include <algorithm>
#include <cmath>

#include "geo/linalg/zeros.h"
#include "quorin-runtime/lib/checked.h"

namespace geo {

using quorin::Array;

SkylineMatrix skyline_new(const Array<int64_t>& first, std::source_location where)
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
    m.values = zeros(total);
    return m;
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

int64_t skyline_factor(SkylineMatrix& m)
{
    const int64_t n = m.order;
    if (n == 0)
        return -1;
    const int64_t* first = m.first.data();
    const int64_t* offsets = m.offsets.data();
    double* v = m.values.mutable_data();  // detach once, here
    // row(i)[j] is entry (i, j) for first[i] <= j <= i.
    const auto row = [&](int64_t i) { return v + (offsets[i] - first[i]); };
    const auto diag = [&](int64_t i) { return v[offsets[i] + i - first[i]]; };

    for (int64_t i = 0; i < n; ++i) {
        const int64_t fi = first[i];
        double* ai = row(i);
        const double a = ai[i];
        // Reduce the row: A(i,k) -= sum over c < k of L(k,c)·A(i,c), each sum
        // in increasing c. Column fi has nothing to its left inside the row.
        for (int64_t k = fi + 1; k < i; ++k) {
            const double* lk = row(k);
            double s = ai[k];
            for (int64_t c = std::max(fi, first[k]); c < k; ++c)
                s = s - lk[c] * ai[c];
            ai[k] = s;
        }
        // Scale by D and form the pivot: L(i,j) = A(i,j)/D(j), d = a - sum of A(i,j)·L(i,j).
        double d = a;
        for (int64_t j = fi; j < i; ++j) {
            const double u = ai[j];
            const double l = u / diag(j);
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
    const int64_t* first = m.first.data();
    const int64_t* offsets = m.offsets.data();
    const double* v = m.values.data();
    double* x = b.mutable_data();  // detach once, here
    const auto row = [&](int64_t i) { return v + (offsets[i] - first[i]); };

    // L·y = b
    for (int64_t i = 0; i < n; ++i) {
        const double* li = row(i);
        double t = x[i];
        for (int64_t j = first[i]; j < i; ++j)
            t = t - li[j] * x[j];
        x[i] = t;
    }
    // D·z = y
    for (int64_t i = 0; i < n; ++i)
        x[i] = x[i] / row(i)[i];
    // Lᵀ·u = z, column by column from the last.
    for (int64_t i = n - 1; i >= 0; --i) {
        const double* li = row(i);
        const double xi = x[i];
        for (int64_t j = first[i]; j < i; ++j)
            x[j] = x[j] - xi * li[j];
    }
}

}  // namespace geo
