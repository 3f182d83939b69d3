// tests/harness/app/harness_options.cpp: the harness's command line and its
// starting state.
#include "tests/harness/app/harness_options.h"

#include <charconv>
#include <string>

#include "app/analysis/run_analysis.h"
#include "app/doc/open_document.h"
#include "app/examples/example_catalogue.h"
#include "app/examples/example_documents.h"
#include "app/state/app_state.h"

namespace harness {
namespace {

using quorin::Str;

constexpr uint32_t last_model_tab = 5;
constexpr uint32_t last_result_field = 9;

Str harness_error(std::string_view what)
{
    Str line("clivo-harness: ");
    line += what;
    return line;
}

// A whole number from 0 to `last`, written in decimal digits only.
std::optional<uint32_t> small_number(std::string_view text, uint32_t last)
{
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, value);
    if (text.empty() || fault != std::errc() || stop != end || value > last)
        return std::nullopt;
    return value;
}

std::optional<HarnessPage> page_named(std::string_view name)
{
    if (name == "widgets")
        return HarnessPage::widgets;
    if (name == "model")
        return HarnessPage::model;
    if (name == "results")
        return HarnessPage::results;
    return std::nullopt;
}

bool is_example(const Str& id)
{
    for (const app::ExampleEntry& entry : app::example_catalogue())
        if (entry.id == id)
            return true;
    return false;
}

}  // namespace

ParsedOptions parse_harness_options(const std::vector<std::string_view>& args)
{
    ParsedOptions parsed;
    HarnessOptions& o = parsed.options;
    auto fail = [&parsed](const std::string& what) {
        parsed.error = harness_error(what);
        return parsed;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool takes_value = arg == "--example" || arg == "--page" || arg == "--tab" ||
                                 arg == "--field" || arg == "--mesh-hint";
        if (takes_value && i + 1 == args.size())
            return fail(std::string(arg) + " needs a value");
        const std::string_view value = takes_value ? args[++i] : std::string_view();
        const bool names_document = arg == "--example" || !arg.starts_with("-");
        if (names_document && (!o.example.empty() || !o.path.empty()))
            return fail("one document only, not also `" + std::string(takes_value ? value : arg) +
                        "`");
        if (arg == "--example") {
            o.example = Str(value);
        } else if (arg == "--page") {
            const auto page = page_named(value);
            if (!page)
                return fail("--page takes widgets, model or results, not `" + std::string(value) +
                            "`");
            o.page = *page;
        } else if (arg == "--tab") {
            o.tab = small_number(value, last_model_tab);
            if (!o.tab)
                return fail("--tab takes a tab from 0 to 5, not `" + std::string(value) + "`");
        } else if (arg == "--field") {
            o.field = small_number(value, last_result_field);
            if (!o.field)
                return fail("--field takes a field from 0 to 9, not `" + std::string(value) + "`");
        } else if (arg == "--mesh-hint") {
            o.meshHint = Str(value);
        } else if (arg == "--no-fem") {
            o.noFem = true;
        } else if (arg == "--no-lem") {
            o.noLem = true;
        } else if (arg == "--analyse") {
            o.analyse = true;
        } else if (arg.starts_with("-")) {
            return fail("unknown option `" + std::string(arg) + "`");
        } else {
            o.path = Str(arg);
        }
    }
    return parsed;
}

PreparedState prepare_harness_state(const HarnessOptions& options)
{
    PreparedState prepared;
    HarnessState& s = prepared.state;
    app::AppState& shell = s.shell;
    if (!options.example.empty()) {
        if (!is_example(options.example)) {
            prepared.error = harness_error("no example `" + options.example.std_string() + "`");
            return prepared;
        }
        shell.doc = app::build_example(options.example);
    } else if (!options.path.empty()) {
        app::OpenedDocument opened = app::open_document(options.path);
        if (!opened.doc) {
            prepared.error = harness_error(opened.problem.view());
            return prepared;
        }
        shell.doc = std::move(*opened.doc);
    } else {
        shell.doc = app::default_template_document();
    }
    if (options.noFem)
        shell.doc.runFem = false;
    if (options.noLem)
        shell.doc.runLem = false;

    app::reset_picture_for_load(shell.picture, shell.doc);
    if (options.tab)
        shell.picture.modelTab = *options.tab;
    if (options.field)
        shell.picture.field = *options.field;
    s.page = options.page;
    shell.sideTab =
        options.page == HarnessPage::results ? app::SideTab::results : app::SideTab::model;
    s.meshHint = options.meshHint;
    if (options.analyse) {
        shell.results = app::run_analysis(shell.doc, {});
        shell.analysedDoc = shell.doc;
    }
    return prepared;
}

int start_status(const Str& error, std::FILE* err)
{
    if (error.empty())
        return 0;
    std::fprintf(err, "%s\n", error.std_string().c_str());
    std::fflush(err);
    return 2;
}

}  // namespace harness
