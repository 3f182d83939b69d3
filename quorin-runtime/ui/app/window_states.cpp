// quorin-runtime/ui/app/window_states.cpp: window states, tree installation,
// close requests and files to open.
#include "quorin-runtime/ui/app/window_states.h"

#include <algorithm>
#include <utility>

#include "quorin-runtime/ui/app/menu_bar.h"
#include "quorin-runtime/ui/app/view_queries.h"
#include "quorin-runtime/ui/ui_thread_state.h"

namespace quorin {
namespace {

// Passed to first_view_where as a plain function pointer, so it can capture nothing; it holds only
// when the view's onOpenFile slot is filled.
bool has_open_file_handler(const ViewNode& n)
{
    return bool(n.on_open_file);
}

// Clears the open binding of the current window's Window view, so that the
// next rebuild no longer declares it; nothing when the root is no Window.
void close_current_secondary(HostState& host)
{
    // Acts on whichever window is current, so apply_window_requests switches to the target window
    // before calling this and switches back after.
    const std::optional<ViewNode>& root = host.window->root;
    if (!root || root->kind != ViewKind::window)
        return;
    const FlagBinding open = std::get<WindowPayload>(root->payload).open;
    if (!open)
        return;
    // The binding answers the address of the application's flag; a null address leaves the flag
    // alone but the host is still marked dirty.
    if (bool* flag = open())
        *flag = false;
    host.dirty = true;
}

}  // namespace

bool switch_window(HostState& host, uint64_t window_id)
{
    // When the window is already current the host is left as it is and only the thread's current
    // id is set below.
    if (window_id != host.current_window) {
        const auto pos = std::find(host.other_windows.begin(), host.other_windows.end(), window_id);
        const auto found = host.windows.find(window_id);
        // The id must be both in the rotation list and in the state map; the main window is found
        // like any other, because it joins other_windows whenever another window becomes current.
        if (pos == host.other_windows.end() || found == host.windows.end())
            return false;
        host.other_windows.erase(pos);
        // While a window is current its id and size live in the host's fields, so they are written
        // back into its state before it leaves. Example: current 0, others [5, 7], switch to 7
        // gives others [5, 0] and current 7.
        host.window->id = host.current_window;
        host.window->size = host.window_size;
        host.other_windows.push_back(host.current_window);
        host.window = found->second.get();
        host.current_window = window_id;
        host.window_size = host.window->size;
    }
    ui_thread_state().current_window_id = window_id;
    return true;
}

std::vector<DeclaredWindow> list_windows(const HostState& host)
{
    std::vector<DeclaredWindow> out;
    auto consider = [&out](uint64_t id, const WindowState& w, Size size) {
        if (id == 0 || !w.root || w.root->kind != ViewKind::window)
            return;
        out.push_back(
            {std::get<WindowPayload>(w.root->payload).title, id, size.width, size.height});
    };
    consider(host.current_window, *host.window, host.window_size);
    for (uint64_t id : host.other_windows) {
        const auto found = host.windows.find(id);
        if (found != host.windows.end())
            consider(id, *found->second, found->second->size);
    }
    // Sorting by id makes the result independent of which window is current: current 9 with others
    // [0, 4] gives 4 then 9, the main window being skipped.
    std::stable_sort(out.begin(), out.end(), [](const DeclaredWindow& a, const DeclaredWindow& b) {
        return a.window_id < b.window_id;
    });
    return out;
}

WindowState new_window_caches()
{
    return WindowState{};
}

void apply_view_tree(HostState& host, ViewTree built)
{
    ++host.build_count;
    // Remembered because the loop below makes each declared window current in turn.
    const uint64_t previous = host.current_window;
    // host.window points at the current state, so the main window must be current before its root
    // is installed.
    switch_window(host, 0);  // the main window always has a state
    host.window->root = std::move(built.root);
    // Read once from the main window and copied into each window that this rebuild creates.
    const bool animations = host.window->animations.enabled;

    std::vector<uint64_t> declared;
    declared.reserve(built.windows.size());
    for (ViewNode& node : built.windows) {
        const uint64_t id = node.id;
        declared.push_back(id);
        // A failed switch means no state exists for this id yet. One is made with the node's
        // declared width and height, added to the map and to other_windows, and then made current.
        if (!switch_window(host, id)) {
            auto state = std::make_unique<WindowState>(new_window_caches());
            const auto& payload = std::get<WindowPayload>(node.payload);
            state->id = id;
            state->size = Size{payload.width, payload.height};
            state->animations.enabled = animations;
            host.windows[id] = std::move(state);
            host.other_windows.push_back(id);
            switch_window(host, id);
        }
        host.window->root = std::move(node);
    }

    const bool still_declared =
        std::find(declared.begin(), declared.end(), previous) != declared.end();
    // When the previously current window is no longer declared, the main window becomes current; a
    // previous id of 0 is never among the declared ids, and the fallback is 0 anyway.
    switch_window(host, still_declared ? previous : 0);

    // The window left current is either declared or the main window, so it is never erased. Every
    // other undeclared id loses its place and its state together.
    std::erase_if(host.other_windows, [&](uint64_t id) {
        if (id == 0 || std::find(declared.begin(), declared.end(), id) != declared.end())
            return false;
        host.windows.erase(id);
        return true;
    });

    // The menu bar and has_menu_bar come only from the main window's tree, whichever window is
    // current.
    const WindowState& main = *host.windows.at(0);
    const ViewNode* bar = first_menu_bar(*main.root);
    host.has_menu_bar = bar != nullptr;
    host.menu_model = assemble_menu_model(bar, host.title, host.native_menu_bar);
}

void request_close(HostState& host)
{
    if (host.window->root) {
        // Pre-order: the root's own handler comes first.
        const Closure<void()> handler = first_close_handler(*host.window->root);
        // A handler replaces the default close entirely. The window stays open unless the handler
        // itself asks for a close or quit, which the requests call then carries out.
        if (handler) {
            handler();
            host.dirty = true;
            apply_window_requests(host);
            return;
        }
    }
    if (host.current_window != 0)
        close_current_secondary(host);
    else
        host.exit_requested = true;
    apply_window_requests(host);
}

bool deliver_open_files(HostState& host)
{
    if (host.pending_open_files.empty())
        return false;
    // Files are always delivered to the main window's tree, whichever window is current.
    const std::optional<ViewNode>& root = host.windows.at(0)->root;
    if (!root)
        return false;
    // Pre-order: the root's own handler comes first.
    const ViewNode* receiver = first_view_where(*root, has_open_file_handler);
    if (receiver == nullptr)
        return false;
    // The handler may rebuild the tree: hold the closure, not the node.
    const Closure<void(const Str&)> handler = receiver->on_open_file;
    // The pending list is emptied before the first call, so a path queued by a handler waits for a
    // later delivery instead of joining this loop.
    const std::vector<Str> paths = std::exchange(host.pending_open_files, {});
    for (const Str& path : paths)
        handler(path);
    host.dirty = true;
    apply_window_requests(host);
    return true;
}

bool deliver_file_drop(HostState&, const Str&)
{
    return false;
}

void apply_window_requests(HostState& host)
{
    UiThreadState& ts = ui_thread_state();
    if (ts.quit_request) {
        ts.quit_request = false;
        host.exit_requested = true;
    }
    // The list is taken out first, so a close request queued while these are handled waits for the
    // next call.
    const std::vector<uint64_t> requests = std::exchange(ts.close_requests, {});
    for (uint64_t id : requests) {
        if (id == 0) {
            host.exit_requested = true;
            continue;
        }
        const uint64_t previous = host.current_window;
        // An id with no state, such as a window a rebuild has already dropped, is skipped.
        if (!switch_window(host, id))
            continue;
        close_current_secondary(host);
        // The earlier window is still in the map, because closing only clears the open flag and
        // drops no state.
        switch_window(host, previous);
    }
}

}  // namespace quorin
