// quorin-runtime/ui/app/animation.h: view animations. Each window keeps an
// AnimationStore: per view of its tree the state in which the painter shows it,
// and per Toggle the position of its switch knob, which slides for 0.15 s after
// its flag changes. The frame runs the pass once per frame for every window
// with a tree, after layout; the painter only reads the store.
//
// Animations are off unless the script mode's `animations on` enables a store.
// A disabled store is kept empty, and the painter then shows the laid-out tree
// and each knob at its flag's position. A shown view always equals its laid-out
// state here; only the knobs move.
#pragma once
#include <cstdint>
#include <optional>

#include "quorin-runtime/ui/app/view_map.h"
#include "quorin-runtime/ui/rect.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

struct ViewAnimation {
    std::optional<ViewFill> background;  // colour and corner radius
    // The laid-out bounds, y in scroll-independent content coordinates: the
    // painter draws at y - scroll_shift.
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    double opacity = 1.0;
    double scroll_shift = 0.0;  // what the enclosing Scrolls' offsets added to y
    uint64_t stamp = 0;         // the frame_counter of the last frame that saw the view
};

// A knob's position: 0 off, 1 on.
struct KnobAnimation {
    double from = 0.0, to = 0.0, current = 0.0;
    double start = 0.0;  // runtime-clock seconds when the slide began
};

struct AnimationStore {
    Size last_size;  // the window size at the previous animated frame
    ViewMap<ViewAnimation> views;
    ViewMap<KnobAnimation> knobs;
    uint64_t frame_counter = 0;  // animated frames so far
    bool enabled = false;
    bool animating = false;  // a slide has not finished: the window asks for another redraw
};

// One frame of the window whose tree is `root`, at the runtime clock's time
// (quorin-runtime/ui/app/runtime_clock.h). A disabled store is emptied. Otherwise
// every view of the tree is recorded with this frame's stamp, each Toggle's knob
// moves towards its bound flag, and the entries of views that left the tree go.
// On the first animated frame, and whenever `window_size` differs from the
// previous frame's, knobs jump to their targets. `scroll_offsets` holds the
// window's vertical scroll offsets (absent: 0).
void run_animation_pass(AnimationStore& store, const ViewNode& root, Size window_size,
                        const ViewMap<double>& scroll_offsets);

// Where the painter shows a Toggle's knob: its animated position while the store
// has one, else the position of its bound flag (off when the binding answers
// nothing).
double shown_knob_position(const AnimationStore& store, const ViewNode& toggle);

}  // namespace quorin
