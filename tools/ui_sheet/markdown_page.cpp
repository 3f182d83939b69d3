// tools/ui_sheet/markdown_page.cpp: `ui-sheet markdown`, one sample of every
// markdown block kind laid out by draw_markdown and painted, in the light theme
// on the left and the dark one on the right: headings with their underlines,
// inline styles and links, nested and numbered lists, a quote of two
// paragraphs, highlighted and plain code, a picture (written by the page), a
// missing picture's placeholder, a table squeezed to fit, and a rule.
//
// Each layout is painted by the widget painter, as a Markdown view of the
// column's width placed under the panel's heading.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/window_state.h"
#include "quorin-runtime/ui/controls/painter.h"
#include "quorin-runtime/ui/image/image_decode.h"
#include "quorin-runtime/ui/image/image_write.h"
#include "quorin-runtime/ui/markdown/markdown_draw.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/view/image_decoder.h"
#include "tools/ui_sheet/sheet.h"

using namespace quorin;
using namespace ui_sheet;

namespace {

constexpr double column_width = 560, margin = 20, heading_h = 52;

const char* const sample = R"(# Markdown sample

Ordinary text with *emphasis*, **strong words**, `inline code` and a
[link to the guide](topic:guide) that wraps onto the next line when the column is narrow;
a [**strong link with `code`**](https://example.org) too.

## Lists and quotes

- a bullet item
- a second item with a longer text that runs over the end of its line and wraps under itself
  - a nested item at depth two
3. a numbered list starting at three
4. the next number

> A quote of two paragraphs shares one background,
> with the blue bar on its left.
>
> The second paragraph, and a [link in a quote](topic:quote).

### Code

```qrn
// highlighted: keywords, strings, numbers, calls, members
let fos = bishop(slices, 1.25)
if fos < 1.5 { warn("Factor {fos} is low").show() }
```

```
plain code, not highlighted: let x = 42
a long line that is wider than the block wraps inside its ten-unit inset on every side
```

#### Pictures

![a figure](figure.png)

![The missing picture's alternative text](missing.png)

| Soil | γ (kN/m³) | c′ (kPa) | φ′ (°) | Notes |
|---|---|---|---|---|
| Clay | 18 | 5 | 24 | [topic](topic:soils) |
| Sand and gravel fill | 20 | 0 | 35 | a longer note that has to wrap in its column |
| Rock |

---

The end, after a rule.)";

// A gradient picture with a frame, so that its scaling shows.
bool write_figure(const std::string& path)
{
    constexpr int w = 360, h = 120;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            const bool frame = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            p[0] = uint8_t(frame ? 200 : 40 + 180 * x / w);
            p[1] = uint8_t(frame ? 60 : 110 + 100 * y / h);
            p[2] = uint8_t(frame ? 60 : 210 - 150 * x / w);
            p[3] = 255;
        }
    }
    return write_image_file(Str(path), w, h, rgba);
}

// Paints the layout as the widget painter paints a Markdown view whose content
// starts at (x, y), and appends its commands to the page's recording.
void paint_layout(const Box<MarkdownLayout>& layout, double x, double y)
{
    ViewNode node;
    node.kind = ViewKind::markdown;
    node.bounds = node.content_rect = Rect{x, y, column_width, layout->height};
    node.markdown_layout = layout;
    const WindowState window;
    DisplayList list;
    PaintContext ctx{std::nullopt, list, window, 1.0, {}};
    paint_view(ctx, node);
    for (DrawCommand& command : list.commands)
        push_command(std::move(command));
}

struct Panel {
    bool dark = false;
    Box<MarkdownLayout> layout;
};

}  // namespace

int run_markdown(int argc, char** argv)
{
    const char* out = output_argument(argc, argv, "markdown");
    if (!out)
        return 2;
    std::string folder = (std::filesystem::temp_directory_path() / "ui-sheet-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        std::fprintf(stderr, "ui-sheet: can't make a temporary folder\n");
        return 1;
    }
    install_image_decoder_hook(decode_image);
    int status = 0;
    if (!write_figure(folder + "/figure.png")) {
        std::fprintf(stderr, "ui-sheet: can't write the sample picture\n");
        status = 1;
    } else {
        TextFormatCache context;
        Panel panels[2];
        double height = 0;
        for (int i = 0; i < 2; ++i) {
            panels[i].dark = i == 1;
            set_dark(panels[i].dark);
            const TextStyle style{14, 400, theme_colour(ThemeEntry::text)};
            panels[i].layout = draw_markdown(context, sample, folder, column_width, style);
            height = std::max(height, panels[i].layout->height);
        }
        const double panel_w = column_width + 2 * margin;
        const double page_h = std::ceil(heading_h + height + margin);
        status = write_sheet(
            out, 2 * panel_w, page_h, make_closure<void(double, double)>([&](double, double h) {
                for (int i = 0; i < 2; ++i) {
                    const double x = i * panel_w;
                    set_dark(panels[i].dark);
                    ground(x, 0, panel_w, h);
                    heading(panels[i].dark ? "Dark theme" : "Light theme", x + margin, 12);
                    caption("draw_markdown at 560 wide, 14 px, painted at its "
                            "content origin",
                            x + margin, 30);
                    paint_layout(panels[i].layout, x + margin, heading_h);
                }
                set_dark(false);
            }));
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
