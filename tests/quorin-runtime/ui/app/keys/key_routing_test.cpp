// Keys routed in a window declared through the builtins, with a menu bar, two
// TextFields, a Slider, an onKey handler and an optional popover, laid out on
// the fake shaper: which of the menus, the focused field, the pressed Slider,
// the popover and the onKey handler each key reaches.
#include "quorin-runtime/ui/app/keys/key_routing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorin-runtime/stdlib/clipboard_store.h"
#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/keys/drawn_menus.h"
#include "quorin-runtime/ui/app/keys/key_names.h"
#include "quorin-runtime/ui/app/keys/menu_layout.h"
#include "quorin-runtime/ui/app/window_states.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/edit/text_edit.h"
#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin {
namespace {

// none declares no popover, fields puts two TextFields in it, and text_only puts a Text in it, so
// Tab inside it finds no candidate.
enum class PopoverContent { none, fields, text_only };

// The window: a VStack (with the onKey handler and the menu bar) of the fields
// "First" and "Second" and a Slider, then a Button with a context menu ("Reset")
// and the popover. The menu
// bar's File menu has the application items "Copy Row" on cmd+c and "Revert" on
// cmd+z; the host adds Quit (cmd+q) and the Edit menu.
class Desk {
  public:
    // frame() runs in the body, after every member, including fake_, cache_ and view_ (declared
    // last), has been built.
    explicit Desk(PopoverContent popover) : popover_(popover)
    {
        host.clipboard = ClipboardMode::private_store;
        host.window_size = {400, 300};
        // Starts each case with empty kept text, since the Ctrl+C cases compare it with "" as well
        // as with what was copied.
        keep_clipboard_text(Str(""));
        frame();
    }
    // The bindings and closures capture `this`, so a copy would still read and write the
    // original's fields.
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    HostState host;
    // inner_first starts as "xy", so Tab into it selects two characters and the caret lands at 2.
    Str first, second, inner_first{"xy"}, inner_second;
    // Halfway in [0, 1], so one Slider step of 0.1 goes to 0.6 or 0.4.
    double level = 0.5;
    // Bound to the Popover; it is declared only while this is true, and dismissing the popover
    // sets it back to false.
    bool popover_shown = false;
    std::string delivered;  // what the onKey handler heard, each text in brackets
    std::string ran;        // the application items that ran

    WindowState& window() { return *host.window; }

    // Rebuilds and lays out the window as the frame does.
    void frame()
    {
        // Cleared first so that press can tell whether the key it routed dirtied the host.
        host.dirty = false;
        // Each frame declares the whole view again from view_ and hands the new tree to the host.
        apply_view_tree(host, build_view_tree(view_));
        WindowState& w = window();
        LayoutContext lc{.text = cache_, .scroll_offsets = &w.caches.scroll_offsets};
        measure_view(lc, *w.root, 400.0, 300.0, TextStyle{});
        // The same 400 × 300 as window_size, so hit tests and menu placement agree with the
        // layout.
        place_view(lc, *w.root, {0.0, 0.0, 400.0, 300.0});
        // Last, so the menus are laid out after the tree is placed; without it the bar and context
        // menu rows would be missing or stale.
        layout_menus(host);
    }

    // The id of the view of this kind and label, in tree order ("" takes the
    // first of the kind); the popover's fields come after the window's.
    ViewId id_of(ViewKind kind, std::string_view label = "") const
    {
        // 0 means not found; find stops as soon as it has a non-zero id.
        ViewId found = 0;
        find(*host.window->root, kind, label, found);
        return found;
    }

    void focus(std::string_view field)
    {
        // Only the view is set; anchor and caret keep their defaults.
        window().text_focus = TextFocus{.view = id_of(ViewKind::text_field, field)};
    }

    // Routes a key, then runs the frame when the key left the host dirty.
    void press(std::string_view name, std::string_view typed = "", Modifiers m = {})
    {
        // A frame follows only when the key dirtied the host, so changes that need a new
        // declaration, such as the field text after typing, show up before the next key.
        route_key(host, name, typed, m, false);
        if (host.dirty)
            frame();
    }

  private:
    static void find(const ViewNode& n, ViewKind kind, std::string_view label, ViewId& found)
    {
        // Keeps the first match in tree order: once found is set, every later call returns at
        // once.
        if (found != 0)
            return;
        // A label is compared only for text fields, so any other kind with a non-empty label never
        // matches and id_of returns 0.
        if (n.kind == kind &&
            (label.empty() || (kind == ViewKind::text_field &&
                               std::get<TextFieldPayload>(n.payload).label == label))) {
            found = n.id;
            return;
        }
        for (const ViewNode& child : n.children)
            find(child, kind, label, found);
    }

    void declare()
    {
        // The fields and the Slider are declared in this order, and that order is what Tab and
        // Shift+Tab cycle through.
        open_stack(0, 8.0, 1);
        TextField(Str("First"), [this]() -> Str& { return first; });
        frame_of(200.0);
        TextField(Str("Second"), [this]() -> Str& { return second; });
        frame_of(200.0);
        Slider([this]() -> double& { return level; }, 0.0, 1.0, 0.1);
        frame_of(200.0);
        end();
        // Declared after the stack's end(), the handler and the menu bar belong to the VStack that
        // the key-target cases point at.
        onKey([this](const Str& text) { delivered += "[" + text.std_string() + "]"; });
        MenuList(1);
        Menu(Str("File"));
        MenuItem(Str("Copy Row"), Str("cmd+c"), false, [this] { ran += "copy row;"; });
        MenuItem(Str("Revert"), Str("cmd+z"), false, [this] { ran += "revert;"; });
        end();
        end_menu_list(1);

        Button(Str("Options"), [] {});
        // The list declared after the Button is its context menu; a right press on the Button
        // opens it.
        MenuList(0);
        MenuItem(Str("Reset"), Str(""), false, [this] { ran += "reset;"; });
        end_menu_list(0);
        // The popover's content is declared only while Popover reports it shown, so its fields are
        // absent from the tree until popover_shown is set and a frame runs.
        if (popover_ != PopoverContent::none &&
            Popover([this]() -> bool& { return popover_shown; }, 0)) {
            if (popover_ == PopoverContent::fields) {
                TextField(Str("Inner"), [this]() -> Str& { return inner_first; });
                TextField(Str("Inner 2"), [this]() -> Str& { return inner_second; });
            } else {
                Text(Str("No fields"));
            }
            end_popover();
        }
    }

    // Qualified because the member frame() hides the namespace's frame inside the class.
    static void frame_of(double width) { quorin::frame({.width = width}); }

    PopoverContent popover_;
    FakeShaperScope fake_{{.advance = 8.0, .line_height = 20.0}};
    TextFormatCache cache_;
    // Every build calls declare(), so each frame reads the current fields and popover_shown.
    Closure<void()> view_ = make_closure<void()>([this] { declare(); });
};

// A key event as the platform reports it.
KeyInput key_event(NamedKey named, const char* unmodified = "", const char* modified = "",
                   const char* text = "", bool pressed = true)
{
    KeyInput k;
    k.named = named;
    k.unmodified = unmodified;
    k.modified = modified;
    k.text = text;
    k.pressed = pressed;
    return k;
}

// Control sets both ctrl and control, as keyboard_modifiers does in the KeyNames test.
constexpr Modifiers shift{.shift = 1};
constexpr Modifiers ctrl{.ctrl = 1, .control = 1};
constexpr Modifiers ctrl_shift{.shift = 1, .ctrl = 1, .control = 1};

// "" when nothing is focused, "?" when the focused view is none of the four named fields.
std::string focused_label(Desk& d)
{
    const std::optional<TextFocus>& f = d.window().text_focus;
    if (!f)
        return "";
    for (const char* label : {"First", "Second", "Inner", "Inner 2"}) {
        if (d.id_of(ViewKind::text_field, label) == f->view)
            return label;
    }
    return "?";
}

TEST(RouteKey, WhereEachKeyGoes)
{
    struct Case {
        const char* what;
        PopoverContent popover;
        void (*act)(Desk&);
        void (*check)(Desk&);
    };
    const Case cases[] = {
        {"Ctrl+Z in a focused field undoes the typing, not the item on cmd+z", PopoverContent::none,
         [](Desk& d) {
             d.focus("First");
             d.press("a", "a");
             d.press("b", "b");
             EXPECT_EQ(d.first, "ab");
             d.press("z", "", ctrl);
         },
         [](Desk& d) {
             EXPECT_EQ(d.first, "");
             EXPECT_EQ(d.ran, "");
         }},
        {"Ctrl+C in a focused field copies, though an item uses Ctrl+C", PopoverContent::none,
         [](Desk& d) {
             // Rebuilt so the field holds "hello" before it is focused; Ctrl+A then selects it all
             // for Ctrl+C.
             d.first = Str("hello");
             d.frame();
             d.focus("First");
             d.press("a", "", ctrl);
             d.press("c", "", ctrl);
         },
         [](Desk& d) {
             EXPECT_EQ(kept_clipboard_text(), "hello");
             EXPECT_EQ(d.ran, "");
         }},
        {"Ctrl+C with no focused field runs the item", PopoverContent::none,
         [](Desk& d) { d.press("c", "", ctrl); },
         [](Desk& d) {
             EXPECT_EQ(d.ran, "copy row;");
             EXPECT_EQ(kept_clipboard_text(), "");
         }},
        {"Ctrl+Q quits while a field is focused", PopoverContent::none,
         [](Desk& d) {
             d.focus("First");
             d.press("q", "", ctrl);
         },
         [](Desk& d) { EXPECT_TRUE(d.host.exit_requested); }},
        {"Ctrl+N and Ctrl+Shift+S with no text focus go to the key target", PopoverContent::none,
         [](Desk& d) {
             // The key target is the VStack that carries the onKey handler; keys reach it named
             // with cmd, not ctrl.
             d.window().key_target = d.id_of(ViewKind::vstack);
             d.press("n", "", ctrl);
             d.press("s", "", ctrl_shift);
         },
         [](Desk& d) { EXPECT_EQ(d.delivered, "[cmd+n][cmd+shift+s]"); }},
        {"Ctrl+A with nothing focused reaches the key target as a key", PopoverContent::none,
         [](Desk& d) {
             d.window().key_target = d.id_of(ViewKind::vstack);
             d.press("a", "", ctrl);
         },
         [](Desk& d) { EXPECT_EQ(d.delivered, "[cmd+a]"); }},
        {"a letter with no field focused delivers what it types, Space a blank",
         PopoverContent::none,
         [](Desk& d) {
             // With no field focused, a letter is delivered as the text it types ("A" with Shift),
             // not as its key name.
             d.press("a", "A", shift);
             d.press("space", " ");
         },
         [](Desk& d) { EXPECT_EQ(d.delivered, "[A][ ]"); }},
        {"F5 delivers its name with no field focused", PopoverContent::none,
         [](Desk& d) { d.press("f5"); }, [](Desk& d) { EXPECT_EQ(d.delivered, "[f5]"); }},
        {"F5 in a field does nothing", PopoverContent::none,
         [](Desk& d) {
             d.focus("First");
             d.press("f5");
         },
         [](Desk& d) {
             EXPECT_EQ(d.delivered, "");
             EXPECT_EQ(d.first, "");
             EXPECT_EQ(focused_label(d), "First");
         }},
        {"a typed letter goes into the focused field", PopoverContent::none,
         [](Desk& d) {
             d.focus("Second");
             d.press("q", "q");
         },
         [](Desk& d) {
             EXPECT_EQ(d.second, "q");
             EXPECT_EQ(d.delivered, "");
         }},
        {"Tab selects the next field's whole text, and has the view declared anew",
         PopoverContent::none,
         [](Desk& d) {
             d.second = Str("abc");
             d.frame();
             d.focus("First");
             // route_key is called directly so the dirty flag can be checked before the frame
             // clears it.
             route_key(d.host, "tab", "", {}, false);
             EXPECT_TRUE(d.host.dirty);
             d.frame();
         },
         [](Desk& d) {
             ASSERT_EQ(focused_label(d), "Second");
             // Anchor 0 and caret 3 select all of "abc".
             EXPECT_EQ(d.window().text_focus->anchor, 0u);
             EXPECT_EQ(d.window().text_focus->caret, 3u);
         }},
        {"Shift+Tab from the first candidate goes to the last, the Slider", PopoverContent::none,
         [](Desk& d) {
             d.focus("First");
             // The candidates are First, Second and the Slider; Shift+Tab from First wraps to the
             // Slider, which becomes the pressed control and drops the text focus.
             d.press("tab", "", shift);
         },
         [](Desk& d) {
             EXPECT_EQ(focused_label(d), "");
             EXPECT_EQ(d.window().pressed_control, d.id_of(ViewKind::slider));
             EXPECT_TRUE(d.window().focus_ring);
         }},
        {"Tab with no candidates in the open popover does nothing", PopoverContent::text_only,
         [](Desk& d) {
             // The frame is needed for the popover's content to enter the tree before Tab is
             // pressed.
             d.popover_shown = true;
             d.frame();
             d.focus("First");
             d.press("tab");
         },
         [](Desk& d) {
             EXPECT_EQ(focused_label(d), "First");
             EXPECT_FALSE(d.window().pressed_control);
         }},
        {"Tab in an open popover cycles through its fields only", PopoverContent::fields,
         [](Desk& d) {
             d.popover_shown = true;
             d.frame();
             d.focus("First");
             d.press("tab");
             EXPECT_EQ(focused_label(d), "Inner");
             // The whole of "xy" is selected, so the caret sits at 2.
             EXPECT_EQ(d.window().text_focus->caret, 2u);
             d.press("tab");
             EXPECT_EQ(focused_label(d), "Inner 2");
             // The third Tab wraps back to Inner; the window's fields are skipped while the
             // popover is open.
             d.press("tab");
         },
         [](Desk& d) { EXPECT_EQ(focused_label(d), "Inner"); }},
        {"arrows on the pressed Slider step it and show the focus ring", PopoverContent::none,
         [](Desk& d) {
             d.window().pressed_control = d.id_of(ViewKind::slider);
             // Right and Up each step by +0.1 and Down by −0.1: 0.5 → 0.6 → 0.7 → 0.6.
             // EXPECT_DOUBLE_EQ allows for the rounding of these sums.
             d.press("right");
             d.press("up");
             d.press("down");
         },
         [](Desk& d) {
             EXPECT_DOUBLE_EQ(d.level, 0.6);
             EXPECT_TRUE(d.window().focus_ring);
             EXPECT_EQ(d.delivered, "");
         }},
        {"Escape lets go of the Slider without changing it", PopoverContent::none,
         [](Desk& d) {
             d.window().pressed_control = d.id_of(ViewKind::slider);
             d.press("escape");
             // With the Slider let go and no text focus, Right falls through to the onKey handler.
             d.press("right");
         },
         [](Desk& d) {
             EXPECT_EQ(d.level, 0.5);
             EXPECT_FALSE(d.window().pressed_control);
             EXPECT_EQ(d.delivered, "[right]");  // Escape was used up
         }},
        {"Escape with no text focus closes the popover", PopoverContent::fields,
         [](Desk& d) {
             d.popover_shown = true;
             d.frame();
             d.press("escape");
         },
         [](Desk& d) {
             EXPECT_FALSE(d.popover_shown);
             EXPECT_EQ(d.delivered, "");
         }},
        {"Escape in a field only ends the editing", PopoverContent::fields,
         [](Desk& d) {
             d.popover_shown = true;
             d.frame();
             d.focus("Inner");
             d.press("escape");
         },
         [](Desk& d) {
             EXPECT_TRUE(d.popover_shown);
             EXPECT_EQ(focused_label(d), "");
         }},
        {"an open menu takes every key", PopoverContent::none,
         [](Desk& d) {
             // The menu takes Ctrl+Q and the letter without quitting or delivering them; Down
             // highlights row 0.
             open_bar_menu(d.host, 0);
             d.press("q", "", ctrl);
             d.press("x", "x");
             d.press("down");
         },
         [](Desk& d) {
             EXPECT_FALSE(d.host.exit_requested);
             EXPECT_EQ(d.delivered, "");
             ASSERT_TRUE(d.window().menus.open);
             EXPECT_EQ(d.window().menus.open->path.at(0).highlighted, 0u);
         }},
        {"with a row highlighted, a typed blank runs it and other text is dropped",
         PopoverContent::none,
         [](Desk& d) {
             open_bar_menu(d.host, 0);
             d.press("down");
             // insert_text is used because typed text arrives apart from its key.
             insert_text(d.host, Str("x"));
             EXPECT_TRUE(d.window().menus.open);
             EXPECT_EQ(d.ran, "");
             insert_text(d.host, Str(" "));
         },
         [](Desk& d) {
             EXPECT_FALSE(d.window().menus.open);
             EXPECT_EQ(d.ran, "copy row;");
             EXPECT_EQ(d.delivered, "");
         }},
        {"typed text with no field focused goes to the onKey handler", PopoverContent::none,
         [](Desk& d) { insert_text(d.host, Str("\xC3\xA9")); },
         [](Desk& d) { EXPECT_EQ(d.delivered, "[\xC3\xA9]"); }},
        {"a lone Shift press is not routed", PopoverContent::none,
         [](Desk& d) {
             d.window().key_target = d.id_of(ViewKind::vstack);
             // A modifier key on its own has no name and is not routed, and a release is not
             // routed; Shift+Q is routed and delivers its typed "Q".
             EXPECT_FALSE(route_key_input(d.host, key_event(NamedKey::other), shift));
             EXPECT_TRUE(route_key_input(d.host, key_event(NamedKey::none, "q", "Q", "Q"), shift));
             EXPECT_FALSE(
                 route_key_input(d.host, key_event(NamedKey::none, "q", "", "q", false), {}));
         },
         [](Desk& d) { EXPECT_EQ(d.delivered, "[Q]"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Desk per case, so fields, focus and the clipboard start over.
        Desk d(c.popover);
        c.act(d);
        c.check(d);
    }
}

TEST(KeyNames, FromThePlatformsKeyEvents)
{
    struct Case {
        const char* what;
        KeyInput key;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"a named key", key_event(NamedKey::page_down), "pagedown"},
        {"F12", key_event(NamedKey::f12), "f12"},
        {"Space is named, though it types a blank", key_event(NamedKey::space, "", "", " "),
         "space"},
        {"a modifier key has no name", key_event(NamedKey::other), std::nullopt},
        {"Shift+A is named by the unmodified character", key_event(NamedKey::none, "a", "A"), "a"},
        {"a capital from the layout is made small", key_event(NamedKey::none, "\xC3\x89"),
         "\xC3\xA9"},
        {"Shift+1 on a US layout", key_event(NamedKey::none, "1", "!"), "1"},
        {"only a modified character", key_event(NamedKey::none, "", "Q"), "q"},
        {"no character at all", key_event(NamedKey::none), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(key_name(c.key), c.name);
    }
    // Control sets ctrl and control; the logo key counts for nothing.
    EXPECT_EQ(modifiers_word(keyboard_modifiers({.shift = true, .ctrl = true, .logo = true})),
              0x01010001u);
    EXPECT_EQ(modifiers_word(keyboard_modifiers({.alt = true})), 0x100u);
}

MenuEntry standard(const char* label, const char* shortcut, StandardRole role)
{
    return standard_menu_item({}, Str(label), shortcut, role);
}

TEST(MenuCommands, StandardRolesAndItemsChosenFromAMenu)
{
    struct Case {
        const char* what;
        void (*act)(Desk&);
        void (*check)(Desk&);
    };
    const Case cases[] = {
        {"Select All acts on the focused field",
         [](Desk& d) {
             d.first = Str("abc");
             d.frame();
             d.focus("First");
             // Anchor 0 and caret 3 select all of "abc".
             activate_menu_item(d.host, standard("Select All", "cmd+a", StandardRole::select_all));
         },
         [](Desk& d) {
             EXPECT_EQ(d.window().text_focus->anchor, 0u);
             EXPECT_EQ(d.window().text_focus->caret, 3u);
         }},
        {"an application item on an edit key copies from the focused field",
         [](Desk& d) {
             d.first = Str("abc");
             d.frame();
             d.focus("First");
             d.press("a", "", ctrl);
             MenuEntry copy_row;
             copy_row.label = Str("Copy Row");
             copy_row.shortcut = parse_shortcut("cmd+c");
             copy_row.action = make_closure<void()>([&d] { d.ran += "copy row;"; });
             // The focused field takes the item's cmd+c and copies its selection, so the item's
             // own action never runs.
             activate_menu_item(d.host, copy_row);
         },
         [](Desk& d) {
             EXPECT_EQ(kept_clipboard_text(), "abc");
             EXPECT_EQ(d.ran, "");
         }},
        {"Minimize and Zoom are left for the OS window",
         [](Desk& d) {
             activate_menu_item(d.host, standard("Minimize", "cmd+m", StandardRole::minimize));
             activate_menu_item(d.host, standard("Zoom", "", StandardRole::zoom));
         },
         [](Desk& d) {
             // One entry for each command, in the order they were chosen.
             EXPECT_EQ(d.host.window_commands, (std::vector<uint8_t>{11, 12}));
         }},
        {"Close Window on the main window ends the run",
         [](Desk& d) {
             activate_menu_item(d.host,
                                standard("Close Window", "cmd+w", StandardRole::close_window));
         },
         [](Desk& d) { EXPECT_TRUE(d.host.exit_requested); }},
        {"the Edit menu's Undo, chosen with the pointer, undoes the last edit",
         [](Desk& d) {
             d.focus("Second");
             d.press("k", "k");
             d.press("enter");
             // Bar menu 1 is the Edit menu the host adds after File; its first row is Undo.
             open_bar_menu(d.host, 1);
             const Rect r = d.window().menus.panels.at(0).rows.at(0).rect;  // Undo
             menu_pointer_down(d.host, r.x + 10, r.y + 10, false);
         },
         [](Desk& d) {
             EXPECT_EQ(d.second, "");
             EXPECT_FALSE(d.window().menus.open);
         }},
        {"a right press on a view opens its context menu, and a row runs",
         [](Desk& d) {
             const Rect b = find_window_view(d.window(), d.id_of(ViewKind::button))->bounds;
             // menu_pointer_down returns true when the menus take the press.
             EXPECT_TRUE(menu_pointer_down(d.host, b.x + 2, b.y + 2, true));
             ASSERT_TRUE(d.window().menus.open);
             EXPECT_EQ(d.window().menus.open->kind, OpenMenuKind::context_menu);
             const Rect r = d.window().menus.panels.at(0).rows.at(0).rect;
             menu_pointer_down(d.host, r.x + 10, r.y + 10, false);
         },
         [](Desk& d) { EXPECT_EQ(d.ran, "reset;"); }},
        {"a press outside the open popover dismisses it and ends the editing",
         [](Desk& d) {
             d.popover_shown = true;
             d.frame();
             // The popover is taken to be the root's last child and is given hand-set bounds, so
             // (150, 150) is inside it and (350, 250) is outside.
             d.window().root->children.back().bounds = Rect{100, 100, 100, 100};
             d.focus("Inner");
             // A press inside the popover is not taken; the one outside it is taken, dismisses the
             // popover and clears the text focus.
             EXPECT_FALSE(menu_pointer_down(d.host, 150, 150, false));
             EXPECT_TRUE(menu_pointer_down(d.host, 350, 250, false));
         },
         [](Desk& d) {
             EXPECT_FALSE(d.popover_shown);
             EXPECT_FALSE(d.window().text_focus);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case declares the fields popover, but it stays closed unless the case sets
        // popover_shown and runs a frame.
        Desk d(PopoverContent::fields);
        c.act(d);
        c.check(d);
    }
}

}  // namespace
}  // namespace quorin
