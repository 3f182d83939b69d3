// bench/frame_timing.h: the timed loop of the window-frame benchmarks. Each
// iteration sends the input of the frame (`before`, when given: a pointer
// move, say), marks the host dirty and runs the frame (run_frame: the view
// function and the layout), paints the window into a display list
// (paint_window) and plays the list into a window-sized target cleared to
// `background`, as the event loop presents a frame. The input's own handling
// counts towards the frame.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <functional>

#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/frame/window_paint.h"
#include "quorin-runtime/ui/render/renderer.h"

// Seconds summed over the iterations, and the last list's length.
struct FrameTimes {
    double frame_s = 0;  // run_frame
    double paint_s = 0;  // paint_window
    double play_s = 0;   // the list played into the target
    size_t commands = 0;
};

inline FrameTimes time_frames(benchmark::State& bs, quorin::HostState& host,
                              quorin::RenderTarget& target, quorin::RenderCaches& caches,
                              quorin::Rgba32 background, const std::function<void()>& before = {})
{
    using clock = std::chrono::steady_clock;
    const auto seconds = [](clock::time_point a, clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    FrameTimes times;
    for (auto _ : bs) {
        const auto t0 = clock::now();
        if (before)
            before();
        host.dirty = true;
        quorin::run_frame(host);
        const auto t1 = clock::now();
        const quorin::DisplayList list = quorin::paint_window(host, 1.0);
        const auto t2 = clock::now();
        quorin::clear_render_target(target, background);
        quorin::render_display_list(list, target, caches);
        const auto t3 = clock::now();
        times.frame_s += seconds(t0, t1);
        times.paint_s += seconds(t1, t2);
        times.play_s += seconds(t2, t3);
        times.commands = list.commands.size();
    }
    return times;
}
