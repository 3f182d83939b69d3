// app/analysis/results_fit.cpp: results from outside checked against a
// document and against their own mesh.
#include "app/analysis/results_fit.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/doc/check_document.h"
#include "geo/stability/srf_search.h"

namespace app {

namespace {

// "1 node", "9 nodes"; "1 entry", "8 entries".
std::string counted(int64_t n, const std::string& item)
{
    if (n == 1)
        return "1 " + item;
    return std::to_string(n) + " " + (item == "entry" ? std::string("entries") : item + "s");
}

// The first fault found, in the words of results_misfit.
struct Misfit {
    std::string text;

    bool found() const { return !text.empty(); }

    // `key` holds `n` entries where `per` per item of `items` are due.
    void count(const char* key, int64_t n, int64_t per, int64_t items, const char* item)
    {
        if (found() || n == per * items)
            return;
        text = std::string(key) + " has " + counted(n, "entry") + " for " + counted(items, item);
    }
    // Each entry of `list` names one of `items` items, from 0.
    void names(const char* key, const quorin::Array<int64_t>& list, int64_t items, const char* item)
    {
        for (int64_t i = 0; i < list.size() && !found(); ++i) {
            const int64_t v = list.at(i);
            if (v < 0 || v >= items)
                text = std::string(key) + " names " + item + " " + std::to_string(v) + " of " +
                       std::to_string(items);
        }
    }
};

void check_fields(Misfit& m, const char* set, const geo::FieldSet& f, int64_t nodes)
{
    const std::string s(set);
    m.count((s + ".move").c_str(), f.move.size(), 1, nodes, "node");
    m.count((s + ".strain").c_str(), f.strain.size(), 1, nodes, "node");
    m.count((s + ".sx").c_str(), f.sx.size(), 1, nodes, "node");
    m.count((s + ".sy").c_str(), f.sy.size(), 1, nodes, "node");
    m.count((s + ".txy").c_str(), f.txy.size(), 1, nodes, "node");
    m.count((s + ".mean").c_str(), f.mean.size(), 1, nodes, "node");
    m.count((s + ".dev").c_str(), f.dev.size(), 1, nodes, "node");
}

void check_trial(Misfit& m, const char* trial, const geo::TrialRun& t, int64_t nodes,
                 int64_t elements, int64_t wall_points)
{
    const std::string s(trial);
    m.count((s + ".u").c_str(), t.u.size(), 2, nodes, "node");
    m.count((s + ".yielding").c_str(), t.yielding.size(), 3, elements, "element");
    m.count((s + ".wallForce").c_str(), t.wallForce.size(), 3, wall_points, "wall point");
}

}  // namespace

bool results_of_document(const Results& results, const Document& doc)
{
    if (!results.done)
        return false;
    const geo::AnalysisModel model = check_document(doc);
    if (!model.errors.empty() || model.built != results.built)
        return false;
    // A run with runLem set can end its slip circles without a factor (no circle
    // cuts the ground, or none gives one) and go on; one with runFem set ends
    // its finite elements with a factor unless the run ends with a problem (a
    // set-up that failed, a stop).
    if ((results.hasFem && !doc.runFem) || (results.hasLem && !doc.runLem))
        return false;
    return results.hasFem == doc.runFem || !results.problem.empty();
}

namespace {

// The most warnings a run of the document gives, and the most bytes in one: at
// most one about each bar, wall and line load that the mesh doesn't carry, three
// about the sides of the ground (each side that leans, and the sides held though
// drawn off vertical), one about each pair of regions that overlap, two from the
// pore pressures (the seepage's and the drawdown's), three from the slip circles
// (the wall a given circle cuts, Spencer's method or the circles' problem, and the
// ends of the ground drawn beyond which more ground lowers the factor) and one
// from the search. Each is the program's own words with at most three numbers of
// 20 characters in it (an item's id, the seepage's rounds, factors), together at
// most warning_words bytes (the longest, about both sides held though drawn off
// vertical, has 249); only the one about regions that overlap adds names, the
// first region's twice and the second's once.
constexpr int64_t warning_words = 256;
constexpr int64_t fixed_warnings = 3 + 2 + 3 + 1;

struct WarningBounds {
    int64_t count = 0;
    int64_t bytes = 0;
};

WarningBounds warning_bounds(const Document& doc)
{
    const int64_t regions = doc.regions.size();
    int64_t longest_name = 0;
    for (const Region& r : doc.regions)
        longest_name = std::max(longest_name, r.name.size());
    return WarningBounds{doc.bars.size() + doc.walls.size() + doc.lineLoads.size() +
                             regions * (regions - 1) / 2 + fixed_warnings,
                         warning_words + 3 * longest_name};
}

}  // namespace

quorin::Str results_overlong(const Results& results, const Document& doc)
{
    const geo::StabilityResult& s = results.stability;
    struct Trials {
        const char* key;
        int64_t n;
    };
    for (const Trials& t :
         {Trials{"stability.tried", s.tried.size()}, Trials{"stability.moves", s.moves.size()},
          Trials{"stability.settled", s.settled.size()}}) {
        if (t.n > geo::srf_most_trials)
            return quorin::Str(std::string(t.key) + " has " + counted(t.n, "entry") +
                               ", and a search runs at most " +
                               std::to_string(geo::srf_most_trials) + " trials");
    }
    // make_slices cuts an arc into exactly the document's number of slices, and
    // gives it a force for each bar of the model, which has every bar of a
    // document without validation errors.
    const geo::AnalysisModel model = check_document(doc);
    if (results.lem.slices.size() > model.slices)
        return quorin::Str("lem.slices has " + counted(results.lem.slices.size(), "entry") +
                           ", and the document asks for " + counted(model.slices, "slice"));
    const int64_t bars = model.built.bars.size();
    if (results.lem.barForce.size() > bars)
        return quorin::Str("lem.barForce has " + counted(results.lem.barForce.size(), "entry") +
                           ", and the document has " + counted(bars, "bar"));
    const int64_t most = warning_bounds(doc).count;
    if (results.warnings.size() > most)
        return quorin::Str("warnings has " + counted(results.warnings.size(), "entry") +
                           ", and a run of the document gives at most " + counted(most, "warning"));
    return quorin::Str();
}

quorin::Str results_overlong_warning(const Results& results, const Document& doc)
{
    const int64_t most = warning_bounds(doc).bytes;
    for (int64_t i = 0; i < results.warnings.size(); ++i) {
        const int64_t bytes = results.warnings.at(i).size();
        if (bytes > most)
            return quorin::Str("warnings[" + std::to_string(i) + "] has " + std::to_string(bytes) +
                               " bytes, and a run of the document writes at most " +
                               std::to_string(most) + " bytes in one");
    }
    return quorin::Str();
}

quorin::Str results_misfit(const Results& r)
{
    Misfit m;
    const geo::Mesh& mesh = r.mesh;
    const int64_t nodes = mesh.x.size();
    m.count("mesh.y", mesh.y.size(), 1, nodes, "node");
    if (!m.found() && mesh.tri.size() % 6 != 0)
        m.text = "mesh.tri has " + std::to_string(mesh.tri.size()) + " entries, not six an element";
    const int64_t elements = mesh.tri.size() / 6;
    m.count("mesh.soil", mesh.soil.size(), 1, elements, "element");
    m.names("mesh.tri", mesh.tri, nodes, "node");
    m.names("mesh.soil", mesh.soil, r.built.soils.size(), "soil");
    if (!m.found() && mesh.edges.size() % 3 != 0)
        m.text =
            "mesh.edges has " + std::to_string(mesh.edges.size()) + " entries, not three a side";
    m.names("mesh.edges", mesh.edges, nodes, "node");
    for (int64_t b = 0; b < mesh.barNodes.size(); ++b)
        m.names("mesh.barNodes", mesh.barNodes.at(b), nodes, "node");
    for (int64_t w = 0; w < mesh.wallNodes.size(); ++w)
        m.names("mesh.wallNodes", mesh.wallNodes.at(w), nodes, "node");

    m.count("pore.node", r.pore.node.size(), 1, nodes, "node");
    if (!m.found() && !r.pore.head.empty() && r.pore.head.size() < nodes)
        m.text = "pore.head has " + counted(r.pore.head.size(), "entry") + " for " +
                 counted(nodes, "node");

    if (r.hasFem) {
        const int64_t bars = r.built.bars.size(), walls = r.built.walls.size();
        check_fields(m, "working", r.working, nodes);
        check_fields(m, "failure", r.failure, nodes);
        check_trial(m, "stability.working", r.stability.working, nodes, elements, r.wallOf.size());
        check_trial(m, "stability.failure", r.stability.failure, nodes, elements, r.wallOf.size());
        m.count("barWorking", r.barWorking.size(), 1, bars, "bar");
        m.count("barFailure", r.barFailure.size(), 1, bars, "bar");
        m.count("wallMoment", r.wallMoment.size(), 1, walls, "wall");
        m.count("wallMomentFailure", r.wallMomentFailure.size(), 1, walls, "wall");
        m.count("wallShear", r.wallShear.size(), 1, walls, "wall");
        m.count("wallShearFailure", r.wallShearFailure.size(), 1, walls, "wall");
        m.names("wallOf", r.wallOf, walls, "wall");
    }
    return quorin::Str(m.text);
}

}  // namespace app
