// The main window at rest, through the event loop on the fake backend with a
// virtual clock: with a run of about 10 000 elements on the Results side, ten
// seconds without input draw no frame (the commit timer, which fires every
// 0.7 s, finds nothing to commit); and a pointer moving over the picture
// repaints it from its kept pixels without drawing it again. That a tick which
// does commit answers so is model_changes_test's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/analysis/prepare.h"
#include "app/examples/example_documents.h"
#include "app/main/app_view.h"
#include "app/main/documents.h"
#include "geo/mesh/generate_mesh.h"
#include "quorin-runtime/ui/app/loop/event_loop.h"
#include "quorin-runtime/ui/app/runtime_clock.h"
#include "quorin-runtime/ui/app/timers.h"
#include "quorin-runtime/ui/canvas/canvas_view.h"
#include "quorin-runtime/ui/platform/fake_platform.h"
#include "tests/quorin-runtime/ui/app/host_test_support.h"

namespace app {
namespace {

using quorin::Array;

// The homogeneous slope meshed at 0.22 m (about 10 000 elements), shown as the
// results of a run with smooth made-up shear strains and displacements.
AppState fine_run()
{
    AppState s = first_pass_state();
    Document doc = build_example("homogeneous"_s);
    doc.size = "0.22"_s;
    load_document(s, doc, quorin::Str());
    Results& r = s.results;
    r.built = prepare_document(doc, Stage::model, geo::ProgressFn()).model.built;
    r.mesh = geo::generate_mesh(r.built).mesh;
    r.done = true;
    r.hasFem = true;
    const int64_t n = r.mesh.x.size();
    Array<double> u = Array<double>::with_capacity(2 * n);
    Array<double> strain = Array<double>::with_capacity(n);
    for (int64_t i = 0; i < n; ++i) {
        const double x = r.mesh.x.at(i), y = r.mesh.y.at(i);
        u.push(-0.01 * std::exp(-((x - 16) * (x - 16) + (y - 8) * (y - 8)) / 30));
        u.push(0.0);
        strain.push(2 + std::sin(x / 4) + std::cos(y / 2.5));
    }
    r.stability.failure.u = u;
    r.stability.failure.maxMove = 0.01;
    r.failure.strain = strain;
    s.analysedDoc = doc;
    s.sideTab = SideTab::results;
    return s;
}

AppState& fine_state()
{
    static AppState s = fine_run();
    return s;
}

AppState fine_first_pass()
{
    return fine_state();
}

struct Window {
    quorin::FakePlatform fake;
    quorin::HostState host;
    quorin::EventLoop loop{host, quorin::fake_platform(fake)};

    Window()
    {
        host.title = "Clivo"_s;
        host.window_size = {1360, 860};
        host.view_function = quorin::make_closure<void()>([] { main_window(fine_first_pass); });
        quorin::connect_pointer_output(loop);
    }
    ~Window() { host.pointer_output = quorin::PointerOutput{}; }

    uint64_t redraws_asked() const { return fake.windows.at(1).redraw_requests; }
    // The loop's idle step at each tenth of a second up to `until`, a redraw
    // delivered whenever one was asked for, as the window system would.
    void rest(double until)
    {
        for (double t = quorin::clock_now(); t < until - 1e-9;) {
            t = std::fmin(t + 0.1, until);
            quorin::set_virtual_time(t);
            const uint64_t asked = redraws_asked();
            dispatch(loop, quorin::LoopEvent{quorin::LoopEventKind::about_to_wait, 0, {}});
            if (redraws_asked() != asked)
                send(quorin::RedrawRequested{});
        }
    }
    void send(quorin::WindowEvent event)
    {
        dispatch(loop, quorin::LoopEvent{quorin::LoopEventKind::window_event, 1, std::move(event)});
    }
};

TEST(ShellIdle, TenSecondsAtRestDrawNoFrame)
{
    ASSERT_GT(fine_state().results.mesh.soil.size(), 9000);
    quorin::testing_support::on_fresh_thread([] {
        quorin::set_virtual_time(0.0);
        Window w;
        dispatch(w.loop, quorin::LoopEvent{quorin::LoopEventKind::resumed, 0, {}});
        w.send(quorin::RedrawRequested{});
        ASSERT_EQ(w.host.frames_painted, 1u);
        ASSERT_TRUE(quorin::earliest_due()) << "the commit timer runs";

        const uint64_t builds = w.host.build_count, asked = w.redraws_asked();
        w.rest(10.0);
        EXPECT_EQ(w.host.frames_painted, 1u);
        EXPECT_EQ(w.host.build_count, builds);
        EXPECT_EQ(w.redraws_asked(), asked);

        // The pointer moving over the picture draws frames, each painting the
        // picture from the pixels kept since the first.
        const quorin::CanvasCache& cache = quorin::canvas_cache();
        ASSERT_EQ(cache.entries.size(), 1u) << "the picture is the one cached canvas";
        const quorin::Box<quorin::CanvasRecording> kept = cache.entries.begin()->second.recording;
        ASSERT_TRUE(kept->list->raster);
        EXPECT_EQ(kept->list->raster->draws, 1u);
        for (int step = 0; step < 5; ++step) {
            const uint64_t before = w.redraws_asked();
            w.send(quorin::PointerMoved{900.0 + 7 * step, 400.0});
            EXPECT_GT(w.redraws_asked(), before);
            w.send(quorin::RedrawRequested{});
        }
        EXPECT_EQ(w.host.frames_painted, 6u);
        EXPECT_EQ(cache.entries.begin()->second.recording.raw(), kept.raw());
        EXPECT_EQ(kept->list->raster->draws, 1u);
        quorin::release_timers();
    });
}

}  // namespace
}  // namespace app
