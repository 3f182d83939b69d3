// app/guide/guide_window.h: the guide window, a topic list on the left and the
// chosen topic's page on the right. The window is declared on every rebuild
// from the application state; the topic shown is the state's `guideTopic`,
// which the rows, the pages' "topic:" links and the menus change. The pages
// are guide_page's, and the pictures they show are written out by
// install_guide_images when the window appears.
#pragma once
#include "app/state/app_state.h"
#include "app/widgets/field_place.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// One entry of the topic list: the key that guide_page and the "topic:" links
// use, and the title shown in the list.
struct GuideTopic {
    quorin::Str key;
    quorin::Str title;
};

// The 13 topics in list order, made afresh on each call.
quorin::Array<GuideTopic> guide_topics();

// The guide window's own record, kept under its View across rebuilds.
struct GuideState {
    // Where the page's pictures are; "" until the window first appeared.
    quorin::Str folder;
    // The place of `guideTopic`, replaced by every rebuild's own.
    FieldPlace<quorin::Str> topic;
};

// Declares the window while `guideOpen` is set, and only the Window call
// otherwise (which still counts among the rebuild's windows, so the windows
// declared after it keep their identities). Called once per rebuild, after the
// New Slope window.
void guide_window(const quorin::Box<AppState>& app);

// The page's link closure: a link beginning "topic:" shows the topic it names
// (every "topic:" in it removed, so "topic:topic:water" names "water"); any
// other link does nothing, and the view never opens one itself.
void open_guide_link(const FieldPlace<quorin::Str>& place, const quorin::Str& link);

}  // namespace app
