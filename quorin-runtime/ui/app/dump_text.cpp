// quorin-runtime/ui/app/dump_text.cpp: quoted texts and menu entry lines.
#include "quorin-runtime/ui/app/dump_text.h"

#include <unicode/uchar.h>

#include <cstdio>

#include "quorin-runtime/lib/utf8.h"

namespace quorin {
namespace {

bool is_printable(char32_t c)
{
    switch (u_charType(UChar32(c))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
        return false;
    default:
        return true;
    }
}

}  // namespace

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    size_t i = 0;
    while (i < text.size()) {
        size_t bad = 0;
        const size_t n = utf8_sequence(text, i, bad);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            i += bad > 0 ? bad : 1;
            continue;
        }
        const char32_t c = utf8_decode(text, i, n);
        switch (c) {
        case U'"':
            out += "\\\"";
            break;
        case U'\\':
            out += "\\\\";
            break;
        case U'\t':
            out += "\\t";
            break;
        case U'\r':
            out += "\\r";
            break;
        case U'\n':
            out += "\\n";
            break;
        case U'\0':
            out += "\\0";
            break;
        default:
            if (is_printable(c)) {
                out.append(text.substr(i, n));
            } else {
                char hex[16];
                std::snprintf(hex, sizeof hex, "\\u{%x}", unsigned(c));
                out += hex;
            }
        }
        i += n;
    }
    out += '"';
    return out;
}

std::string menu_entry_line(const MenuEntry& entry)
{
    switch (entry.kind) {
    case MenuEntryKind::divider:
        return "MenuDivider";
    case MenuEntryKind::submenu:
        return "Menu " + quoted(entry.title.view()) + (entry.enabled ? "" : " disabled");
    case MenuEntryKind::item:
        break;
    }
    std::string line = "MenuItem " + quoted(entry.label.view());
    if (entry.shortcut) {
        const Shortcut& s = *entry.shortcut;
        line += ' ';
        if (s.cmd)
            line += "cmd+";
        if (s.shift)
            line += "shift+";
        if (s.alt)
            line += "alt+";
        line += s.key.view();
    }
    if (entry.marked)
        line += " checked";
    if (!entry.enabled)
        line += " disabled";
    return line;
}

}  // namespace quorin
