// app/guide/guide_window.cpp: the guide window's declaration and its closures.
#include "app/guide/guide_window.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "app/guide/guide_pages.h"
#include "app/guide/guide_pictures.h"
#include "app/widgets/view_constants.h"
#include "app/widgets/view_salts.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/markdown/markdown_view.h"
#include "quorin-runtime/ui/theme.h"

namespace app {
namespace {

using quorin::Alignment;
using quorin::Box;
using quorin::entry_colour;
using quorin::FontWeight;
using quorin::StackKind;
using quorin::Str;
using quorin::ThemeEntry;

constexpr uint64_t guide_salt = view_salt_of("guide window");
constexpr std::string_view topic_prefix = "topic:";

struct TopicRow {
    const char* key;
    const char* title;
};
constexpr TopicRow topic_rows[] = {
    {"start", "Getting started"},
    {"first", "Tutorial: a first slope"},
    {"canal", "Tutorial: a canal, full and emptied"},
    {"geometry", "Drawing the ground"},
    {"soils", "Soils"},
    {"water", "Water"},
    {"loads", "Loads and earthquakes"},
    {"support", "Reinforcement"},
    {"mesh", "The mesh"},
    {"results", "Reading the results"},
    {"methods", "Methods and limits"},
    {"published", "Published comparisons"},
    {"examples", "The examples"},
};

void topic_row(const GuideTopic& topic, const Str& shown, const FieldPlace<Str>& place)
{
    const bool selected = topic.key == shown;
    quorin::Text(topic.title);
    quorin::font(13.0, selected ? FontWeight::semibold : FontWeight::regular);
    quorin::frame({.max_width = unbounded, .alignment = int32_t(Alignment::leading)});
    quorin::padding(5, 10, 5, 10);
    quorin::background(
        selected ? entry_colour(ThemeEntry::surface3) : entry_colour(ThemeEntry::clear), 6);
    quorin::hoverBackground(entry_colour(ThemeEntry::surface1), 6);
    quorin::onTap([key = topic.key, place] { place() = key; });
}

}  // namespace

quorin::Array<GuideTopic> guide_topics()
{
    quorin::Array<GuideTopic> topics;
    for (const TopicRow& row : topic_rows)
        topics.push(GuideTopic{Str(row.key), Str(row.title)});
    return topics;
}

void guide_window(const Box<AppState>& app)
{
    if (!quorin::Window(
            Str("Clivo Guide"), [app]() -> bool& { return app->guideOpen; }, 980, 720))
        return;
    auto [record, is_new] = quorin::View<GuideState>(guide_salt);
    const Box<GuideState> state = Box<GuideState>::sharing(record);
    if (is_new)
        state->folder = Str();
    state->topic = quorin::make_closure<Str&()>([app]() -> Str& { return app->guideTopic; });
    const FieldPlace<Str> place = state->topic;
    const Str shown = app->guideTopic;

    quorin::open_stack(StackKind::hstack, 0, Alignment::centre);
    quorin::open_stack(StackKind::vstack, 2, Alignment::leading);
    for (const GuideTopic& topic : guide_topics())
        topic_row(topic, shown, place);
    quorin::Spacer();
    quorin::end();
    quorin::padding(10, 10, 10, 10);
    quorin::frame({.width = 200});
    quorin::background(entry_colour(ThemeEntry::surface2), 0);
    quorin::Divider();
    quorin::open_stack(StackKind::scroll, 8, Alignment::centre);
    quorin::Markdown(guide_page(shown), state->folder,
                     [place](const Str& link) { open_guide_link(place, link); });
    quorin::padding(18, 18, 18, 18);
    quorin::end();
    quorin::end();
    quorin::onAppear([state] { install_guide_images(*state); });
    quorin::end();
    quorin::end_window();
}

void open_guide_link(const FieldPlace<Str>& place, const Str& link)
{
    const std::string_view text = link.view();
    if (text.substr(0, topic_prefix.size()) != topic_prefix)
        return;
    std::string key;
    for (size_t at = 0; at < text.size();) {
        if (text.substr(at, topic_prefix.size()) == topic_prefix) {
            at += topic_prefix.size();
        } else {
            key += text[at];
            ++at;
        }
    }
    place() = Str(key);
}

}  // namespace app
