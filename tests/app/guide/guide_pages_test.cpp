// The guide's pages as a reader meets them: the blocks of each written page in
// their order, its headings, links and pictures, the blank lines between blocks,
// the characters the pages may use, the models the tutorials describe, and the
// examples page made from the catalogue.
#include "app/guide/guide_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/examples/example_catalogue.h"
#include "app/examples/example_documents.h"
#include "app/examples/template_document.h"
#include "app/widgets/shortcuts.h"

namespace {

using quorin::Str;

// The keys of the guide's topic list, and its pictures.
const char* const topic_keys[] = {"start",   "first",     "canal",   "geometry", "soils",
                                  "water",   "loads",     "support", "mesh",     "results",
                                  "methods", "published", "examples"};
const char* const picture_names[] = {
    "analysis.jpg",  "draw.jpg",  "drawdown-model.jpg", "drawdown.jpg", "embankment.jpg",
    "mesh.jpg",      "model.jpg", "nails.jpg",          "results.jpg",  "seepage.jpg",
    "sheetpile.jpg", "soils.jpg", "support.jpg",        "water.jpg"};
const char* const written_keys[] = {"start", "first",   "canal",   "geometry",
                                    "soils", "water",   "loads",   "support",
                                    "mesh",  "results", "methods", "published"};

std::string page(const char* key)
{
    return app::guide_page(Str(key)).std_string();
}

std::vector<std::string> split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> fields;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        if (at == std::string::npos) {
            fields.push_back(text.substr(from));
            return fields;
        }
        fields.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
}

bool starts_with(const std::string& text, std::string_view prefix)
{
    return text.rfind(prefix, 0) == 0;
}

bool is_numbered_item(const std::string& line, int number)
{
    return starts_with(line, std::to_string(number) + ". ");
}

// The kind of one block (the lines between two blank lines): "#", "##", "image",
// "para", "bulletsN", "numberedN" (items numbered 1 to N) or "tableN"; "?" for
// lines that mix kinds, such as a paragraph run into a list.
std::string block_kind(const std::string& block)
{
    const std::vector<std::string> lines = split(block, "\n");
    const std::string& first = lines.front();
    if (lines.size() == 1) {
        if (starts_with(first, "# "))
            return "#";
        if (starts_with(first, "## "))
            return "##";
        if (starts_with(first, "!["))
            return first.back() == ')' ? "image" : "?";
    }
    bool bullets = true, numbered = true, table = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        bullets = bullets && starts_with(lines[i], "- ");
        numbered = numbered && is_numbered_item(lines[i], int(i) + 1);
        table = table && starts_with(lines[i], "|");
    }
    const std::string n = std::to_string(lines.size());
    if (bullets)
        return "bullets" + n;
    if (numbered)
        return "numbered" + n;
    if (table)
        return "table" + n;
    return lines.size() == 1 ? "para" : "?";
}

std::string block_kinds(const std::string& text)
{
    std::string kinds;
    for (const std::string& block : split(text, "\n\n"))
        kinds += (kinds.empty() ? "" : " ") + block_kind(block);
    return kinds;
}

std::vector<std::string> lines_starting(const std::string& text, std::string_view prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : split(text, "\n")) {
        if (starts_with(line, prefix))
            found.push_back(line);
    }
    return found;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

bool has_line(const std::string& text, const std::string& line)
{
    for (const std::string& l : split(text, "\n")) {
        if (l == line)
            return true;
    }
    return false;
}

int64_t count_of(const std::string& text, const std::string& part)
{
    int64_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The destinations of the page's links ("](" up to ")"), pictures included.
std::vector<std::string> destinations(const std::string& text)
{
    std::vector<std::string> found;
    for (size_t at = text.find("]("); at != std::string::npos; at = text.find("](", at + 1)) {
        const size_t end = text.find(')', at);
        found.push_back(text.substr(at + 2, end == std::string::npos ? end : end - at - 2));
    }
    return found;
}

template <size_t N> bool is_one_of(const std::string& s, const char* const (&list)[N])
{
    for (const char* item : list) {
        if (s == item)
            return true;
    }
    return false;
}

struct PageShape {
    const char* key;
    const char* blocks;  // block_kinds of the page
    std::vector<std::string> headings;
    std::vector<std::string> exact_lines;  // lines that must appear whole, as they stand
    const char* ending;                    // the page's last characters
};

const std::vector<PageShape>& page_shapes()
{
    static const std::vector<PageShape> shapes = {
        {"start",
         "# para bullets2 para image ## numbered4 ## para ## para para",
         {"## A first analysis", "## Units", "## Moving around the picture"},
         {"# Clivo",
          "![The Model view: the tabs and tables on the left, the ground on the right](model.jpg)",
          "Next: the tutorial [A first slope](topic:first), or [Drawing the ground]"
          "(topic:geometry)."},
         "(topic:geometry)."},
        {"first",
         "# para ## para ## para image ## para image bullets3 ## bullets2 ## para ## para para",
         {"## 1. Make the ground", "## 2. Give the soil its properties", "## 3. Run",
          "## 4. Look around", "## 5. Change something", "## 6. Keep it"},
         {"# Tutorial: a first slope", "![The Soils tab](soils.jpg)",
          "![The results: both factors of safety, the shear strain of the failing ground and "
          "the critical circle](results.jpg)",
          "Next: [A canal, full and emptied](topic:canal)."},
         "(topic:canal)."},
        {"canal",
         "# para ## para para para image ## para ## para para ## para ## para image para image "
         "para ## para",
         {"## 1. Draw the section", "## 2. The soil", "## 3. The water", "## 4. Run it full",
          "## 5. Empty it", "## 6. What if the bank drains?"},
         {"# Tutorial: a canal, full and emptied",
          "(0, 0) → (73, 0) → (52, 7) → (48, 7) → (40.5, 2) → (32.5, 2) → (25, 7) → (21, 7), "
          "then press Enter.",
          "![Drawing: the orange mark shows what the next corner snaps to](draw.jpg)",
          "![The water level and, dotted in red, where it falls to](drawdown-model.jpg)",
          "Run again:",
          "![Just after the drawdown: the pore pressures stay, the water's support is "
          "gone](drawdown.jpg)"},
         "."},
        // The reference pages: their other headings, links and pictures are held by
        // the structure test over the parsed pages.
        {"geometry",
         "# para ## bullets3 ## bullets6 ## para ## bullets3",
         {"## Making regions", "## Changing regions with the mouse", "## Elements of another size",
          "## Rules"},
         {"# Drawing the ground"},
         "failure."},
        {"soils",
         "# para table9 ## para",
         {"## Drained and undrained"},
         {"# Soils", "| Property | Used for |", "|---|---|"},
         "ground."},
        {"water",
         "# para ## para ## para ## para para image image ## para bullets2 para bullets3 para para "
         "## para",
         {"## None", "## Water table", "## Seepage", "## Rapid drawdown", "## ru"},
         {"# Water"},
         "charts."},
        {"loads",
         "# ## para ## para ## para",
         {"## Surcharges", "## Line loads", "## Earthquake"},
         {"# Loads and earthquakes"},
         "water."},
        {"support",
         "# para table4 image para ## para bullets3 para image para ## para image bullets4 para",
         {"## The tension a bar can have", "## Sheet pile walls"},
         {"# Reinforcement", "| | Soil nail | Anchor | Geogrid |", "|---|---|---|---|"},
         "around it."},
        {"mesh",
         "# para para image ## para ## para image para ## para ## para ## para",
         {"## The element size", "## Coarser elements at depth", "## A region's own size",
          "## How fine is fine enough?", "## Limits"},
         {"# The mesh"},
         "cores."},
        {"results",
         "# ## bullets2 para ## para bullets5 ## para image ## bullets6",
         {"## The factors of safety", "## The picture", "## The chart",
          "## When the two methods disagree"},
         {"# Reading the results"},
         "again."},
        {"methods",
         "# ## para ## para para para ## para ## para ## para ## para ## bullets5 para ## para",
         {"## Mesh", "## Strength reduction", "## Walls", "## Seepage", "## Rapid drawdown",
          "## Slip circles", "## What isn't modelled", "## Checks"},
         {"# Methods and limits",
          "The results are an aid to an engineer's judgement, not a replacement for it."},
         "amounts to."},
        {"published",
         "# para para table17 ## bullets4 ## bullets9 para",
         {"## What the differences are", "## Sources"},
         {"# Published comparisons", "| Example | Published | Clivo |", "|---|---|---|"},
         "quoting it."},
    };
    return shapes;
}

TEST(GuidePages, WrittenPagesHaveTheirBlocksHeadingsAndLinesInOrder)
{
    for (const PageShape& shape : page_shapes()) {
        SCOPED_TRACE(shape.key);
        const std::string text = page(shape.key);
        const std::string h1 = shape.exact_lines.front();
        EXPECT_TRUE(starts_with(text, h1 + "\n\n"));
        EXPECT_EQ(block_kinds(text), shape.blocks);
        EXPECT_EQ(lines_starting(text, "## "), shape.headings);
        EXPECT_EQ(lines_starting(text, "# "), std::vector<std::string>{h1});
        for (const std::string& line : shape.exact_lines)
            EXPECT_TRUE(has_line(text, line)) << line;
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.back(), '\n');
        EXPECT_EQ(text.substr(text.size() - std::string(shape.ending).size()), shape.ending);
    }
    // The lead words of the start page's two ways, and the last line of each page.
    const std::string start = page("start");
    EXPECT_EQ(lines_starting(start, "- **Finite elements with strength reduction.** ").size(), 1u);
    EXPECT_EQ(lines_starting(start, "- **Slip circles.** ").size(), 1u);
    EXPECT_TRUE(starts_with(split(page("first"), "\n").back(), "Next: "));
}

TEST(GuidePages, BlankLinesSeparateBlocksAndNothingElse)
{
    for (const char* key : written_keys) {
        SCOPED_TRACE(key);
        const std::string text = page(key);
        EXPECT_FALSE(contains(text, "\n\n\n"));
        for (const std::string& block : split(text, "\n\n")) {
            ASSERT_FALSE(block.empty());
            EXPECT_NE(block.front(), '\n');
            EXPECT_NE(block_kind(block), "?") << block;
        }
        for (const std::string& line : split(text, "\n")) {
            EXPECT_FALSE(contains(line, "\t") || contains(line, "\r")) << line;
            if (!line.empty()) {
                EXPECT_NE(line.back(), ' ') << line;
            }
        }
    }
}

TEST(GuidePages, LinksNameTopicsAndEachPictureIsShownOnce)
{
    struct Case {
        const char* key;
        std::vector<std::string> links;  // the topic links the page must hold
    };
    const Case cases[] = {
        {"start", {"topic:results", "topic:first", "topic:geometry"}},
        {"first", {"topic:canal"}},
        {"canal", {"topic:water"}},
        {"geometry", {"topic:mesh"}},
        {"mesh", {"topic:results"}},
        {"methods", {"topic:mesh", "topic:water", "topic:published"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string text = page(c.key);
        for (const std::string& link : c.links)
            EXPECT_EQ(count_of(text, "](" + link + ")"), 1) << link;
    }

    // Over every page the guide can show: each link goes to a topic of the list,
    // each picture is one of the guide's own, and each is shown exactly once.
    std::string all;
    for (const char* key : topic_keys)
        all += page(key) + "\n";
    for (const std::string& to : destinations(all)) {
        if (starts_with(to, "topic:"))
            EXPECT_TRUE(is_one_of(to.substr(6), topic_keys)) << to;
        else
            EXPECT_TRUE(is_one_of(to, picture_names)) << to;
    }
    for (const char* name : picture_names)
        EXPECT_EQ(count_of(all, "](" + std::string(name) + ")"), 1) << name;
}

// Beyond ASCII the pages use only the primes and Greek letters of soil
// properties, B̄'s combining macron, ³, the arrows, the ellipsis, the degree sign,
// the en dash and é; their ASCII stand-ins ("...", "->") would show as typed.
TEST(GuidePages, PagesUseOnlyTheirOwnCharacters)
{
    const std::u32string allowed = U"′γφψν\u0304³→›…°–é";
    for (const char* key : written_keys) {
        SCOPED_TRACE(key);
        const std::string text = page(key);
        EXPECT_FALSE(contains(text, "..."));
        EXPECT_FALSE(contains(text, "->"));
        EXPECT_FALSE(contains(text, " > "));
        for (size_t i = 0; i < text.size();) {
            const unsigned char b = text[i];
            if (b < 0x80) {
                EXPECT_TRUE(b == '\n' || (b >= 0x20 && b < 0x7f)) << "byte " << int(b);
                ++i;
                continue;
            }
            const int n = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : 2;
            char32_t cp = b & (0x3f >> (n - 1));
            for (int k = 1; k < n && i + k < text.size(); ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
            EXPECT_NE(allowed.find(cp), std::u32string::npos)
                << "U+" << std::hex << uint32_t(cp) << " in " << key;
            i += n;
        }
    }
    EXPECT_TRUE(contains(page("canal"), "B\xCC\x84"));
}

// A page names a shortcut as the menus show it on this platform, from the same
// shortcut text as the menu item: no "Cmd+" and no placeholder is left.
TEST(GuidePages, ShortcutsAreNamedAsTheMenusShowThem)
{
    const std::string run = app::shortcut_label(app::run_shortcut).std_string();
    const std::string fit = app::shortcut_label(app::fit_shortcut).std_string();
    const std::string undo = app::shortcut_label(app::undo_shortcut).std_string();
    EXPECT_EQ(run, "Ctrl+R");
    for (const char* key : topic_keys) {
        SCOPED_TRACE(key);
        const std::string text = page(key);
        EXPECT_FALSE(contains(text, "Cmd+"));
        EXPECT_FALSE(contains(text, "{run}") || contains(text, "{fit}") ||
                     contains(text, "{undo}"));
    }
    EXPECT_TRUE(contains(page("start"), "the triangle at the top right (" + run + ")"));
    EXPECT_TRUE(contains(page("start"), "(the frame beside Run, or " + fit + ")"));
    EXPECT_TRUE(contains(page("first"), "Press **Run** (" + run + ")."));
    EXPECT_TRUE(contains(page("geometry"), "**Edit › Undo Model Change** (" + undo + ")"));
    EXPECT_TRUE(contains(page("examples"), "or " + run + "), and"));
}

// What the tutorials tell the reader to make is what the program holds: the
// first slope is the New Slope window's section with its soil as it comes, and
// the canal drawn corner by corner is the example the page names.
TEST(GuidePages, TutorialsDescribeTheModelsTheyName)
{
    const app::Document slope =
        app::template_document("10"_s, "2"_s, "15"_s, "15"_s, "5"_s, false, false);
    ASSERT_EQ(slope.soils.size(), 1);
    ASSERT_EQ(slope.regions.size(), 1);
    const app::Soil& fill = slope.soils.at(0);
    EXPECT_EQ(fill.name, "Fill");
    EXPECT_EQ(fill.gamma, "20");
    EXPECT_EQ(fill.c, "10");
    EXPECT_EQ(fill.phi, "20");

    const std::string canal = page("canal");
    EXPECT_TRUE(contains(canal, "**Examples › Canal Emptied Quickly**"));
    bool named = false;
    for (const app::ExampleEntry& entry : app::example_catalogue())
        named = named || (entry.title == "Canal Emptied Quickly" && entry.id == "emptied" &&
                          !entry.published);
    EXPECT_TRUE(named);

    const app::Document emptied = app::build_example("emptied"_s);
    ASSERT_EQ(emptied.regions.size(), 1);
    std::vector<double> drawn;  // the corners of the page's corner line
    for (const std::string& line : split(canal, "\n")) {
        if (!starts_with(line, "(0, 0) → "))
            continue;
        for (const std::string& corner : split(line.substr(0, line.find(", then")), " → ")) {
            const size_t comma = corner.find(", ");
            drawn.push_back(std::strtod(corner.substr(1, comma - 1).c_str(), nullptr));
            drawn.push_back(std::strtod(corner.substr(comma + 2).c_str(), nullptr));
        }
    }
    const auto& corners = emptied.regions.at(0).points;
    ASSERT_EQ(int64_t(drawn.size()), 2 * corners.size());
    for (int64_t i = 0; i < corners.size(); ++i) {
        EXPECT_EQ(std::strtod(corners.at(i).x.std_string().c_str(), nullptr), drawn[2 * i]);
        EXPECT_EQ(std::strtod(corners.at(i).y.std_string().c_str(), nullptr), drawn[2 * i + 1]);
    }

    ASSERT_EQ(emptied.soils.size(), 1);
    const app::Soil& bank = emptied.soils.at(0);
    EXPECT_EQ(bank.gamma, "19");
    EXPECT_EQ(bank.gammaSat, "20");
    EXPECT_EQ(bank.c, "8");
    EXPECT_EQ(bank.phi, "28");
    EXPECT_EQ(bank.kx, "1e-7");
    EXPECT_EQ(bank.ky, "1e-7");
    EXPECT_FALSE(bank.drains);
    EXPECT_EQ(emptied.water, app::WaterMode::seepage);
    ASSERT_EQ(emptied.heads.size(), 1);
    EXPECT_EQ(emptied.heads.at(0).head, "6");
    EXPECT_EQ(emptied.heads.at(0).x1, "25");
    EXPECT_EQ(emptied.heads.at(0).x2, "48");
    EXPECT_EQ(emptied.heads.at(0).after, "1");
    EXPECT_TRUE(emptied.drawdown);
}

TEST(GuidePages, OtherKeysGiveTheExamplesPage)
{
    const std::string examples = page("examples");
    const char* const keys[] = {"Start", "", "nonsense", "start ", "CANAL", "topic:start"};
    for (const char* key : keys)
        EXPECT_EQ(page(key), examples) << '"' << key << '"';

    EXPECT_TRUE(starts_with(
        examples, "# The examples\n\nEach is in the **Examples** menu. Open one, press **Run** "
                  "(the triangle at the top right, or Ctrl+R), and change it to see what "
                  "matters.\n\n"));
    ASSERT_FALSE(examples.empty());
    EXPECT_EQ(examples.back(), '\n');
    EXPECT_FALSE(contains(examples, "\n\n\n"));

    // Each worked example under its title, in catalogue order; no published one.
    int64_t worked = 0, published = 0;
    size_t from = 0;
    for (const app::ExampleEntry& entry : app::example_catalogue()) {
        SCOPED_TRACE(entry.id.std_string());
        EXPECT_EQ(app::not_published(entry), !entry.published);
        const std::string title = entry.title.std_string();
        if (entry.published) {
            ++published;
            EXPECT_FALSE(contains(examples, title));
            continue;
        }
        ++worked;
        const std::string section =
            "## " + title + "\n\n" + entry.description.std_string() + "\n\n";
        const size_t at = examples.find(section, from);
        ASSERT_NE(at, std::string::npos);
        from = at + section.size();
    }
    EXPECT_EQ(worked, 17);
    EXPECT_EQ(published, 11);
    EXPECT_EQ(from, examples.size());
    EXPECT_EQ(int64_t(lines_starting(examples, "## ").size()), worked);
}

}  // namespace
