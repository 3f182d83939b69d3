// quorin-runtime/ui/platform/platform_event.h: the window events that a
// platform backend delivers to the host, one record per kind, in the host's own
// terms: positions and sizes in physical pixels where the window system gives
// them so, texts as UTF-8 bytes, keys as the three inputs from which the host
// names them. A backend maps its library's events onto these and drops the
// kinds the host ignores (moves, focus, touch and the like).
//
// Each event has a one-line debug form, which the host prints for
// QUORIN_DEBUG_EVENTS: the kind, the window and the fields, with texts quoted
// and their control characters escaped, so that one event is always one line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quorin {

// A backend's id of one of its windows; 0 is never a window.
using PlatformWindowId = uint64_t;

enum class WindowTheme : uint8_t { light, dark };

// The client area's new size, physical pixels.
struct WindowResized {
    uint32_t width = 0, height = 0;
    bool operator==(const WindowResized&) const = default;
};

// The window's scale changed: the window system's own, or the desktop's text
// size, which is part of it.
struct ScaleChanged {
    double scale = 1.0;  // physical pixels per logical pixel
    bool operator==(const ScaleChanged&) const = default;
};

// The window's close button.
struct CloseRequested {
    bool operator==(const CloseRequested&) const = default;
};

struct FileDropped {
    std::string path;  // bytes as the system gave them
    bool operator==(const FileDropped&) const = default;
};

// Keys that stand for themselves rather than for a character. `none` is a key
// that gives a character; `other` is any named key that the host gives no name
// (modifier keys, F13 and above, media keys).
enum class NamedKey : uint8_t {
    none,
    enter,
    tab,
    space,
    down,
    left,
    right,
    up,
    end,
    home,
    page_down,
    page_up,
    backspace,
    delete_key,
    insert,
    escape,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    other,
    count
};

// A key pressed or released. The host names a key by its named key, else by the
// character it gives without modifiers, else by the one it gives with them.
struct KeyInput {
    NamedKey named = NamedKey::none;
    std::string unmodified;  // the key's character with no modifier held; may be empty
    std::string modified;    // its character with the modifiers held; may be empty
    std::string text;        // what the key types; empty for keys that type nothing
    bool pressed = true;
    bool repeat = false;  // an automatic repetition of a held key
    bool operator==(const KeyInput&) const = default;
};

// The modifier keys now held; the logo key is reported and left to the host.
struct ModifiersChanged {
    bool shift = false, alt = false, ctrl = false, logo = false;
    bool operator==(const ModifiersChanged&) const = default;
};

enum class ImeKind : uint8_t { enabled, preedit, commit, disabled };

// Byte offsets into a text, start <= end.
struct ByteRange {
    uint64_t start = 0, end = 0;
    bool operator==(const ByteRange&) const = default;
};

// The input method: a composition text with its cursor, a committed text, or
// the method turned on or off for the window.
struct ImeInput {
    ImeKind kind = ImeKind::preedit;
    std::string text;                 // preedit and commit
    std::optional<ByteRange> cursor;  // preedit only; absent hides the cursor
    bool operator==(const ImeInput&) const = default;
};

// The pointer's position in the client area, physical pixels.
struct PointerMoved {
    double x = 0.0, y = 0.0;
    bool operator==(const PointerMoved&) const = default;
};

struct PointerLeft {
    bool operator==(const PointerLeft&) const = default;
};

enum class WheelUnit : uint8_t { lines, pixels };

// A wheel or touchpad scroll: positive dy moves the content down (the view
// towards its start), as wheels report it.
struct WheelInput {
    WheelUnit unit = WheelUnit::lines;
    double dx = 0.0, dy = 0.0;
    bool operator==(const WheelInput&) const = default;
};

enum class MouseButton : uint8_t { left, right, middle, other };

struct ButtonInput {
    MouseButton button = MouseButton::left;
    bool pressed = true;
    bool operator==(const ButtonInput&) const = default;
};

// A touchpad pinch: the change of scale since the previous pinch event.
struct PinchInput {
    double delta = 0.0;
    bool operator==(const PinchInput&) const = default;
};

// The system's light or dark setting changed.
struct ThemeChanged {
    WindowTheme theme = WindowTheme::light;
    bool operator==(const ThemeChanged&) const = default;
};

// The window system asks the window to draw itself.
struct RedrawRequested {
    bool operator==(const RedrawRequested&) const = default;
};

using WindowEvent = std::variant<WindowResized, ScaleChanged, CloseRequested, FileDropped, KeyInput,
                                 ModifiersChanged, ImeInput, PointerMoved, PointerLeft, WheelInput,
                                 ButtonInput, PinchInput, ThemeChanged, RedrawRequested>;

// The event's one-line debug form, without a line break, for instance
// `WindowResized { window: 1, width: 2720, height: 1720 }` or
// `KeyInput { window: 1, named: none, unmodified: "a", modified: "A", text: "A",
// pressed: true, repeat: false }`.
std::string debug_line(PlatformWindowId window, const WindowEvent& event);

// The word of a named key in debug lines ("page_down", "f5", "none").
const char* named_key_word(NamedKey key);

// The pieces of debug lines, for other one-line logs: a text in double quotes
// with quotes, backslashes and control characters escaped, and the shortest
// text that reads back as the same number.
std::string debug_text(std::string_view text);
std::string debug_number(double v);

}  // namespace quorin
