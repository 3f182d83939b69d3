// The set-up of a meshed slope: the homogeneous example, a 2:1 slope 10 m high of
// one soil with γ = 20 on a firm base (corners (0, 0), (32, 0), (12, 10), (0, 10);
// 220 m²), validated, meshed and given its dry pore pressures as a run does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "app/analysis/prepare.h"
#include "app/examples/example_documents.h"
#include "geo/stability/fe_setup.h"
#include "quorin-runtime/lib/heap.h"

namespace geo {
namespace {

using quorin::Array;

app::Prepared set_up(app::Document doc)
{
    app::Prepared p = app::prepare_document(std::move(doc), app::Stage::setup, ProgressFn());
    EXPECT_EQ(p.problem, ""_s);
    return p;
}

struct Sums {
    double fx = 0, fy = 0;
};

Sums load_sums(const FeSetup& s)
{
    Sums t;
    for (int64_t i = 0; i < s.loads.size(); i += 2) {
        t.fx += s.loads.at(i);
        t.fy += s.loads.at(i + 1);
    }
    return t;
}

TEST(SetUpFeOnASlope, LoadSumsOfTheHomogeneousSlope)
{
    constexpr double weight = 20 * 220;
    struct Case {
        const char* what;
        const char* kh;
        const char* kv;
        Array<app::LineLoad> line_loads;
        double fx, fy;
    };
    const Case cases[] = {
        {"its own weight", "0", "0", {}, 0, -weight},
        {"kh = 0.1: a tenth of the weight sideways", "0.1", "0", {}, 0.1 * weight, -weight},
        {"kv = 0.1: the weight and a tenth more", "0", "0.1", {}, 0, -1.1 * weight},
        {"a line load on the slope", "0", "0", {{1, "20"_s, "100"_s, "30"_s}}, 30, -weight - 100},
        {"a line load on the crest's left edge",
         "0",
         "0",
         {{1, "0"_s, "100"_s, "30"_s}},
         30,
         -weight - 100},
        {"a line load beyond the toe is left out",
         "0",
         "0",
         {{1, "40"_s, "100"_s, "30"_s}},
         0,
         -weight},
        {"a line load left of the ground is left out",
         "0",
         "0",
         {{1, "-3"_s, "100"_s, "30"_s}},
         0,
         -weight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::Document doc = app::build_example("homogeneous"_s);
        doc.kh = quorin::Str(c.kh);
        doc.kv = quorin::Str(c.kv);
        doc.lineLoads = c.line_loads;
        const app::Prepared p = set_up(doc);
        const Sums t = load_sums(p.setup);
        EXPECT_NEAR(t.fx, c.fx, 1e-9 * weight);
        EXPECT_NEAR(t.fy, c.fy, 1e-9 * weight);
    }
}

TEST(SetUpFeOnASlope, HeldAtTheBaseAndTheLeftSide)
{
    const app::Prepared p = set_up(app::build_example("homogeneous"_s));
    const Mesh& mesh = p.made.mesh;
    const FeSetup& s = p.setup;
    // Base nodes (y = 0) are held both ways, nodes on the left side (x = 0) in x;
    // every other node moves freely.
    int64_t free = 0;
    for (int64_t k = 0; k < mesh.x.size(); ++k) {
        const bool base = mesh.y.at(k) == 0, left = mesh.x.at(k) == 0;
        EXPECT_EQ(s.nodeEq.at(2 * k) < 0, base || left);
        EXPECT_EQ(s.nodeEq.at(2 * k + 1) < 0, base);
        free += (s.nodeEq.at(2 * k) >= 0) + (s.nodeEq.at(2 * k + 1) >= 0);
    }
    EXPECT_EQ(s.equationCount, free);
}

// A column of ground far taller than wide, at the default element size. Its
// nodes, numbered by x, all lie within a millimetre of one another, so its
// stiffness profile spans nearly every equation (7.9 GB): the set-up refuses it
// before making the matrix, whose allocation the heap's allocator would see.
// The same ground on its side is set up as usual.
size_t largest_block = 0;
void* recording_realloc(void* block, size_t bytes)
{
    largest_block = std::max(largest_block, bytes);
    return std::realloc(block, bytes);
}

app::Document column(const char* w, const char* h)
{
    app::Document doc = app::build_example("homogeneous"_s);
    const quorin::Str x(w), y(h);
    doc.regions = {app::Region{.id = 1,
                               .name = "Column"_s,
                               .soil = 1,
                               .points = {{"0"_s, "0"_s}, {x, "0"_s}, {x, y}, {"0"_s, y}},
                               .size = {}}};
    doc.size = ""_s;
    return doc;
}

TEST(SetUpFeOnASlope, ATallThinGroundIsRefusedBeforeItsMatrixIsMade)
{
    const app::Prepared meshed =
        app::prepare_document(column("0.001", "100"), app::Stage::pore, ProgressFn());
    ASSERT_EQ(meshed.problem, ""_s);
    largest_block = 0;
    const quorin::ReallocFn system = quorin::set_heap_allocator(recording_realloc);
    const FeSetup refused =
        set_up_fe(meshed.model.built, meshed.made.mesh, meshed.points, meshed.water.pore);
    quorin::set_heap_allocator(system);
    EXPECT_EQ(refused.problem, "The ground is too tall and narrow for this element size: its "
                               "stiffness would need 7.9 GB of memory. Use larger elements."_s);
    EXPECT_LT(largest_block, size_t(16) << 20) << "no block near the matrix's size was asked for";
    EXPECT_EQ(refused.stiffness.values.size(), 0);
    EXPECT_GT(refused.equationCount, 50000);

    const app::Prepared on_its_side = set_up(column("100", "0.001"));
    EXPECT_EQ(on_its_side.setup.equationCount, refused.equationCount);
    EXPECT_LT(on_its_side.setup.stiffness.values.size(), 1000000);
}

}  // namespace
}  // namespace geo
