// quorin-runtime/ui/markdown/markdown_view.h: the Markdown view builtin, which
// puts a block of formatted text into the view tree. It only records the text,
// the folder that picture names are resolved against and the link closure in a
// leaf node; layout measures the view through the markdown hook, the painter
// draws its ops, and the host hit-tests, routes and dumps its links.
//
// The builtin is also what wires the markdown layout and the picture decoder
// into the toolkit's two set-once hooks, so that the layers below link neither.
#pragma once
#include <concepts>
#include <utility>

#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"

namespace quorin {

// Installs draw_markdown in the markdown layout hook and decode_image in the
// image decoder hook unless they are installed already: the first call of the
// process installs both, even outside a view build. Then, during a build,
// appends a Markdown leaf holding the text, the folder and the closure (which
// may be empty), which the node keeps alive; outside a build it adds nothing and
// releases what it was given. A clicked link's destination reaches the closure
// as its one argument. UI thread only.
void Markdown(const Str& text, const Str& base_folder, Closure<void(const Str&)> link);

// As above, with a C++ callable as the link closure.
template <std::invocable<const Str&> F>
void Markdown(const Str& text, const Str& base_folder, F link)
{
    Markdown(text, base_folder, make_closure<void(const Str&)>(std::move(link)));
}

}  // namespace quorin
