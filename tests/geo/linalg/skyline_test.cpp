// Skyline matrices: profile layout, the factorisation's pivot test, solutions
// against a dense solve, and the fatal paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "geo/linalg/skyline.h"
#include "quorin-runtime/lib/closure.h"

namespace geo {
namespace {

using quorin::Array;

template <class T> Array<T> array_of(const std::vector<T>& v)
{
    Array<T> a;
    for (const T& x : v)
        a.push(x);
    return a;
}

template <class T> std::vector<T> vector_of(const Array<T>& a)
{
    return std::vector<T>(a.begin(), a.end());
}

// Bit-for-bit equality, so that NaN equals NaN and -0 differs from +0.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

using Dense = std::vector<std::vector<double>>;

// The profile matrix of the lower triangle of a symmetric dense matrix.
SkylineMatrix assembled(const std::vector<int64_t>& first, const Dense& k)
{
    SkylineMatrix m = skyline_new(array_of(first));
    for (int64_t i = 0; i < int64_t(first.size()); ++i)
        for (int64_t j = first[size_t(i)]; j <= i; ++j)
            skyline_add(m, i, j, k[size_t(i)][size_t(j)]);
    return m;
}

TEST(Skyline, ProfileLayout)
{
    struct Case {
        const char* what;
        std::vector<int64_t> first;
        std::vector<int64_t> offsets;
        int64_t value_count;
    };
    const Case cases[] = {
        {"order 0", {}, {}, 0},
        {"1 x 1", {0}, {0}, 1},
        {"a row reaching column 0, then one reaching column 1", {0, 0, 1}, {0, 1, 3}, 5},
        {"a full row after narrow ones", {0, 0, 1, 0, 2, 2}, {0, 1, 3, 5, 9, 12}, 16},
        {"diagonal only", {0, 1, 2}, {0, 1, 2}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SkylineMatrix m = skyline_new(array_of(c.first));
        EXPECT_EQ(m.order, int64_t(c.first.size()));
        EXPECT_EQ(vector_of(m.first), c.first);
        EXPECT_EQ(vector_of(m.offsets), c.offsets);
        EXPECT_EQ(m.values.size(), c.value_count);
        for (double v : m.values)
            EXPECT_EQ(v, 0.0);
    }
}

TEST(Skyline, AddReachesTheSameEntryFromEitherSide)
{
    SkylineMatrix m = skyline_new(array_of<int64_t>({0, 0, 1, 0, 2, 2}));
    skyline_add(m, 2, 5, 1.5);
    skyline_add(m, 5, 2, 2.5);
    skyline_add(m, 2, 2, 7.0);
    std::vector<double> expected(16, 0.0);
    expected[12] = 4.0;  // row 5, column 2: the first entry of row 5
    expected[4] = 7.0;   // the diagonal of row 2, last of its row
    EXPECT_EQ(vector_of(m.values), expected);
}

TEST(Skyline, FactorAndSolveSmallCases)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double above = 1.0 + std::ldexp(1.0, -36);  // pivot 2^-36 ~ 1.46e-11: passes
    const double below = 1.0 + std::ldexp(1.0, -40);  // pivot 2^-40 ~ 9.1e-13: fails
    struct Case {
        const char* what;
        std::vector<int64_t> first;
        Dense k;
        int64_t result;
        std::vector<double> values;  // after the factorisation
        std::vector<double> b, u;    // right-hand side and its solution (when result is -1)
    };
    const Case cases[] = {
        {"order 0 solves nothing", {}, {}, -1, {}, {3.0}, {3.0}},
        {"1 x 1 holding 4", {0}, {{4.0}}, -1, {4.0}, {8.0}, {2.0}},
        {"1 x 1 holding 0", {0}, {{0.0}}, 0, {0.0}, {}, {}},
        {"1 x 1 negative", {0}, {{-2.0}}, 0, {-2.0}, {}, {}},
        {"1 x 1 NaN", {0}, {{nan}}, 0, {nan}, {}, {}},
        {"diagonal: b divided entry by entry, the tail of b kept",
         {0, 1, 2},
         {{2.0}, {0.0, 4.0}, {0.0, 0.0, 8.0}},
         -1,
         {2.0, 4.0, 8.0},
         {2.0, 2.0, 2.0, 99.0},
         {1.0, 0.5, 0.25, 99.0}},
        {"the test is relative to the row's own diagonal",
         {0, 1},
         {{1e20}, {0.0, 1e-30}},
         -1,
         {1e20, 1e-30},
         {1e20, 1e-30},
         {1.0, 1.0}},
        {"full 3 x 3 with L = [.5; .25 .5], D = [4 2 1]",
         {0, 0, 0},
         {{4.0}, {2.0, 3.0}, {1.0, 1.5, 1.75}},
         -1,
         {4.0, 0.5, 2.0, 0.25, 0.5, 1.0},
         {11.0, 12.5, 9.25},
         {1.0, 2.0, 3.0}},
        {"a pivot just above 1e-11 of its diagonal",
         {0, 0},
         {{1.0}, {1.0, above}},
         -1,
         {1.0, 1.0, std::ldexp(1.0, -36)},
         {},
         {}},
        {"a positive pivot at or below 1e-11 of its diagonal fails; the diagonal is kept",
         {0, 0},
         {{1.0}, {1.0, below}},
         1,
         {1.0, 1.0, below},
         {},
         {}},
        {"a NaN diagonal fails at its row, which holds its L entries",
         {0, 0, 0},
         {{4.0}, {2.0, 5.0}, {2.0, 1.0, nan}},
         2,
         {4.0, 0.5, 4.0, 0.5, 0.0, nan},
         {},
         {}},
        {"after a failure the later rows are untouched",
         {0, 0, 1},
         {{1.0}, {2.0, 1.0}, {0.0, 3.0, 7.0}},
         1,
         {1.0, 2.0, 1.0, 3.0, 7.0},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkylineMatrix m = assembled(c.first, c.k);
        EXPECT_EQ(skyline_factor(m), c.result);
        EXPECT_TRUE(same_bits(vector_of(m.values), c.values))
            << testing::PrintToString(vector_of(m.values));
        EXPECT_EQ(vector_of(m.first), c.first) << "the profile stays";
        if (c.result != -1 || c.b.empty())
            continue;
        Array<double> b = array_of(c.b);
        skyline_solve(m, b);
        EXPECT_EQ(vector_of(b), c.u);
    }
}

// Gaussian elimination with partial pivoting in long double: the reference
// that the skyline solution is measured against.
std::vector<double> dense_solve(Dense a, std::vector<double> rhs)
{
    const size_t n = rhs.size();
    std::vector<std::vector<long double>> m(n, std::vector<long double>(n + 1));
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j)
            m[i][j] = a[i][j];
        m[i][n] = rhs[i];
    }
    for (size_t c = 0; c < n; ++c) {
        size_t p = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[p][c]))
                p = r;
        std::swap(m[p], m[c]);
        for (size_t r = c + 1; r < n; ++r) {
            const long double f = m[r][c] / m[c][c];
            for (size_t j = c; j <= n; ++j)
                m[r][j] -= f * m[c][j];
        }
    }
    std::vector<double> x(n);
    for (size_t i = n; i-- > 0;) {
        long double s = m[i][n];
        for (size_t j = i + 1; j < n; ++j)
            s -= m[i][j] * x[j];
        x[i] = double(s / m[i][i]);
    }
    return x;
}

// A symmetric positive definite matrix K = B·Bᵀ + shift·I with B lower banded
// of random widths, so that rows start at scattered columns and the condition
// number grows as the shift shrinks. Returns the full matrix and its profile.
struct BandedSpd {
    Dense k;
    std::vector<int64_t> first;
};

BandedSpd random_banded_spd(size_t n, int max_width, double shift, std::mt19937_64& rng)
{
    std::uniform_int_distribution<int> width(0, max_width);
    std::uniform_real_distribution<double> entry(-1.0, 1.0);
    Dense b(n, std::vector<double>(n, 0.0));
    std::vector<size_t> b_first(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t w = size_t(width(rng));
        b_first[i] = i >= w ? i - w : 0;
        for (size_t c = b_first[i]; c <= i; ++c)
            b[i][c] = entry(rng);
    }
    BandedSpd s{Dense(n, std::vector<double>(n, 0.0)), std::vector<int64_t>(n)};
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j <= i; ++j) {
            double sum = i == j ? shift : 0.0;
            for (size_t c = std::max(b_first[i], b_first[j]); c <= j; ++c)
                sum += b[i][c] * b[j][c];
            s.k[i][j] = s.k[j][i] = sum;
        }
        // Rows i and j < i of B share a column exactly when b_first[i] <= j.
        s.first[i] = int64_t(b_first[i]);
    }
    return s;
}

double norm(const std::vector<double>& v)
{
    long double s = 0;
    for (double x : v)
        s += (long double)x * x;
    return double(std::sqrt(s));
}

TEST(Skyline, RandomBandedSystemsAgainstADenseSolve)
{
    struct Case {
        const char* what;
        int max_width;
        double shift;
        double solution_tolerance;  // relative, from the condition number the shift allows
    };
    const Case cases[] = {
        {"well conditioned", 12, 1.0, 1e-12},
        {"narrow band", 2, 1.0, 1e-12},
        {"poorly conditioned", 12, 1e-4, 1e-9},
    };
    std::mt19937_64 rng(20240611);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t n = 200;
        const BandedSpd s = random_banded_spd(n, c.max_width, c.shift, rng);
        SkylineMatrix m = skyline_new(array_of(s.first));
        for (size_t i = 0; i < n; ++i)
            for (size_t j = size_t(s.first[i]); j <= i; ++j) {
                // Half from each side, as an assembly of symmetric element blocks adds them.
                skyline_add(m, int64_t(i), int64_t(j), 0.5 * s.k[i][j]);
                skyline_add(m, int64_t(j), int64_t(i), 0.5 * s.k[i][j]);
            }
        ASSERT_EQ(skyline_factor(m), -1);

        std::uniform_real_distribution<double> entry(-10.0, 10.0);
        std::vector<double> rhs(n);
        for (double& x : rhs)
            x = entry(rng);
        Array<double> b = array_of(rhs);
        skyline_solve(m, b);
        const std::vector<double> u = vector_of(b);

        std::vector<double> residual(n);
        for (size_t i = 0; i < n; ++i) {
            long double r = -(long double)rhs[i];
            for (size_t j = 0; j < n; ++j)
                r += (long double)s.k[i][j] * u[j];
            residual[i] = double(r);
        }
        EXPECT_LT(norm(residual) / norm(rhs), 1e-10);

        const std::vector<double> reference = dense_solve(s.k, rhs);
        std::vector<double> diff(n);
        for (size_t i = 0; i < n; ++i)
            diff[i] = u[i] - reference[i];
        EXPECT_LT(norm(diff) / norm(reference), c.solution_tolerance);
    }
}

// The method one entry at a time, exactly as stated: the factorisation and the
// solve work several entries at once for speed, and must give the same bits.
int64_t factor_one_by_one(const std::vector<int64_t>& first, const std::vector<int64_t>& offsets,
                          std::vector<double>& v)
{
    const int64_t n = int64_t(first.size());
    const auto at = [&](int64_t i, int64_t j) -> double& {
        return v[size_t(offsets[size_t(i)] + j - first[size_t(i)])];
    };
    for (int64_t i = 0; i < n; ++i) {
        const int64_t fi = first[size_t(i)];
        const double a = at(i, i);
        for (int64_t k = fi + 1; k < i; ++k) {
            double x = at(i, k);
            for (int64_t c = std::max(fi, first[size_t(k)]); c < k; ++c)
                x = x - at(k, c) * at(i, c);
            at(i, k) = x;
        }
        double d = a;
        for (int64_t j = fi; j < i; ++j) {
            const double u = at(i, j);
            const double l = u / at(j, j);
            at(i, j) = l;
            d = d - u * l;
        }
        if (!(d > 1e-11 * std::fabs(a)) || !(d > 0.0))
            return i;
        at(i, i) = d;
    }
    return -1;
}

void solve_one_by_one(const std::vector<int64_t>& first, const std::vector<int64_t>& offsets,
                      const std::vector<double>& v, std::vector<double>& b)
{
    const int64_t n = int64_t(first.size());
    const auto at = [&](int64_t i, int64_t j) {
        return v[size_t(offsets[size_t(i)] + j - first[size_t(i)])];
    };
    for (int64_t i = 0; i < n; ++i) {
        double t = b[size_t(i)];
        for (int64_t j = first[size_t(i)]; j < i; ++j)
            t = t - at(i, j) * b[size_t(j)];
        b[size_t(i)] = t;
    }
    for (int64_t i = 0; i < n; ++i)
        b[size_t(i)] = b[size_t(i)] / at(i, i);
    for (int64_t i = n - 1; i >= 0; --i)
        for (int64_t j = first[size_t(i)]; j < i; ++j)
            b[size_t(j)] = b[size_t(j)] - b[size_t(i)] * at(i, j);
}

TEST(Skyline, SameBitsAsTheMethodOneEntryAtATime)
{
    struct Case {
        const char* what;
        size_t n;
        int max_width;
        double shift;
        int64_t broken_row;  // a row whose diagonal is made negative, or -1
    };
    const Case cases[] = {
        {"scattered row starts", 203, 17, 1e-3, -1},
        {"wide band", 150, 60, 1.0, -1},
        {"rows of one to three entries", 41, 2, 1.0, -1},
        {"a failure in the middle", 120, 20, 1.0, 77},
    };
    std::mt19937_64 rng(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BandedSpd s = random_banded_spd(c.n, c.max_width, c.shift, rng);
        if (c.broken_row >= 0)
            s.k[size_t(c.broken_row)][size_t(c.broken_row)] = -1.0;
        SkylineMatrix m = assembled(s.first, s.k);
        std::vector<double> v = vector_of(m.values);
        const int64_t expected = factor_one_by_one(s.first, vector_of(m.offsets), v);
        ASSERT_EQ(expected, c.broken_row);
        EXPECT_EQ(skyline_factor(m), expected);
        EXPECT_TRUE(same_bits(vector_of(m.values), v));
        if (expected != -1)
            continue;

        std::uniform_real_distribution<double> entry(-1.0, 1.0);
        std::vector<double> rhs(c.n + 2);
        for (double& x : rhs)
            x = entry(rng);
        Array<double> b = array_of(rhs);
        skyline_solve(m, b);
        solve_one_by_one(s.first, vector_of(m.offsets), v, rhs);
        EXPECT_TRUE(same_bits(vector_of(b), rhs));
    }
}

// Sides solved together give each side the bits it gets alone, whatever the
// number of sides and however the rows' starts scatter; an order below the rows
// worked together takes the one-row path only.
TEST(Skyline, SidesSolvedTogetherKeepTheirBits)
{
    struct Case {
        const char* what;
        size_t n;
        int max_width;
    };
    const Case cases[] = {
        {"scattered row starts", 203, 17},
        {"wide band", 150, 60},
        {"order 3", 3, 2},
        {"order 1", 1, 0},
    };
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> entry(-1.0, 1.0);
    for (const Case& c : cases) {
        BandedSpd s = random_banded_spd(c.n, c.max_width, 1e-2, rng);
        SkylineMatrix m = assembled(s.first, s.k);
        ASSERT_EQ(skyline_factor(m), -1);
        const std::vector<int64_t> offsets = vector_of(m.offsets);
        const std::vector<double> v = vector_of(m.values);
        for (int count = 1; count <= skyline_max_sides; ++count) {
            SCOPED_TRACE(std::string(c.what) + ", sides: " + std::to_string(count));
            std::vector<std::vector<double>> alone(size_t(count), std::vector<double>(c.n));
            std::vector<double> together(c.n * size_t(count));
            for (int side = 0; side < count; ++side) {
                for (size_t i = 0; i < c.n; ++i) {
                    const double x = entry(rng);
                    alone[size_t(side)][i] = x;
                    together[i * size_t(count) + size_t(side)] = x;
                }
                solve_one_by_one(s.first, offsets, v, alone[size_t(side)]);
            }
            skyline_solve_many(m, together, count);
            for (int side = 0; side < count; ++side) {
                std::vector<double> got(c.n);
                for (size_t i = 0; i < c.n; ++i)
                    got[i] = together[i * size_t(count) + size_t(side)];
                EXPECT_TRUE(same_bits(got, alone[size_t(side)])) << "side " << side;
            }
        }
    }
}

// A band of full width `width` under the diagonal, every entry below it -1 and
// the diagonal 2·width + 1, so the matrix is diagonally dominant and positive
// definite.
SkylineMatrix full_band(int64_t n, int64_t width)
{
    Array<int64_t> first;
    for (int64_t i = 0; i < n; ++i)
        first.push(std::max<int64_t>(0, i - width));
    SkylineMatrix m = skyline_new(first);
    for (int64_t i = 0; i < n; ++i) {
        for (int64_t j = first.at(i); j < i; ++j)
            skyline_add(m, i, j, -1.0);
        skyline_add(m, i, i, double(2 * width + 1));
    }
    return m;
}

// A matrix made in steps asks after each step but the last, with the share of
// the entries written, and is the matrix made at once; a stop gives nothing. A
// band of 20 over 200 rows holds 3990 entries: steps of 1000 ask 3 times.
TEST(Skyline, AMatrixMadeInStepsAsksBetweenThem)
{
    const SkylineMatrix at_once = full_band(200, 20);
    ASSERT_EQ(at_once.values.size(), 3990);
    std::vector<double> shares;
    bool stop = false;
    const ProgressFn progress = quorin::make_closure<bool(double, const quorin::Str&)>(
        [&](double share, const quorin::Str& message) {
            EXPECT_EQ(message.std_string(), "Assembling");
            shares.push_back(share);
            return stop;
        });
    const std::optional<SkylineMatrix> stepped =
        skyline_new_asking(at_once.first, progress, "Assembling"_s, 1000);
    ASSERT_TRUE(stepped.has_value());
    EXPECT_EQ(shares, (std::vector<double>{1000 / 3990.0, 2000 / 3990.0, 3000 / 3990.0}));
    EXPECT_EQ(stepped->order, 200);
    EXPECT_EQ(stepped->offsets, at_once.offsets);
    EXPECT_EQ(vector_of(stepped->values), std::vector<double>(3990, 0.0));

    shares.clear();
    stop = true;
    EXPECT_FALSE(skyline_new_asking(at_once.first, progress, "Assembling"_s, 1000).has_value());
    EXPECT_EQ(shares.size(), 1u);
    shares.clear();
    EXPECT_TRUE(skyline_new_asking(at_once.first, progress, "Assembling"_s).has_value())
        << "far below the step a run takes";
    EXPECT_TRUE(shares.empty());
}

// A factorisation is asked between chunks of its rows, each time the given work
// has been done since the last question, with the share of the rows done and
// the caller's message, and gives the bits it gives unasked. A stop ends it at
// the row it was asked before: the rows above are those of the whole
// factorisation, the rows from there on as assembled. A band of 20 over 200 rows
// does 200 multiply-adds a row once the band is full, 36 000 in all: a question
// every 5000 comes 7 times.
TEST(Skyline, AFactorisationAsksBetweenChunksAndStopsThere)
{
    const int64_t n = 200;
    const SkylineMatrix assembled_band = full_band(n, 20);
    SkylineMatrix unasked = assembled_band;
    ASSERT_EQ(skyline_factor(unasked), -1);
    const std::vector<double> whole = vector_of(unasked.values);
    const std::vector<double> as_assembled = vector_of(assembled_band.values);

    std::vector<double> shares;
    std::vector<std::string> messages;
    size_t stop_at = 0;  // the question answered with a stop, counting from 1; 0 never
    const ProgressFn progress = quorin::make_closure<bool(double, const quorin::Str&)>(
        [&](double share, const quorin::Str& message) {
            shares.push_back(share);
            messages.push_back(message.std_string());
            return shares.size() == stop_at;
        });

    SkylineMatrix asked = assembled_band;
    ASSERT_EQ(skyline_factor(asked, progress, "Assembling"_s, 5000), -1);
    EXPECT_TRUE(same_bits(vector_of(asked.values), whole));
    ASSERT_EQ(shares.size(), 7u);
    EXPECT_GT(shares.front(), 0.0);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_LT(shares.back(), 1.0);
    EXPECT_EQ(messages, std::vector<std::string>(7, "Assembling"));
    SkylineMatrix small = assembled_band;  // far below the step a run takes
    ASSERT_EQ(skyline_factor(small, progress, "Assembling"_s), -1);
    EXPECT_EQ(shares.size(), 7u);

    const std::vector<double> asked_at = shares;
    for (const size_t question : {size_t(1), size_t(4)}) {
        SCOPED_TRACE("stopped at question " + std::to_string(question));
        shares.clear();
        stop_at = question;
        SkylineMatrix stopped = assembled_band;
        EXPECT_EQ(skyline_factor(stopped, progress, "Assembling"_s, 5000), skyline_stopped);
        ASSERT_EQ(shares.size(), question);
        const int64_t row = int64_t(std::llround(asked_at[question - 1] * double(n)));
        const auto split = std::ptrdiff_t(stopped.offsets.at(row));
        const std::vector<double> got = vector_of(stopped.values);
        EXPECT_TRUE(
            same_bits({got.begin(), got.begin() + split}, {whole.begin(), whole.begin() + split}));
        EXPECT_TRUE(same_bits({got.begin() + split, got.end()},
                              {as_assembled.begin() + split, as_assembled.end()}));
    }
}

TEST(Skyline, FactorAndSolveLeaveOtherHoldersAlone)
{
    SkylineMatrix m = assembled({0, 0}, {{4.0}, {2.0, 5.0}});
    const SkylineMatrix before = m;
    ASSERT_EQ(skyline_factor(m), -1);
    EXPECT_EQ(vector_of(before.values), (std::vector<double>{4.0, 2.0, 5.0}));
    EXPECT_EQ(vector_of(m.values), (std::vector<double>{4.0, 0.5, 4.0}));

    Array<double> b{8.0, 8.0};
    const Array<double> kept = b;
    skyline_solve(m, b);
    EXPECT_EQ(vector_of(kept), (std::vector<double>{8.0, 8.0}));
    EXPECT_EQ(vector_of(b), (std::vector<double>{1.5, 1.0}));
}

TEST(SkylineDeathTest, IndexMessages)
{
    const auto at_line = [](int line) {
        return std::string(" --> .*skyline_test.cpp:") + std::to_string(line) + ":[0-9]+\n$";
    };
    EXPECT_EXIT(skyline_new(array_of<int64_t>({0, 2})), testing::ExitedWithCode(101),
                "^error: index 2 is out of range for a list of 2 items\n" + at_line(__LINE__ - 1));
    EXPECT_EXIT(skyline_new(array_of<int64_t>({-1})), testing::ExitedWithCode(101),
                "^error: index -1 is out of range for a list of 1 item\n");

    SkylineMatrix m = skyline_new(array_of<int64_t>({0, 0, 1}));
    EXPECT_EXIT(skyline_add(m, 0, 2, 1.0), testing::ExitedWithCode(101),
                "^error: index -1 is out of range for a list of 2 items\n" + at_line(__LINE__ - 1));
    EXPECT_EXIT(skyline_add(m, 1, 3, 1.0), testing::ExitedWithCode(101),
                "^error: index 3 is out of range for a list of 3 items\n");
    EXPECT_EXIT(skyline_add(m, -1, 0, 1.0), testing::ExitedWithCode(101),
                "^error: index -1 is out of range for a list of 1 item\n");

    SkylineMatrix identity = assembled({0, 1, 2}, {{1.0}, {0.0, 1.0}, {0.0, 0.0, 1.0}});
    ASSERT_EQ(skyline_factor(identity), -1);
    Array<double> short_b{1.0, 2.0};
    EXPECT_EXIT(skyline_solve(identity, short_b), testing::ExitedWithCode(101),
                "^error: index 2 is out of range for a list of 2 items\n" + at_line(__LINE__ - 1));
    std::vector<double> sides(6);
    EXPECT_EXIT(skyline_solve_many(identity, sides, 3), testing::ExitedWithCode(101),
                "^error: index 8 is out of range for a list of 6 items\n" + at_line(__LINE__ - 1));
    EXPECT_EXIT(skyline_solve_many(identity, sides, 0), testing::ExitedWithCode(101),
                "^error: index 0 is out of range for a list of 5 items\n");
    EXPECT_EXIT(skyline_solve_many(identity, sides, 5), testing::ExitedWithCode(101),
                "^error: index 5 is out of range for a list of 5 items\n");
}

}  // namespace
}  // namespace geo
