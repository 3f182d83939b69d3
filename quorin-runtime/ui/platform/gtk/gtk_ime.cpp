// quorin-runtime/ui/platform/gtk/gtk_ime.cpp: one GtkIMMulticontext per window.
// The host's "input method allowed" is the context's focus (while the window
// has the keyboard focus too), and its input-method area the context's cursor
// location. Keys pass through the context's filter as ime_filter.h describes:
// a commit made inside the filter is that key's text, one made outside it is a
// commit of its own, and a key taken with no commit goes no further.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quorin-runtime/ui/platform/gtk/gtk_backend.h"
#include "quorin-runtime/ui/platform/window_scale.h"

namespace quorin {
namespace {

// Delivers now, or after the filter when one is running: the host must not
// act on the window while GTK is inside the context's own call.
void report(GtkWin& w, const WindowEvent& event)
{
    if (w.key_filter.in_filter) {
        w.filter_events.push_back(event);
        return;
    }
    gtk_deliver_window_event(gtk_backend(), w.id, event);
}

void on_commit(GtkIMContext*, const gchar* text, gpointer data)
{
    GtkWin& w = *static_cast<GtkWin*>(data);
    if (!text || take_key_commit(w.key_filter, text))
        return;
    report(w, ImeInput{ImeKind::commit, text, std::nullopt});
}

void on_preedit_changed(GtkIMContext* im, gpointer data)
{
    GtkWin& w = *static_cast<GtkWin*>(data);
    gchar* text = nullptr;
    gint cursor = 0;
    gtk_im_context_get_preedit_string(im, &text, nullptr, &cursor);
    std::string preedit = text ? text : "";
    g_free(text);
    // GTK counts the cursor in characters; the host in bytes.
    const uint64_t at = byte_offset_of_char(preedit, cursor);
    report(w, ImeInput{ImeKind::preedit, std::move(preedit), ByteRange{at, at}});
}

void on_area_realize(GtkWidget* area, gpointer data)
{
    GtkWin& w = *static_cast<GtkWin*>(data);
    gtk_im_context_set_client_window(w.im, gtk_widget_get_window(area));
}

void on_area_unrealize(GtkWidget*, gpointer data)
{
    gtk_im_context_set_client_window(static_cast<GtkWin*>(data)->im, nullptr);
}

gboolean on_focus_in(GtkWidget*, GdkEventFocus*, gpointer data)
{
    gtk_ime_window_focus(*static_cast<GtkWin*>(data), true);
    return FALSE;
}

gboolean on_focus_out(GtkWidget*, GdkEventFocus*, gpointer data)
{
    gtk_ime_window_focus(*static_cast<GtkWin*>(data), false);
    return FALSE;
}

void update_focus(GtkWin& w, bool was_focused)
{
    const bool focused = w.ime_allowed && w.has_focus;
    if (focused == was_focused)
        return;
    if (focused) {
        gtk_im_context_focus_in(w.im);
    } else {
        // A composition or a dead key left half-way must not carry over to the
        // next field.
        gtk_im_context_focus_out(w.im);
        gtk_im_context_reset(w.im);
    }
}

GtkWin* window_of(void* self, PlatformWindowId id)
{
    return gtk_find_window(*static_cast<GtkBackend*>(self), id);
}

}  // namespace

void gtk_create_ime(GtkWin& w)
{
    w.im = gtk_im_multicontext_new();
    g_signal_connect(w.im, "commit", G_CALLBACK(on_commit), &w);
    g_signal_connect(w.im, "preedit-changed", G_CALLBACK(on_preedit_changed), &w);
    g_signal_connect(w.area, "realize", G_CALLBACK(on_area_realize), &w);
    g_signal_connect(w.area, "unrealize", G_CALLBACK(on_area_unrealize), &w);
    g_signal_connect(w.window, "focus-in-event", G_CALLBACK(on_focus_in), &w);
    g_signal_connect(w.window, "focus-out-event", G_CALLBACK(on_focus_out), &w);
}

void gtk_destroy_ime(GtkWin& w)
{
    if (!w.im)
        return;
    g_signal_handlers_disconnect_by_data(w.im, &w);
    gtk_im_context_set_client_window(w.im, nullptr);
    g_object_unref(w.im);
    w.im = nullptr;
}

void gtk_ime_window_focus(GtkWin& w, bool focused)
{
    const bool was = w.ime_allowed && w.has_focus;
    w.has_focus = focused;
    update_focus(w, was);
}

bool gtk_ime_filter_key(GtkWin& w, GdkEventKey* event, KeyInput& key)
{
    if (!w.ime_allowed || !w.has_focus || w.key_filter.in_filter)
        return true;
    begin_key_filter(w.key_filter);
    const bool filtered = gtk_im_context_filter_keypress(w.im, event);
    KeyFilterOutcome outcome = end_key_filter(w.key_filter, filtered, key.pressed);
    std::vector<WindowEvent> reported = std::move(w.filter_events);
    w.filter_events.clear();
    GtkBackend& b = gtk_backend();
    const PlatformWindowId id = w.id;
    for (const WindowEvent& e : reported)
        gtk_deliver_window_event(b, id, e);
    if (outcome.commit)
        gtk_deliver_window_event(b, id, ImeInput{ImeKind::commit, *outcome.commit, std::nullopt});
    if (outcome.text)
        key.text = std::move(*outcome.text);
    return outcome.deliver_key;
}

void gtk_set_ime_allowed(void* self, PlatformWindowId window, bool allowed)
{
    GtkWin* w = window_of(self, window);
    if (!w || w->ime_allowed == allowed)
        return;
    const bool was = w->ime_allowed && w->has_focus;
    w->ime_allowed = allowed;
    update_focus(*w, was);
}

void gtk_set_ime_cursor_area(void* self, PlatformWindowId window, Rect area)
{
    GtkWin* w = window_of(self, window);
    if (!w)
        return;
    // The host's logical pixels are `text_scale` of GTK's units; the area is
    // the whole units of the drawing area that cover it.
    const std::optional<UnitRect> units = covering_units(area, gtk_backend().text_scale);
    if (!units)
        return;
    GdkRectangle r{units->x, units->y, units->width, units->height};
    gtk_im_context_set_cursor_location(w->im, &r);
}

}  // namespace quorin
