// quorin-runtime/ui/markdown/markdown_view.cpp: the Markdown builtin.
#include "quorin-runtime/ui/markdown/markdown_view.h"

#include "quorin-runtime/ui/image/image_decode.h"
#include "quorin-runtime/ui/markdown/markdown_draw.h"
#include "quorin-runtime/ui/view/image_decoder.h"
#include "quorin-runtime/ui/view/markdown_layout.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin {

void Markdown(const Str& text, const Str& base_folder, Closure<void(const Str&)> link)
{
    // Each hook refuses a second installation, so later calls change nothing.
    install_markdown_layout_hook(draw_markdown);
    install_image_decoder_hook(decode_image);
    // A string never changes once made, so holding the caller's is a copy.
    if (ViewBuilder* b = active_view_builder())
        add_leaf_view(*b, ViewKind::markdown,
                      MarkdownViewPayload{std::move(link), base_folder, text});
}

}  // namespace quorin
