// quorin-runtime/ui/platform/platform_event.cpp: the events' debug lines.
#include "quorin-runtime/ui/platform/platform_event.h"

#include <charconv>
#include <iterator>

namespace quorin {
namespace {

constexpr const char* named_key_words[] = {
    "none", "enter", "tab",       "space",   "down",      "left",   "right",  "up",
    "end",  "home",  "page_down", "page_up", "backspace", "delete", "insert", "escape",
    "f1",   "f2",    "f3",        "f4",      "f5",        "f6",     "f7",     "f8",
    "f9",   "f10",   "f11",       "f12",     "other",
};
static_assert(std::size(named_key_words) == size_t(NamedKey::count));

// Builds `Kind { window: 1, name: value, ... }`.
class Line {
  public:
    Line(const char* kind, PlatformWindowId window)
    {
        text_ = kind;
        text_ += " { window: ";
        text_ += std::to_string(window);
    }
    Line& field(const char* name, const std::string& value)
    {
        text_ += ", ";
        text_ += name;
        text_ += ": ";
        text_ += value;
        return *this;
    }
    std::string done() { return text_ + " }"; }

  private:
    std::string text_;
};

std::string flag(bool v)
{
    return v ? "true" : "false";
}

}  // namespace

std::string debug_number(double v)
{
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, result.ptr);
}

// Bytes from 0x80 up pass unchanged: a UTF-8 text stays readable.
std::string debug_text(std::string_view s)
{
    std::string out = "\"";
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                constexpr char hex[] = "0123456789abcdef";
                out += "\\u{";
                if (c >= 0x10)
                    out += hex[c >> 4];
                out += hex[c & 0xf];
                out += "}";
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

namespace {

const char* theme_word(WindowTheme t)
{
    return t == WindowTheme::dark ? "dark" : "light";
}

const char* ime_word(ImeKind k)
{
    switch (k) {
    case ImeKind::enabled:
        return "enabled";
    case ImeKind::preedit:
        return "preedit";
    case ImeKind::commit:
        return "commit";
    case ImeKind::disabled:
        return "disabled";
    }
    return "?";
}

const char* button_word(MouseButton b)
{
    switch (b) {
    case MouseButton::left:
        return "left";
    case MouseButton::right:
        return "right";
    case MouseButton::middle:
        return "middle";
    case MouseButton::other:
        return "other";
    }
    return "?";
}

struct DebugLine {
    PlatformWindowId w;

    std::string operator()(const WindowResized& e) const
    {
        return Line("WindowResized", w)
            .field("width", std::to_string(e.width))
            .field("height", std::to_string(e.height))
            .done();
    }
    std::string operator()(const ScaleChanged& e) const
    {
        return Line("ScaleChanged", w).field("scale", debug_number(e.scale)).done();
    }
    std::string operator()(const CloseRequested&) const { return Line("CloseRequested", w).done(); }
    std::string operator()(const FileDropped& e) const
    {
        return Line("FileDropped", w).field("path", debug_text(e.path)).done();
    }
    std::string operator()(const KeyInput& e) const
    {
        return Line("KeyInput", w)
            .field("named", named_key_word(e.named))
            .field("unmodified", debug_text(e.unmodified))
            .field("modified", debug_text(e.modified))
            .field("text", debug_text(e.text))
            .field("pressed", flag(e.pressed))
            .field("repeat", flag(e.repeat))
            .done();
    }
    std::string operator()(const ModifiersChanged& e) const
    {
        return Line("ModifiersChanged", w)
            .field("shift", flag(e.shift))
            .field("alt", flag(e.alt))
            .field("ctrl", flag(e.ctrl))
            .field("logo", flag(e.logo))
            .done();
    }
    std::string operator()(const ImeInput& e) const
    {
        Line line("ImeInput", w);
        line.field("kind", ime_word(e.kind));
        if (e.kind == ImeKind::preedit || e.kind == ImeKind::commit)
            line.field("text", debug_text(e.text));
        if (e.kind == ImeKind::preedit)
            line.field("cursor", e.cursor ? std::to_string(e.cursor->start) + ".." +
                                                std::to_string(e.cursor->end)
                                          : std::string("none"));
        return line.done();
    }
    std::string operator()(const PointerMoved& e) const
    {
        return Line("PointerMoved", w)
            .field("x", debug_number(e.x))
            .field("y", debug_number(e.y))
            .done();
    }
    std::string operator()(const PointerLeft&) const { return Line("PointerLeft", w).done(); }
    std::string operator()(const WheelInput& e) const
    {
        return Line("WheelInput", w)
            .field("unit", e.unit == WheelUnit::lines ? "lines" : "pixels")
            .field("dx", debug_number(e.dx))
            .field("dy", debug_number(e.dy))
            .done();
    }
    std::string operator()(const ButtonInput& e) const
    {
        return Line("ButtonInput", w)
            .field("button", button_word(e.button))
            .field("pressed", flag(e.pressed))
            .done();
    }
    std::string operator()(const PinchInput& e) const
    {
        return Line("PinchInput", w).field("delta", debug_number(e.delta)).done();
    }
    std::string operator()(const ThemeChanged& e) const
    {
        return Line("ThemeChanged", w).field("theme", theme_word(e.theme)).done();
    }
    std::string operator()(const RedrawRequested&) const
    {
        return Line("RedrawRequested", w).done();
    }
};

}  // namespace

std::string debug_line(PlatformWindowId window, const WindowEvent& event)
{
    return std::visit(DebugLine{window}, event);
}

const char* named_key_word(NamedKey key)
{
    const auto i = size_t(key);
    return i < std::size(named_key_words) ? named_key_words[i] : "?";
}

}  // namespace quorin
