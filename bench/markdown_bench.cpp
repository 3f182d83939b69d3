// The guide's pages laid out as its window lays them out: each page's markdown
// at 743 px (980 less the 200 px topic list, the divider and 18 px of padding
// either side), 14 px text, with the guide's pictures in a data folder of the
// benchmark's own and the pinned fonts. Cold: the layout cache emptied first,
// per page, and the 13 pages in turn, which the 8-entry cache never holds
// all of. Warm: one page again, a cache hit. The pictures' decoded images stay
// in the image cache throughout, as they do in the program.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/guide/guide_pages.h"
#include "app/guide/guide_pictures.h"
#include "quorin-runtime/ui/image/image_decode.h"
#include "quorin-runtime/ui/markdown/markdown_draw.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/view/image_decoder.h"

namespace {

constexpr double guide_width = 743.0;
const char* const topic_keys[] = {"start",   "first",     "canal",   "geometry", "soils",
                                  "water",   "loads",     "support", "mesh",     "results",
                                  "methods", "published", "examples"};

// The benchmark's data folder, removed at exit.
std::string data_folder;

struct Guide {
    std::string folder;
    std::vector<std::string> pages;
    quorin::TextFormatCache context;
    quorin::TextStyle style;  // 14 px, 400, the theme's text colour
};

// Made once: the pictures written under a temporary data folder, the pages,
// and every page laid out once so that the fonts and the pictures are loaded.
Guide& guide()
{
    static Guide* g = [] {
        auto* made = new Guide;
        data_folder = (std::filesystem::temp_directory_path() /
                       ("clivo-markdown-bench-" + std::to_string(getpid())))
                          .string();
        std::atexit([] { std::filesystem::remove_all(data_folder); });
        setenv("XDG_DATA_HOME", data_folder.c_str(), 1);
        app::GuideState state;
        app::install_guide_images(state);
        made->folder = state.folder.std_string();
        quorin::install_image_decoder_hook(quorin::decode_image);
        for (const char* key : topic_keys)
            made->pages.push_back(app::guide_page(quorin::Str(key)).std_string());
        for (const std::string& page : made->pages)
            quorin::draw_markdown(made->context, page, made->folder, guide_width, made->style);
        return made;
    }();
    return *g;
}

quorin::Box<quorin::MarkdownLayout> lay_out(Guide& g, int page)
{
    return quorin::draw_markdown(g.context, g.pages[size_t(page)], g.folder, guide_width, g.style);
}

void BM_GuidePageCold(benchmark::State& state)
{
    Guide& g = guide();
    const int page = int(state.range(0));
    state.SetLabel(topic_keys[page]);
    for (auto _ : state) {
        quorin::markdown_layout_cache().entries.clear();
        benchmark::DoNotOptimize(lay_out(g, page));
    }
}
BENCHMARK(BM_GuidePageCold)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);

void BM_WholeGuideCold(benchmark::State& state)
{
    Guide& g = guide();
    for (auto _ : state)
        for (int page = 0; page < int(g.pages.size()); ++page)
            benchmark::DoNotOptimize(lay_out(g, page));
    state.SetItemsProcessed(state.iterations() * int64_t(g.pages.size()));
}
BENCHMARK(BM_WholeGuideCold)->Unit(benchmark::kMillisecond);

void BM_GuidePageWarm(benchmark::State& state)
{
    Guide& g = guide();
    lay_out(g, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(lay_out(g, 0));
}
BENCHMARK(BM_GuidePageWarm)->Unit(benchmark::kMicrosecond);

}  // namespace
