// quorin-runtime/ui/render/graphics_factories.h: the per-thread record through
// which the toolkit reaches its font machinery (Pango over fontconfig, HarfBuzz
// and FreeType). Text layout and, later, the renderer take their font map and
// context from it; nothing else in the toolkit opens fonts.
//
// The context is set up so that advances are fractional and never depend on the
// machine's font settings: resolution 96, no hinting of outlines or metrics,
// glyph positions not rounded, language "en-us"; glyphs drawn with grayscale
// antialiasing. The desktop's font resolution never reaches text here: a
// window grows as a whole with it (its scale, ui/platform/window_scale.h), and
// text is laid out in the window's logical pixels like everything else, so the
// same layout serves a window at any scale and every file.
#pragma once
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;

namespace quorin {

// The two families text is set in: the proportional one (family 0 of a text
// style) and the monospace one (family 1).
struct FontFamilies {
    std::string proportional;
    std::string monospace;
};

// Chooses the families from the names of the families that fontconfig has.
// Proportional: Inter, else DejaVu Sans, else fontconfig's "sans-serif".
// Monospace: JetBrains Mono, else DejaVu Sans Mono, else "monospace".
// A named family is only taken when it is installed: fontconfig would quietly
// put some other font in place of a name it doesn't have.
FontFamilies choose_font_families(const std::vector<std::string>& installed);

struct GraphicsFactories {
    PangoFontMap* font_map = nullptr;
    PangoContext* context = nullptr;
    FontFamilies families;  // the process's, decided once by its first record

    GraphicsFactories() = default;
    GraphicsFactories(const GraphicsFactories&) = delete;
    GraphicsFactories& operator=(const GraphicsFactories&) = delete;
    ~GraphicsFactories();
};

// The calling thread's record, made by its first call and kept until the thread
// ends. A failure to set up fontconfig or Pango ends the program with a message
// that starts "fontconfig" or "Pango" and names the caller's location.
GraphicsFactories& graphics_factories(std::source_location where = std::source_location::current());

// The names of the font map's families, in the font map's order.
std::vector<std::string> font_family_names(PangoFontMap* font_map);

}  // namespace quorin
