// Helpers of the worker-event, task and drain tests: a gate that holds a task's
// work until the test lets it go, a log of the callbacks in the order they ran,
// and drain loops with a generous bound so that a lost event fails instead of
// hanging.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/ui/app/tasks/drain.h"
#include "quorin-runtime/ui/app/tasks/tasks.h"
#include "quorin-runtime/ui/app/tasks/worker_event.h"

namespace quorin::testing_support {

constexpr auto give_up_after = std::chrono::seconds(60);

// Holds the work of one task: the work says it has started and waits until
// the test releases it.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool reached = false;
    bool released = false;

    void reset()
    {
        std::lock_guard<std::mutex> hold(lock);
        reached = released = false;
    }
    void arrive_and_wait()
    {
        std::unique_lock<std::mutex> hold(lock);
        reached = true;
        changed.notify_all();
        changed.wait(hold, [this] { return released; });
    }
    bool wait_reached()
    {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, give_up_after, [this] { return reached; });
    }
    void release()
    {
        std::lock_guard<std::mutex> hold(lock);
        released = true;
        changed.notify_all();
    }
};

inline Gate& gate()
{
    static Gate g;
    return g;
}

// Work that waits at the gate and hands its argument back as its result.
inline JsonRoot held_work(JsonRoot argument, HandleId)
{
    gate().arrive_and_wait();
    return argument;
}

// The callbacks that ran, one line each: "progress <fraction> <message>" and
// "done <id> <result as JSON>".
struct CallLog {
    std::vector<std::string> lines;
};

inline std::string fraction_text(double f)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", f);
    return text;
}

inline TaskDone log_done(CallLog* log)
{
    return make_closure<void(HandleId, JsonRoot)>([log](HandleId id, JsonRoot result) {
        log->lines.push_back("done " + std::to_string(id) + " " +
                             json_stringify(std::move(result), false).std_string());
    });
}

inline TaskProgress log_progress(CallLog* log)
{
    return make_closure<void(double, Str)>([log](double fraction, Str message) {
        log->lines.push_back("progress " + fraction_text(fraction) + " " + message.std_string());
    });
}

// Drains until `done` answers true; false when it never does within `bound`.
inline bool drain_until(const std::function<bool()>& done,
                        std::chrono::steady_clock::duration bound = give_up_after)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
        drain_worker_events();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Takes events out of the queue, without delivering them, until the result of
// task `id` is among them; all taken events in posting order.
inline std::vector<WorkerEvent> take_until_result(HandleId id)
{
    std::vector<WorkerEvent> taken;
    const auto end = std::chrono::steady_clock::now() + give_up_after;
    while (std::chrono::steady_clock::now() < end) {
        for (WorkerEvent& e : take_worker_events()) {
            const bool is_result = e.kind == WorkerEventKind::task_result && e.id == id;
            taken.push_back(std::move(e));
            if (is_result)
                return taken;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "no result arrived for task " << id;
    return taken;
}

// Every test starts with an empty queue, no waker and an open gate.
class WorkerEventsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        set_loop_waker({});
        take_worker_events();
        gate().reset();
    }
    void TearDown() override
    {
        gate().release();
        set_loop_waker({});
    }
};

}  // namespace quorin::testing_support
