// tools/clivo_tool/picture.cpp: `picture FILE|--example ID [--tab N] [--region
// ID] [--size W H] OUT.png` draws a document's picture into a PNG file, as the
// picture shows it beside the model panel: fitted into W × H (1200 × 760 unless
// given) on the window's background, at twice that resolution. The document is
// selected as loading it selects; --tab picks the model panel's tab and --region
// the selected region.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "app/doc/shapes.h"
#include "app/state/picture_state.h"
#include "app/viewport/fitting.h"
#include "app/viewport/model_layer.h"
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
    a.out = rest.back();
    rest.pop_back();
    a.document = rest;
    return true;
}

}  // namespace

// Exit status 0 when the picture was written, 1 when it could not be, 2 on wrong
// arguments or no document.
int run_picture(int argc, char** argv)
{
    PictureArguments a;
    if (!read_arguments(argc, argv, a)) {
        std::fputs("clivo-tool: picture takes FILE or --example ID, [--tab N] with N from 0 to 5, "
                   "[--region ID], [--size W H] with W and H from 1 to 8192, and OUT.png\n",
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
    const quorin::Array<geo::RegionPolygon> polygons = app::region_polygons(*doc);
    const app::ViewTransform view = app::fit_transform(picture, app::model_extent(*doc, polygons));

    const app::Document& document = *doc;
    const bool written = quorin::export_image(
        quorin::Str(std::string_view(a.out)), a.width, a.height, 2.0,
        quorin::make_closure<void(double, double)>([&](double width, double height) {
            quorin::canvas_fill_rounded_rect(0, 0, width, height,
                                             quorin::ThemeColour{17, std::nullopt}, 0);
            app::draw_model(view, document, polygons, picture, true);
        }));
    if (!written) {
        std::fprintf(stderr, "clivo-tool picture: can't write %s\n", a.out);
        return 1;
    }
    return 0;
}
