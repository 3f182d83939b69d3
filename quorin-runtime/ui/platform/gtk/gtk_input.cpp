// quorin-runtime/ui/platform/gtk/gtk_input.cpp: GTK's input events in the
// host's terms. Positions are GTK's units times GTK's whole-number scale, that
// is physical pixels, which the host turns into its logical ones with the
// window's whole scale (the desktop's text scale included).
// Buttons 1, 2 and 3 are left, middle and right; GTK's extra double- and
// triple-press events are dropped, since the host counts clicks itself. The
// wheel comes in lines, smooth or not. Keys carry the named key from the
// keyval, the character without modifiers from the keymap, and the one with
// them from the keyval, and the typed text from the input method while the
// host allows one (gtk_ime.cpp); repetitions are found from the keys held
// down, since GTK doesn't flag them.
#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

#include <cmath>
#include <string>

#include "quorin-runtime/ui/platform/gtk/gtk_backend.h"

namespace quorin {
namespace {

void deliver(const GtkWin& w, const WindowEvent& event)
{
    gtk_deliver_window_event(gtk_backend(), w.id, event);
}

// Tells the host of the modifiers when they differ from what it was told last.
void send_modifiers(const GtkWin& w, const ModifiersChanged& m)
{
    GtkBackend& b = gtk_backend();
    if (m == b.modifiers)
        return;
    b.modifiers = m;
    deliver(w, m);
}

ModifiersChanged modifiers_of(guint state)
{
    return ModifiersChanged{(state & GDK_SHIFT_MASK) != 0, (state & GDK_MOD1_MASK) != 0,
                            (state & GDK_CONTROL_MASK) != 0,
                            (state & (GDK_SUPER_MASK | GDK_MOD4_MASK)) != 0};
}

// The pointer's position in physical pixels, sent when it differs from the
// last one the host was told, so that a press lands where the event says.
void send_position(GtkWin& w, double x, double y)
{
    const std::pair<double, double> at{x * w.system_scale, y * w.system_scale};
    if (w.pointer == at)
        return;
    w.pointer = at;
    deliver(w, PointerMoved{at.first, at.second});
}

gboolean on_motion(GtkWidget*, GdkEventMotion* e, gpointer data)
{
    send_position(*static_cast<GtkWin*>(data), e->x, e->y);
    return TRUE;
}

gboolean on_leave(GtkWidget*, GdkEventCrossing* e, gpointer data)
{
    GtkWin& w = *static_cast<GtkWin*>(data);
    if (e->detail == GDK_NOTIFY_INFERIOR)
        return FALSE;
    w.pointer.reset();
    deliver(w, PointerLeft{});
    return FALSE;
}

gboolean on_button(GtkWidget* widget, GdkEventButton* e, gpointer data)
{
    GtkWin& w = *static_cast<GtkWin*>(data);
    if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE)
        return TRUE;  // GDK_2BUTTON_PRESS, GDK_3BUTTON_PRESS
    const bool pressed = e->type == GDK_BUTTON_PRESS;
    if (pressed && !gtk_widget_has_focus(widget))
        gtk_widget_grab_focus(widget);
    const MouseButton button = e->button == 1   ? MouseButton::left
                               : e->button == 2 ? MouseButton::middle
                               : e->button == 3 ? MouseButton::right
                                                : MouseButton::other;
    send_modifiers(w, modifiers_of(e->state));
    send_position(w, e->x, e->y);
    if (gtk_find_window(gtk_backend(), w.id))
        deliver(w, ButtonInput{button, pressed});
    return TRUE;
}

gboolean on_scroll(GtkWidget*, GdkEventScroll* e, gpointer data)
{
    GtkWin& w = *static_cast<GtkWin*>(data);
    double dx = 0.0, dy = 0.0;
    switch (e->direction) {
    case GDK_SCROLL_UP:
        dy = 1.0;
        break;
    case GDK_SCROLL_DOWN:
        dy = -1.0;
        break;
    case GDK_SCROLL_LEFT:
        dx = 1.0;
        break;
    case GDK_SCROLL_RIGHT:
        dx = -1.0;
        break;
    case GDK_SCROLL_SMOOTH:
        // GTK's deltas grow downwards and rightwards, a wheel's notch is one.
        dx = -e->delta_x;
        dy = -e->delta_y;
        break;
    }
    if ((dx == 0.0 && dy == 0.0) || !std::isfinite(dx) || !std::isfinite(dy))
        return TRUE;
    send_position(w, e->x, e->y);
    if (gtk_find_window(gtk_backend(), w.id))
        deliver(w, WheelInput{WheelUnit::lines, dx, dy});
    return TRUE;
}

// Touchpad pinches, where the server offers them: the change of scale since
// the gesture's previous event.
gboolean on_event(GtkWidget*, GdkEvent* e, gpointer data)
{
    GtkWin& w = *static_cast<GtkWin*>(data);
    if (e->type != GDK_TOUCHPAD_PINCH)
        return FALSE;
    const GdkEventTouchpadPinch& p = e->touchpad_pinch;
    switch (p.phase) {
    case GDK_TOUCHPAD_GESTURE_PHASE_BEGIN:
        w.pinch_scale = 1.0;
        break;
    case GDK_TOUCHPAD_GESTURE_PHASE_UPDATE:
        if (p.scale > 0.0 && w.pinch_scale > 0.0 && std::isfinite(p.scale)) {
            const double delta = p.scale / w.pinch_scale - 1.0;
            w.pinch_scale = p.scale;
            if (delta != 0.0)
                deliver(w, PinchInput{delta});
        }
        break;
    case GDK_TOUCHPAD_GESTURE_PHASE_END:
    case GDK_TOUCHPAD_GESTURE_PHASE_CANCEL:
        w.pinch_scale = 1.0;
        break;
    }
    return TRUE;
}

NamedKey named_key(guint keyval)
{
    switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        return NamedKey::enter;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab:
        return NamedKey::tab;
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
        return NamedKey::space;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        return NamedKey::down;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        return NamedKey::left;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        return NamedKey::right;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        return NamedKey::up;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
        return NamedKey::end;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
        return NamedKey::home;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        return NamedKey::page_down;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        return NamedKey::page_up;
    case GDK_KEY_BackSpace:
        return NamedKey::backspace;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
        return NamedKey::delete_key;
    case GDK_KEY_Insert:
    case GDK_KEY_KP_Insert:
        return NamedKey::insert;
    case GDK_KEY_Escape:
        return NamedKey::escape;
    default:
        break;
    }
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12)
        return NamedKey(size_t(NamedKey::f1) + (keyval - GDK_KEY_F1));
    // Modifier keys, F13 and above, media keys: keys with no character.
    return gdk_keyval_to_unicode(keyval) == 0 ? NamedKey::other : NamedKey::none;
}

// The keyval's character as UTF-8; empty for none or a control character.
std::string character(guint keyval)
{
    const gunichar c = gdk_keyval_to_unicode(keyval);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return {};
    char buffer[8] = {};
    const int n = g_unichar_to_utf8(c, buffer);
    return std::string(buffer, size_t(n));
}

// A key event's state is from before the key: a modifier key adds or removes
// itself.
ModifiersChanged modifiers_after(const GdkEventKey& e, bool pressed)
{
    ModifiersChanged m = modifiers_of(e.state);
    switch (e.keyval) {
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
        m.shift = pressed;
        break;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
        m.ctrl = pressed;
        break;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R:
        m.alt = pressed;
        break;
    case GDK_KEY_Super_L:
    case GDK_KEY_Super_R:
        m.logo = pressed;
        break;
    default:
        break;
    }
    return m;
}

gboolean on_key(GtkWidget* widget, GdkEventKey* e, gpointer data)
{
    GtkWin& w = *static_cast<GtkWin*>(data);
    GtkBackend& b = gtk_backend();
    const bool pressed = e->type == GDK_KEY_PRESS;
    const ModifiersChanged m = modifiers_after(*e, pressed);
    send_modifiers(w, m);
    if (!gtk_find_window(b, w.id))
        return TRUE;

    KeyInput key;
    key.pressed = pressed;
    key.named = named_key(e->keyval);
    guint plain = 0;
    if (gdk_keymap_translate_keyboard_state(
            gdk_keymap_get_for_display(gtk_widget_get_display(widget)), e->hardware_keycode,
            GdkModifierType(0), e->group, &plain, nullptr, nullptr, nullptr))
        key.unmodified = character(plain);
    key.modified = character(e->keyval);
    if (pressed && !m.ctrl && !m.alt)
        key.text = key.modified;
    if (pressed)
        key.repeat = !b.held_keys.insert(e->hardware_keycode).second;
    else
        b.held_keys.erase(e->hardware_keycode);
    const PlatformWindowId id = w.id;
    if (!gtk_ime_filter_key(w, e, key) || !gtk_find_window(b, id))
        return TRUE;
    deliver(w, key);
    return TRUE;
}

// Releases elsewhere never reach us: keys held and modifiers start afresh.
gboolean on_focus_out(GtkWidget*, GdkEventFocus*, gpointer data)
{
    gtk_backend().held_keys.clear();
    send_modifiers(*static_cast<GtkWin*>(data), ModifiersChanged{});
    return FALSE;
}

}  // namespace

void gtk_connect_input(GtkWin& w)
{
    gtk_widget_add_events(w.area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                      GDK_BUTTON_RELEASE_MASK | GDK_SCROLL_MASK |
                                      GDK_SMOOTH_SCROLL_MASK | GDK_LEAVE_NOTIFY_MASK |
                                      GDK_TOUCHPAD_GESTURE_MASK | GDK_KEY_PRESS_MASK |
                                      GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
    g_signal_connect(w.area, "motion-notify-event", G_CALLBACK(on_motion), &w);
    g_signal_connect(w.area, "leave-notify-event", G_CALLBACK(on_leave), &w);
    g_signal_connect(w.area, "button-press-event", G_CALLBACK(on_button), &w);
    g_signal_connect(w.area, "button-release-event", G_CALLBACK(on_button), &w);
    g_signal_connect(w.area, "scroll-event", G_CALLBACK(on_scroll), &w);
    g_signal_connect(w.area, "event", G_CALLBACK(on_event), &w);
    // Keys reach the window first; answering them there keeps GTK's own
    // bindings (mnemonics, F10, focus moves) out.
    g_signal_connect(w.window, "key-press-event", G_CALLBACK(on_key), &w);
    g_signal_connect(w.window, "key-release-event", G_CALLBACK(on_key), &w);
    g_signal_connect(w.window, "focus-out-event", G_CALLBACK(on_focus_out), &w);
}

}  // namespace quorin
