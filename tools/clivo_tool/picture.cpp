// tools/clivo_tool/picture.cpp: `picture FILE|--example ID [--tab N] [--region
// ID] [--size W H] [--results [--field N] [--as-it-stands] [--mesh] [--arrows]
// [--yielding] [--slices]] OUT.png` draws a document's picture into a PNG file,
// as the picture shows it beside the model panel: the grid under the model,
// fitted into W × H (1200 × 760 unless given) on the window's background, at
// twice that resolution. The document is selected as loading it selects; --tab
// picks the model panel's tab and --region the selected region.
//
// With --results the document is analysed first and the picture shows the run
// as the results side shows a current run, fitted as the model is: the result
// field N (shear strain unless given), at failure or, with --as-it-stands, at
// full strength, and the mesh, the arrows, the yielding points and the slices
// when asked for.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/analysis/run_analysis.h"
#include "app/doc/shapes.h"
#include "app/state/app_state.h"
#include "app/state/picture_state.h"
#include "app/viewport/picture_frame.h"
#include "app/viewport/picture_style.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/canvas/image_export.h"
#include "tools/clivo_tool/load_document.h"

namespace {

// The largest canvas side: twice it is the largest picture export writes.
constexpr double max_side = 8192;

struct PictureArguments {
    std::vector<char*> document;  // FILE, or --example ID
    const char* out = nullptr;
    uint32_t tab = 0;
    std::optional<int64_t> region;
    double width = 1200, height = 760;
    bool results = false;
    std::optional<int64_t> field;
    bool as_it_stands = false, mesh = false, arrows = false, yielding = false, slices = false;
};

std::optional<int64_t> integer(const char* text)
{
    const std::optional<double> v = quorin::parse_float(std::string_view(text));
    if (!v || !quorin::is_finite(*v) || *v != std::trunc(*v) || std::fabs(*v) > 9e15)
        return std::nullopt;
    return int64_t(*v);
}

bool side(const char* text, double& out)
{
    const std::optional<double> v = quorin::parse_float(std::string_view(text));
    if (!v || !(*v >= 1.0 && *v <= max_side))
        return false;
    out = *v;
    return true;
}

// The options may stand anywhere; of the rest, the last names the picture and
// the others the document.
bool read_arguments(int argc, char** argv, PictureArguments& a)
{
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--tab" && i + 1 < argc) {
            const std::optional<int64_t> tab = integer(argv[++i]);
            if (!tab || *tab < 0 || *tab > int64_t(app::ModelTab::analysis))
                return false;
            a.tab = uint32_t(*tab);
        } else if (arg == "--region" && i + 1 < argc) {
            a.region = integer(argv[++i]);
            if (!a.region)
                return false;
        } else if (arg == "--field" && i + 1 < argc) {
            a.field = integer(argv[++i]);
            if (!a.field || *a.field < 0 || *a.field > int64_t(app::ResultField::total_head))
                return false;
        } else if (arg == "--results") {
            a.results = true;
        } else if (arg == "--as-it-stands") {
            a.as_it_stands = true;
        } else if (arg == "--mesh") {
            a.mesh = true;
        } else if (arg == "--arrows") {
            a.arrows = true;
        } else if (arg == "--yielding") {
            a.yielding = true;
        } else if (arg == "--slices") {
            a.slices = true;
        } else if (arg == "--size" && i + 2 < argc) {
            if (!side(argv[i + 1], a.width) || !side(argv[i + 2], a.height))
                return false;
            i += 2;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (rest.size() < 2 || std::strncmp(rest.back(), "--", 2) == 0)
        return false;
    // The display switches of a run mean nothing without one.
    if (!a.results && (a.field || a.as_it_stands || a.mesh || a.arrows || a.yielding || a.slices))
        return false;
    a.out = rest.back();
    rest.pop_back();
    a.document = rest;
    return true;
}

}  // namespace

// Exit status 0 when the picture was written, 1 when it could not be (or the run
// it shows ended with a problem), 2 on wrong arguments or no document.
int run_picture(int argc, char** argv)
{
    PictureArguments a;
    if (!read_arguments(argc, argv, a)) {
        std::fputs("clivo-tool: picture takes FILE or --example ID, [--tab N] with N from 0 to 5, "
                   "[--region ID], [--size W H] with W and H from 1 to 8192, [--results "
                   "[--field N] with N from 0 to 9, [--as-it-stands], [--mesh], [--arrows], "
                   "[--yielding], [--slices]], and OUT.png\n",
                   stderr);
        return 2;
    }
    const std::optional<app::Document> doc =
        load_document("picture", int(a.document.size()), a.document.data());
    if (!doc)
        return 2;

    app::PictureState picture;
    app::reset_picture_for_load(picture, *doc);
    picture.width = a.width;
    picture.height = a.height;
    picture.modelTab = a.tab;
    if (a.region)
        picture.region = *a.region;
    app::Results results;
    if (a.results) {
        results = app::run_analysis(*doc, geo::ProgressFn());
        if (!results.problem.empty() || geo::node_count(results.mesh) == 0) {
            std::fprintf(stderr, "clivo-tool picture: the run shows no results: %s\n",
                         results.problem.empty() ? "it made no mesh"
                                                 : std::string(results.problem.view()).c_str());
            return 1;
        }
        if (a.field)
            picture.field = uint32_t(*a.field);
        picture.atFailure = !a.as_it_stands;
        picture.mesh = a.mesh;
        picture.arrows = a.arrows;
        picture.yielding = a.yielding;
        picture.slices = a.slices;
    }
    const quorin::Array<geo::RegionPolygon> polygons = app::region_polygons(*doc);
    // The model beside the model panel, or the run on the results side as current.
    const uint32_t side_tab = a.results ? app::SideTab::results : app::SideTab::model;

    const app::Document& document = *doc;
    const bool written = quorin::export_image(
        quorin::Str(std::string_view(a.out)), a.width, a.height, 2.0,
        quorin::make_closure<void(double, double)>([&](double width, double height) {
            quorin::canvas_fill_rounded_rect(0, 0, width, height, app::theme_background, 0);
            app::draw_picture(document, polygons, picture, side_tab, results, a.results);
        }));
    if (!written) {
        std::fprintf(stderr, "clivo-tool picture: can't write %s\n", a.out);
        return 1;
    }
    return 0;
}
