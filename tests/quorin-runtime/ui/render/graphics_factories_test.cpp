// The per-thread font map and context, and the families text is set in. These
// run with FONTCONFIG_FILE set to tests/fonts.conf; the DejaVuFonts cases run in
// a registration of their own with tests/fonts-dejavu.conf.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "quorin-runtime/ui/render/graphics_factories.h"
#include "quorin-runtime/ui/render/pango_text.h"
#include "quorin-runtime/ui/render/text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

namespace quorin {
namespace {

// The installed families, without the four generic names ("Sans", "Serif",
// "Monospace", "System-ui") that Pango adds to every font map.
std::vector<std::string> installed_families()
{
    // Reads the families from this thread's font map, so the list reflects the fontconfig file the
    // test binary was started with.
    std::vector<std::string> names = font_family_names(graphics_factories().font_map);
    // Removing these leaves only families backed by font files, so the expected lists below name
    // just what the config installs.
    std::erase_if(names, [](const std::string& n) {
        return n == "Sans" || n == "Serif" || n == "Monospace" || n == "System-ui";
    });
    // Sorting makes the comparison independent of the font map's order; the expected vectors are
    // written already sorted.
    std::sort(names.begin(), names.end());
    return names;
}

// The font file behind the first run of a one-line layout.
std::string first_run_file(std::string_view text, const TextStyleSpec& style)
{
    // A cache local to the call, so each case makes its format afresh from the style it is given.
    TextFormatCache cache;
    const Box<TextLayout> layout = text_layout(cache, text, style, {.colour = 0xFF000000});
    // pango_text gives null when the layout was not made by Pango, as for a size that is no
    // positive number; the helper then reports an empty name.
    const PangoText* back = pango_text(*layout);
    // A line with no runs, as for empty text, has no font to report.
    if (!back || !back->lines[0].line->runs)
        return "";
    // A line's runs are a GSList of PangoGlyphItem, and the first element gives the font Pango
    // chose for the start of the line.
    auto* run = static_cast<PangoGlyphItem*>(back->lines[0].line->runs->data);
    // Under the fontconfig-backed font map each font is a PangoFcFont, whose pattern records the
    // file fontconfig matched.
    FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(run->item->analysis.font));
    FcChar8* file = nullptr;
    // The string points into the pattern and is not freed here.
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch)
        return "";
    FcBool embolden = FcFalse;
    // A face made bold by fontconfig still names the regular file, so this marker makes a case
    // fail with the real cause instead of a misleading file name.
    if (FcPatternGetBool(pattern, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden)
        return "synthetic bold";
    const std::string path = reinterpret_cast<const char*>(file);
    // Keeps only the name after the last slash: "/f/Inter-Bold.otf" gives "Inter-Bold.otf"; with
    // no slash, rfind's npos plus one wraps to 0 and the whole path is kept.
    return path.substr(path.rfind('/') + 1);
}

// The same thread always gets the same record and context; a new thread builds its own record and
// context, yet picks the same families because it sees the same installed fonts.
TEST(GraphicsFactories, OneRecordPerThreadMadeOnFirstUse)
{
    GraphicsFactories& first = graphics_factories();
    EXPECT_EQ(&graphics_factories(), &first);
    EXPECT_EQ(graphics_factories().context, first.context);

    const GraphicsFactories* other = nullptr;
    PangoContext* other_context = nullptr;
    FontFamilies other_families;
    // Everything is copied out inside the thread and read only after join; afterwards the other
    // record is compared by address alone, never dereferenced.
    std::thread([&] {
        other = &graphics_factories();
        other_context = other->context;
        other_families = other->families;
    }).join();
    EXPECT_NE(other, &first);
    EXPECT_NE(other_context, first.context);
    EXPECT_EQ(other_families.proportional, first.families.proportional);
    EXPECT_EQ(other_families.monospace, first.families.monospace);
}

// Resolution 96, unrounded glyph positions, a fixed language and no hinting of outlines or metrics
// pin every advance, so widths measured in the other tests cannot vary with desktop settings.
TEST(GraphicsFactories, AdvancesDependOnNoMachineSetting)
{
    const GraphicsFactories& f = graphics_factories();
    EXPECT_DOUBLE_EQ(pango_cairo_font_map_get_resolution(PANGO_CAIRO_FONT_MAP(f.font_map)), 96.0);
    EXPECT_FALSE(pango_context_get_round_glyph_positions(f.context));
    EXPECT_STREQ(pango_language_to_string(pango_context_get_language(f.context)), "en-us");
    const cairo_font_options_t* options = pango_cairo_context_get_font_options(f.context);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(cairo_font_options_get_hint_style(options), CAIRO_HINT_STYLE_NONE);
    EXPECT_EQ(cairo_font_options_get_hint_metrics(options), CAIRO_HINT_METRICS_OFF);
}

TEST(GraphicsFactories, PinnedFontsGiveInterAndJetBrainsMono)
{
    // Exactly the four families tests/fonts.conf provides, once the generic names are removed.
    EXPECT_EQ(installed_families(), (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Mono",
                                                              "Inter", "JetBrains Mono"}));
    EXPECT_EQ(graphics_factories().families.proportional, "Inter");
    EXPECT_EQ(graphics_factories().families.monospace, "JetBrains Mono");

    // Each weight the system uses has a face of its own: nothing is emboldened.
    struct Case {
        float weight;
        // The expected files show that family 1 picks the monospace family and style 1 picks
        // italic.
        int family, style;
        const char* file;
    };
    // Each expected file is a distinct face, and first_run_file would report "synthetic bold" if
    // fontconfig faked one.
    const Case cases[] = {
        {400, 0, 0, "Inter-Regular.otf"},      {500, 0, 0, "Inter-Medium.otf"},
        {600, 0, 0, "Inter-SemiBold.otf"},     {700, 0, 0, "Inter-Bold.otf"},
        {700, 0, 1, "Inter-BoldItalic.otf"},   {400, 1, 0, "JetBrainsMono-Regular.ttf"},
        {700, 1, 0, "JetBrainsMono-Bold.ttf"}, {400, 1, 1, "JetBrainsMono-Italic.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The style braces give size, weight, family and style, in that order.
        EXPECT_EQ(first_run_file("Slope", {14.0, c.weight, c.family, c.style}), c.file);
    }
}

// choose_font_families works only on the names it is given: the order of the list does not matter,
// names must match exactly, and with no known name it falls back to "sans-serif" and "monospace".
TEST(GraphicsFactories, FamiliesComeOnlyFromWhatIsInstalled)
{
    struct Case {
        const char* what;
        std::vector<std::string> installed;
        const char* proportional;
        const char* monospace;
    };
    const Case cases[] = {
        {"all four",
         {"DejaVu Sans Mono", "JetBrains Mono", "Inter", "DejaVu Sans"},
         "Inter",
         "JetBrains Mono"},
        {"DejaVu only",
         {"DejaVu Sans", "DejaVu Sans Mono", "Sans"},
         "DejaVu Sans",
         "DejaVu Sans Mono"},
        {"nothing known", {"Liberation Serif"}, "sans-serif", "monospace"},
        {"only the Windows names",
         {"Segoe UI", "Cascadia Mono", "Consolas"},
         "sans-serif",
         "monospace"},
        {"names compare exactly",
         {"inter", "Inter Display", "JetBrains Mono NL"},
         "sans-serif",
         "monospace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // "names compare exactly" shows that neither a lower-case name nor a longer name starting
        // with a known one counts as a match.
        const FontFamilies f = choose_font_families(c.installed);
        EXPECT_EQ(f.proportional, c.proportional);
        EXPECT_EQ(f.monospace, c.monospace);
    }
}

// Under fonts-dejavu.conf the families fall back to DejaVu, and a bold monospace weight still
// finds a face of its own.
TEST(DejaVuFonts, WithoutInterAndJetBrainsMonoTextFallsBackToDejaVu)
{
    EXPECT_EQ(installed_families(), (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Mono"}));
    EXPECT_EQ(graphics_factories().families.proportional, "DejaVu Sans");
    EXPECT_EQ(graphics_factories().families.monospace, "DejaVu Sans Mono");
    EXPECT_EQ(first_run_file("Slope", {14.0, 400, 0, 0}), "DejaVuSans.ttf");
    EXPECT_EQ(first_run_file("Slope", {14.0, 400, 1, 0}), "DejaVuSansMono.ttf");
    EXPECT_EQ(first_run_file("Slope", {14.0, 700, 1, 0}), "DejaVuSansMono-Bold.ttf");
}

}  // namespace
}  // namespace quorin
