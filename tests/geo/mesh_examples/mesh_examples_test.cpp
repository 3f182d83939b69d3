// The mesh of every built-in example: its invariants, the literal lattice walk,
// the element counts of the graded example, and a digest of each mesh kept in
// mesh_digests.txt so that every build (Debug, Release, sanitizers) is checked
// against the same meshes.
//
// After a deliberate change to the examples or the mesh, rewrite the file with
//   CLIVO_WRITE_MESH_DIGESTS=1 <build>/tests/geo_mesh_examples_tests
// and say in the commit why the meshes changed.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/analysis/prepare.h"
#include "app/examples/example_catalogue.h"
#include "app/examples/example_documents.h"
#include "geo/mesh/generate_mesh.h"
#include "tests/fnv_digest.h"
#include "tests/geo/mesh/mesh_invariants.h"

namespace {

struct Example {
    std::string id;
    geo::AnalysisModel model;
    geo::GeneratedMesh made;
    quorin::Array<quorin::Str> warnings;  // the mesh stage's
};

// Every example validated and meshed once, for all the tests below.
const std::vector<Example>& examples()
{
    static const std::vector<Example> all = [] {
        std::vector<Example> out;
        for (const app::ExampleEntry& e : app::example_catalogue()) {
            Example ex;
            ex.id = std::string(e.id.view());
            app::Prepared p = app::prepare_document(app::build_example(e.id), app::Stage::mesh, {});
            ex.model = p.model;
            ex.made = p.made;
            ex.warnings = p.warnings;
            out.push_back(std::move(ex));
        }
        return out;
    }();
    return all;
}

// FNV-1a over every number of the mesh.
uint64_t mesh_digest(const geo::Mesh& m)
{
    clivo_test::FnvDigest d;
    d.list(m.x);
    d.list(m.y);
    d.list(m.tri);
    d.list(m.soil);
    d.list(m.edges);
    d.word(uint64_t(m.barNodes.size()));
    for (const quorin::Array<int64_t>& l : m.barNodes)
        d.list(l);
    d.list(m.barLink);
    d.word(uint64_t(m.wallNodes.size()));
    for (const quorin::Array<int64_t>& l : m.wallNodes)
        d.list(l);
    for (char c : m.problem.view())
        d.word(uint64_t(uint8_t(c)));
    return d.value();
}

std::string digest_line(const Example& ex)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s %016" PRIx64 " %" PRId64 " elements %" PRId64 " nodes",
                  ex.id.c_str(), mesh_digest(ex.made.mesh), geo::element_count(ex.made.mesh),
                  geo::node_count(ex.made.mesh));
    return buf;
}

TEST(MeshOfEveryExample, HoldsTheMeshInvariants)
{
    ASSERT_EQ(examples().size(), 28u);
    for (const Example& ex : examples()) {
        SCOPED_TRACE(ex.id);
        ASSERT_TRUE(ex.model.errors.empty());
        EXPECT_TRUE(mesh_test::mesh_invariants(ex.model.built, ex.made.mesh));
        EXPECT_TRUE(ex.made.partialBars.empty());
        EXPECT_TRUE(ex.made.partialWalls.empty());
        // Nothing doubtful about the ground either: no regions overlap, and every
        // side meant to be held is.
        EXPECT_TRUE(ex.made.overlaps.empty());
        for (const quorin::Str& w : ex.warnings)
            ADD_FAILURE() << w.view();
    }
}

TEST(MeshOfEveryExample, LiteralLatticeWalkGivesTheSameMesh)
{
    for (const Example& ex : examples()) {
        SCOPED_TRACE(ex.id);
        const geo::GeneratedMesh literal =
            geo::generate_mesh(ex.model.built, geo::LatticeWalk::literal);
        EXPECT_EQ(literal.mesh, ex.made.mesh);
        EXPECT_EQ(literal.partialBars, ex.made.partialBars);
        EXPECT_EQ(literal.partialWalls, ex.made.partialWalls);
        EXPECT_EQ(literal.overlaps, ex.made.overlaps);
        EXPECT_LE(ex.made.latticeVisits, literal.latticeVisits);
    }
}

TEST(MeshOfEveryExample, IsTheSameInEveryBuild)
{
    const std::string path = std::string(CLIVO_TEST_DATA) + "/mesh_digests.txt";
    if (std::getenv("CLIVO_WRITE_MESH_DIGESTS")) {
        std::ofstream out(path);
        for (const Example& ex : examples())
            out << digest_line(ex) << '\n';
        ASSERT_TRUE(out.good()) << "can't write " << path;
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << "can't read " << path;
    std::map<std::string, std::string> kept;  // id -> its line
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            kept[line.substr(0, line.find(' '))] = line;
    }
    for (const Example& ex : examples())
        EXPECT_EQ(digest_line(ex), kept[ex.id]);
}

// The catalogue says about 2 200 elements for the graded example and 5 800 for
// the same fineness everywhere; with grading off, the mesh rules give fewer.
TEST(GradedExample, GradingSavesAboutHalfTheElements)
{
    app::Document doc = app::build_example(quorin::Str("graded"));
    const app::Prepared graded = app::prepare_document(doc, app::Stage::mesh, {});
    ASSERT_EQ(graded.reached, app::Stage::mesh);
    const int64_t with = geo::element_count(graded.made.mesh);
    EXPECT_GE(with, 2000);
    EXPECT_LE(with, 2400);

    doc.grade = false;
    const app::Prepared uniform = app::prepare_document(doc, app::Stage::mesh, {});
    ASSERT_EQ(uniform.reached, app::Stage::mesh);
    const int64_t without = geo::element_count(uniform.made.mesh);
    EXPECT_GE(without, 4200);
    EXPECT_LE(without, 4800);
}

}  // namespace
