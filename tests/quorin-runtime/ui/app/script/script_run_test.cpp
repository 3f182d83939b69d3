// The interpreter's searches over a declared window: views and menu rows by
// label, in their order, and menu items chosen by their titles.
#include "quorin-runtime/ui/app/script/script_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/keys/drawn_menus.h"
#include "quorin-runtime/ui/app/view_queries.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "tests/quorin-runtime/ui/app/host_test_support.h"

namespace quorin {
namespace {

// A button "Run" under a popover holding a text "Run", and a menu bar "File"
// (Open…, a submenu Recent with a.clivo) and "Edit" (Find).
struct MenuStage {
    FakeShaperScope fake{{.advance = 8.0, .line_height = 20.0}};
    HostState host;
    bool shown = true;
    std::vector<std::string> chosen;

    MenuStage()
    {
        host.window_size = {400.0, 300.0};
        host.view_function = make_closure<void()>([this] {
            open_stack(0, 0.0, 0);
            Button(Str("Run"), [] {});
            if (Popover([this]() -> bool& { return shown; }, 3)) {
                open_stack(0, 0.0, 0);
                Text(Str("Run"));
                end();
                end_popover();
            }
            end();
            MenuList(1);
            Menu(Str("File"));
            MenuItem(Str("Open…"), Str("cmd+o"), false, [this] { chosen.push_back("open"); });
            Menu(Str("Recent"));
            MenuItem(Str("a.clivo"), Str(""), false, [this] { chosen.push_back("a.clivo"); });
            end();
            end();
            Menu(Str("Edit"));
            MenuItem(Str("Find"), Str("cmd+f"), false, [this] { chosen.push_back("find"); });
            end();
            end_menu_list(1);
        });
        run_frame(host);
    }
};

Point centre(const Rect& r)
{
    return {r.x + r.width * 0.5, r.y + r.height * 0.5};
}

TEST(FindViewByLabel, MenuRowsThenBarTitlesThenPopoversThenTheTree)
{
    testing_support::on_fresh_thread([] {
        MenuStage m;
        const WindowState& w = *m.host.window;
        ASSERT_TRUE(w.root && w.menus.bar);

        // The popover's text, not the button beneath it.
        const std::vector<const ViewNode*> popovers = popover_layers(*w.root);
        ASSERT_EQ(popovers.size(), 1u);
        const auto run = find_view_by_label(m.host, "Run");
        ASSERT_TRUE(run);
        EXPECT_EQ(run->y, label_centre(*popovers[0], "Run")->y);
        m.shown = false;
        m.host.dirty = true;
        run_frame(m.host);
        EXPECT_EQ(find_view_by_label(m.host, "Run")->y, label_centre(*w.root, "Run")->y);

        const Point file = centre(w.menus.bar->titles.at(0).rect);
        EXPECT_EQ(find_view_by_label(m.host, "File")->x, file.x);
        EXPECT_FALSE(find_view_by_label(m.host, "Open…"));  // no menu open

        open_bar_menu(m.host, 0);
        ASSERT_EQ(w.menus.panels.size(), 1u);
        const auto open = find_view_by_label(m.host, "Open…");
        ASSERT_TRUE(open);
        EXPECT_EQ(open->y, centre(w.menus.panels[0].rows.at(0).rect).y);
        EXPECT_EQ(find_view_by_label(m.host, "File")->x, file.x);
        EXPECT_FALSE(find_view_by_label(m.host, "Find"));  // in a menu that isn't open
        EXPECT_FALSE(find_view_by_label(m.host, "Nope"));
    });
}

TEST(RunMenuPath, ChoosesByTitlesOrSaysWhy)
{
    testing_support::on_fresh_thread([] {
        MenuStage m;
        using V = std::vector<std::string_view>;
        struct Case {
            const char* what;
            V titles;
            std::optional<std::string> error;
        };
        const Case cases[] = {
            {"no titles", {}, "name a menu, then an item in it"},
            {"no such item", {"File", "Nope"}, "no menu item File > Nope"},
            {"no such menu", {"Nope"}, "no menu item Nope"},
            {"an item has no items", {"File", "Open…", "x"}, "Open… has no items"},
            {"a menu is chosen as a whole", {"File"}, std::nullopt},
            {"an item", {"File", "Open…"}, std::nullopt},
            {"in a submenu", {"File", "Recent", "a.clivo"}, std::nullopt},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(run_menu_path(m.host, c.titles), c.error);
        }
        EXPECT_EQ(m.chosen, (std::vector<std::string>{"open", "a.clivo"}));
        EXPECT_TRUE(m.host.dirty);

        // A disabled item is left alone without an error.
        m.host.dirty = false;
        m.host.menu_model.at(1).entries.back().enabled = false;
        EXPECT_EQ(run_menu_path(m.host, V{"Edit", "Find"}), std::nullopt);
        EXPECT_EQ(m.chosen.size(), 2u);
    });
}

// A field with the text focus under a menu "Edit" of two application items on
// the edit keys: "Revert" on cmd+z and "Redo Change" on cmd+shift+z.
struct FieldStage {
    FakeShaperScope fake{{.advance = 8.0, .line_height = 20.0}};
    HostState host;
    Str text{"ab"};
    std::vector<std::string> chosen;

    FieldStage()
    {
        host.window_size = {400.0, 300.0};
        host.view_function = make_closure<void()>([this] {
            TextField(Str("Name"), [this]() -> Str& { return text; });
            MenuList(1);
            Menu(Str("Edit"));
            MenuItem(Str("Revert"), Str("cmd+z"), false, [this] { chosen.push_back("revert"); });
            MenuItem(Str("Redo Change"), Str("cmd+shift+z"), false,
                     [this] { chosen.push_back("redo"); });
            end();
            end_menu_list(1);
        });
        run_frame(host);
        const ViewNode& field = host.window->root->children.at(0);
        EXPECT_EQ(field.kind, ViewKind::text_field);
        host.window->text_focus = TextFocus{.view = field.id};
    }

    // The item whose shortcut is cmd+shift+z, as the menu model holds it.
    MenuEntry redo() const { return host.menu_model.at(0).entries.at(1); }
};

// The script's `menu` leaves only the unshifted edit shortcuts to a focused
// field: a chosen row of the drawn menus hands the shifted one over as well.
TEST(RunMenuPath, ShiftedEditShortcutsRunTheItem)
{
    testing_support::on_fresh_thread([] {
        using V = std::vector<std::string_view>;
        FieldStage m;
        EXPECT_EQ(run_menu_path(m.host, V{"Edit", "Revert"}), std::nullopt);
        EXPECT_TRUE(m.chosen.empty()) << "cmd+z went to the field";
        EXPECT_EQ(run_menu_path(m.host, V{"Edit", "Redo Change"}), std::nullopt);
        EXPECT_EQ(m.chosen, (std::vector<std::string>{"redo"}));
        EXPECT_TRUE(m.host.window->text_focus);

        activate_menu_item(m.host, m.redo());
        EXPECT_EQ(m.chosen.size(), 1u) << "a drawn menu's row gives cmd+shift+z to the field";
    });
}

}  // namespace
}  // namespace quorin
