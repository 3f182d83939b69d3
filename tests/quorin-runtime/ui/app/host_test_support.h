// What the host tests share: a fresh UI thread for each case, since the clock,
// the timer list, the id counter and the host's requests are per thread.
#pragma once
#include <thread>
#include <utility>

namespace quorin::testing_support {

// Runs the body on a new thread and waits for it. Failures inside still count
// for the calling test.
template <class F> void on_fresh_thread(F body)
{
    std::thread ui(std::move(body));
    ui.join();
}

}  // namespace quorin::testing_support
