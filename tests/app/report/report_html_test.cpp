// The report's HTML page: its fixed head and closing lines, the escaping of
// every text, tables, figures as embedded PNGs with their captions, made in
// memory with no file beside the page, and a figure that can't be made failing
// the page. Each test has a data folder of its own (XDG_DATA_HOME), which the
// page never makes, and the identity the program's entry sets.
#include "app/report/report_html.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/analysis/number_texts.h"
#include "app/report/report_blocks.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/stdlib/app_info.h"
#include "quorin-runtime/stdlib/base64.h"
#include "tests/app/report/figure_fixtures.h"
#include "tests/quorin-runtime/stdlib/test_support.h"

namespace app {
namespace {

using quorin::Array;
using quorin::Str;
using quorin::testing_support::ScopedEnv;
using quorin::testing_support::TempFolder;
using Lines = std::vector<std::string>;

const Lines head = {
    "<!doctype html>",
    "<html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
    "content=\"width=device-width, initial-scale=1\">",
    "<title>Slope stability: Untitled</title>",
    "<style>body{font:15px/1.5 -apple-system,Segoe UI,Helvetica,Arial,sans-serif;color:#1d1d1f;"
    "max-width:900px;margin:32px auto;padding:0 20px}h1{font-size:26px;margin:0 0 4px}"
    "h2{font-size:18px;border-bottom:1px solid #d8d8de;padding-bottom:4px;margin-top:32px}"
    "table{border-collapse:collapse;margin:10px 0;font-size:13px}th,td{padding:4px 12px;"
    "text-align:right;border-bottom:1px solid #e5e5ea}th{background:#f3f3f6}th:first-child,"
    "td:first-child{text-align:left}figure{margin:14px 0}img{max-width:100%;border:1px solid "
    "#d8d8de;border-radius:6px}figcaption{font-size:12px;color:#6e6e73}p{margin:8px 0}</style>"
    "</head><body>",
};
const Lines closing = {
    "<p style=\"color:#6e6e73;font-size:12px;margin-top:32px\">Made with Clivo 0.2.0</p>",
    "</body></html>",
};

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Lines split_lines(const std::string& text)
{
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

Lines std_lines(const Array<Str>& lines)
{
    Lines out;
    for (const Str& l : lines)
        out.push_back(l.std_string());
    return out;
}

// The page's lines between the head and the closing lines.
Lines body_of(const Lines& page)
{
    if (page.size() < head.size() + closing.size())
        return {};
    return Lines(page.begin() + head.size(), page.end() - closing.size());
}

Array<Str> row(std::initializer_list<const char*> cells)
{
    Array<Str> r;
    for (const char* c : cells)
        r.push(Str(std::string_view(c)));
    return r;
}

ReportBlock block(ReportBlockKind kind, const char* text, Array<Array<Str>> rows = {},
                  ReportFigure figure = ReportFigure::model)
{
    return {kind, Str(std::string_view(text)), rows, figure};
}

// The width and height a PNG's header gives, or nothing when it is no PNG.
std::optional<std::pair<uint32_t, uint32_t>> png_size(const std::string& png)
{
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        png.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    const auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = v << 8 | uint8_t(png[at + i]);
        return v;
    };
    return std::pair{be32(16), be32(20)};
}

// The PNG embedded in a figure line, decoded.
std::string embedded_png(const std::string& line)
{
    const std::string marker = "src=\"data:image/png;base64,";
    const size_t from = line.find(marker);
    if (from == std::string::npos)
        return {};
    const size_t start = from + marker.size();
    const size_t end = line.find('"', start);
    const std::optional<Str> bytes =
        quorin::base64_decode(Str(std::string_view(line).substr(start, end - start)));
    return bytes ? bytes->std_string() : std::string();
}

class ReportHtml : public ::testing::Test {
  protected:
    void SetUp() override
    {
        quorin::set_app_info("Clivo"_s, "org.clivo.Clivo"_s, "0.2.0"_s, "3"_s,
                             "Stability of slopes by finite elements and slip circles"_s,
                             "The Clivo developers"_s, "Copyright \u00a9 The Clivo developers"_s);
    }

    // The lines of a page of the given blocks.
    Lines page_of(const Array<ReportBlock>& blocks)
    {
        const std::optional<Array<Str>> lines =
            report_html_lines(doc_, results_, "Untitled"_s, blocks);
        EXPECT_TRUE(lines);
        return lines ? std_lines(*lines) : Lines{};
    }

    TempFolder folder_;
    ScopedEnv data_home_{"XDG_DATA_HOME", folder_ / "data"};
    const Document doc_ = testing_support::stored_document("seepage_fe.clivo");
    const Results results_ = testing_support::rectangle_run();
};

TEST_F(ReportHtml, EscapesAmpersandsAndAnglesOnly)
{
    struct Case {
        const char* text;
        const char* escaped;
        const char* attribute;
    };
    const Case cases[] = {
        {"Cut & fill <2>", "Cut &amp; fill &lt;2&gt;", "Cut &amp; fill &lt;2&gt;"},
        {"it's \"x\"", "it's \"x\"", "it's &quot;x&quot;"},
        {"&lt; stays text", "&amp;lt; stays text", "&amp;lt; stays text"},
        {"a \"b\" <c>", "a \"b\" &lt;c&gt;", "a &quot;b&quot; &lt;c&gt;"},
        {"", "", ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(html_escape(Str(std::string_view(t.text))), std::string_view(t.escaped));
        EXPECT_EQ(html_attribute_escape(Str(std::string_view(t.text))),
                  std::string_view(t.attribute));
    }
}

TEST_F(ReportHtml, WritesEachBlockKindAsItsLines)
{
    struct Case {
        const char* what;
        ReportBlock block;
        Lines lines;
    };
    const Case cases[] = {
        {"a title",
         block(ReportBlockKind::title, "Cut & fill <2>"),
         {"<h1>Cut &amp; fill &lt;2&gt;</h1>"}},
        {"a heading", block(ReportBlockKind::heading, "Model"), {"<h2>Model</h2>"}},
        {"quotes stay in a paragraph",
         block(ReportBlockKind::paragraph, "it's \"x\""),
         {"<p>it's \"x\"</p>"}},
        {"an empty table", block(ReportBlockKind::table, ""), {"<table>", "</table>"}},
        {"every cell of a ragged table",
         block(ReportBlockKind::table, "",
               Array<Array<Str>>{row({"Soil", "c′"}), row({"Fill", "8", "extra"}),
                                 row({"Cut & fill <2>"})}),
         {"<table>", "<tr><th>Soil</th><th>c′</th></tr>",
          "<tr><td>Fill</td><td>8</td><td>extra</td></tr>",
          "<tr><td>Cut &amp; fill &lt;2&gt;</td></tr>", "</table>"}},
        // A text of one line in the document shows its line breaks as spaces,
        // as the PDF pages do, and its block stays one line of the page.
        {"a title of three lines",
         block(ReportBlockKind::title, "Dam\r\nSection\u2028C"),
         {"<h1>Dam Section C</h1>"}},
        {"a paragraph with breaks of every kind",
         block(ReportBlockKind::paragraph, "a\nb\rc\u2029d\u0085e\vf\fg"),
         {"<p>a b c d e f g</p>"}},
        {"a soil name of two lines",
         block(ReportBlockKind::table, "",
               Array<Array<Str>>{row({"Soil", "c\u2032"}), row({"Clay\ncrust", "8"})}),
         {"<table>", "<tr><th>Soil</th><th>c\u2032</th></tr>",
          "<tr><td>Clay crust</td><td>8</td></tr>", "</table>"}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Lines page = page_of(Array<ReportBlock>{t.block});
        EXPECT_EQ(Lines(page.begin(), page.begin() + head.size()), head);
        EXPECT_EQ(Lines(page.end() - closing.size(), page.end()), closing);
        EXPECT_EQ(body_of(page), t.lines);
    }
    // A file name with a line break names the page on one line too.
    const std::optional<Array<Str>> named =
        report_html_lines(doc_, results_, "dam\n.clivo"_s, Array<ReportBlock>{});
    ASSERT_TRUE(named);
    EXPECT_EQ(named->at(2), "<title>Slope stability: dam .clivo</title>");
}

TEST_F(ReportHtml, AFigureIsAnEmbeddedPictureWithItsCaption)
{
    const Lines page = page_of(Array<ReportBlock>{
        block(ReportBlockKind::figure, "a \"b\" <c>", {}, ReportFigure::shear_strain)});
    const Lines body = body_of(page);
    ASSERT_EQ(body.size(), 1u);
    const std::string& line = body[0];
    const std::string start = "<figure><img alt=\"a &quot;b&quot; &lt;c&gt;\" "
                              "src=\"data:image/png;base64,iVBORw0KGgo";
    const std::string end = "\"><figcaption>a \"b\" &lt;c&gt;</figcaption></figure>";
    EXPECT_EQ(line.substr(0, start.size()), start);
    ASSERT_GE(line.size(), end.size());
    EXPECT_EQ(line.substr(line.size() - end.size()), end);
    // A caption's line breaks are spaces in the picture's text and its caption.
    const Lines broken = body_of(page_of(Array<ReportBlock>{
        block(ReportBlockKind::figure, "a\nb", {}, ReportFigure::shear_strain)}));
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].rfind("<figure><img alt=\"a b\"", 0), 0u);
    EXPECT_NE(broken[0].find("<figcaption>a b</figcaption>"), std::string::npos);
    // The whole picture, rendered at twice 900 × 520.
    const std::string png = embedded_png(line);
    const std::optional<Str> made =
        report_figure_png(ReportFigureContext{doc_, results_, ReportFigure::shear_strain});
    ASSERT_TRUE(made);
    EXPECT_EQ(png, made->std_string());
    EXPECT_EQ(png_size(png), (std::pair<uint32_t, uint32_t>{1800, 1040}));
}

// The whole page of a document with results: every figure block of the report
// as a picture in order, the factors of safety as the report's table gives them,
// the title element by the display name whatever the document's title.
TEST_F(ReportHtml, WritesTheWholeReportOfADocument)
{
    Document doc = doc_;
    doc.title = "My cut"_s;
    const std::string out = folder_ / "report.html";
    ASSERT_EQ(write_report_html(doc, results_, "Untitled"_s, Str(out)), quorin::WriteFailure::none);
    const std::string text = read_file(out);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const Lines page = split_lines(text);
    ASSERT_GE(page.size(), head.size() + closing.size());
    EXPECT_EQ(Lines(page.begin(), page.begin() + head.size()), head);
    EXPECT_EQ(Lines(page.end() - closing.size(), page.end()), closing);
    const Lines body = body_of(page);
    EXPECT_EQ(body[0], "<h1>My cut</h1>");

    Lines captions, figure_lines;
    for (const ReportBlock& b : report_blocks(doc, results_, "Untitled"_s)) {
        if (b.kind == ReportBlockKind::figure)
            captions.push_back(b.text.std_string());
    }
    for (const std::string& l : body) {
        if (l.rfind("<figure>", 0) == 0)
            figure_lines.push_back(l);
    }
    ASSERT_EQ(figure_lines.size(), captions.size());
    EXPECT_GE(captions.size(), 3u);
    for (size_t i = 0; i < captions.size(); ++i) {
        SCOPED_TRACE(captions[i]);
        EXPECT_NE(figure_lines[i].find("<figcaption>" + html_escape(Str(captions[i])).std_string() +
                                       "</figcaption>"),
                  std::string::npos);
        EXPECT_EQ(png_size(embedded_png(figure_lines[i])),
                  (std::pair<uint32_t, uint32_t>{1800, 1040}));
    }
    const std::string fos_row = "<tr><td>Finite elements, strength reduction</td><td>" +
                                fos_text(results_).std_string() + "</td>";
    EXPECT_NE(text.find(fos_row), std::string::npos);
    // Nothing but the page was written: no data folder, no picture beside it.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "data"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ReportHtml, NeedsNoDataFolder)
{
    // A data folder that can't be made (its parent is a file) changes nothing:
    // the page holds all its figures.
    std::ofstream(folder_ / "a-file") << "not a folder";
    const ScopedEnv data_home{"XDG_DATA_HOME", folder_ / "a-file"};
    const std::string out = folder_ / "report.html";
    ASSERT_EQ(write_report_html(doc_, results_, "Untitled"_s, Str(out)),
              quorin::WriteFailure::none);
    const std::string text = read_file(out);
    EXPECT_NE(text.find("<figure><img"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - closing[1].size() - 1), closing[1] + "\n");
}

std::optional<Str> no_picture(const ReportFigureContext&)
{
    return std::nullopt;
}

TEST_F(ReportHtml, AFigureThatCantBeMadeFailsThePage)
{
    // A page that lacks a figure is not written: the file keeps what it held.
    const std::string out = folder_ / "report.html";
    std::ofstream(out) << "an earlier page";
    EXPECT_EQ(write_report_html(doc_, results_, "Untitled"_s, Str(out), {}, no_picture),
              quorin::WriteFailure::failed);
    EXPECT_EQ(read_file(out), "an earlier page");
    EXPECT_FALSE(report_html_lines(doc_, results_, "Untitled"_s,
                                   report_blocks(doc_, results_, "Untitled"_s), {}, no_picture));
}

TEST_F(ReportHtml, TellsEachFigureAndTheWriting)
{
    std::vector<std::string> heard;
    const ReportProgress progress = quorin::make_closure<void(double, const Str&)>(
        [&heard](double fraction, const Str& message) {
            heard.push_back(std::to_string(fraction).substr(0, 4) + " " + message.std_string());
        });
    ASSERT_EQ(write_report_html(doc_, results_, "Untitled"_s, Str(folder_ / "r.html"), progress),
              quorin::WriteFailure::none);
    // The model, the mesh, the shear strain and the pore pressure.
    EXPECT_EQ(heard, (std::vector<std::string>{"0.20 figure 1 of 4", "0.40 figure 2 of 4",
                                               "0.60 figure 3 of 4", "0.80 figure 4 of 4",
                                               "1.00 writing the file"}));
}

TEST_F(ReportHtml, APathInAMissingFolderSaysSo)
{
    EXPECT_EQ(
        write_report_html(doc_, results_, "Untitled"_s, Str(folder_ / "no-such-folder/r.html")),
        quorin::WriteFailure::no_folder);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "no-such-folder"));
}

}  // namespace
}  // namespace app
