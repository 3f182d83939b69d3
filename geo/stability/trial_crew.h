// geo/stability/trial_crew.h: the threads on which a strength-reduction search
// runs trials side by side. The search says which trials it wants, the one it
// needs soonest first, and waits for them to end; the crew starts the new
// ones, drops the rest and gives each trial a thread by its place in that
// order. Each thread takes its trials one solution further again and again,
// up to skyline_max_sides of them in one pass over the factors (the stiffness
// is the same for every trial), and the threads do not wait for one another.
//
// Why by place: a thread that carries several trials takes each of them a
// solution further more slowly than one that carries a single trial (a pass
// for four sides costs more than a pass for one, and each trial's walk over
// its points comes on top), so the trials the search needs soonest, on which
// its time hangs, each get a thread of their own, and the likely ones after
// them share the threads left. A trial whose place changes moves to its new
// thread between two of its solutions; its figures are those of a trial run
// alone, whichever threads took it further.
//
// Stops: the crew's threads can't ask the run whether it was stopped (the
// progress function is the search's thread's own), so the search's thread asks
// for them, and one question answers for the steps of every thread so far. A
// thread takes no step while steps_unasked of its steps wait for a question,
// and wakes the search's thread one step before that, so that the answer is
// usually there when it is needed: however late the search's thread answers, a
// thread takes at most steps_unasked steps after a stop, a solution of each
// trial it carries in each. (A question after every step would wake the
// search's thread thousands of times a second on a small model, which costs
// the trials several per cent of their time.)
//
// Threads: the crew starts its threads when it is made and ends them before it
// is destroyed; a thread finishes the solution it is taking first. A thread
// reads only what the TrialInputs point to and the working state of the trials
// it has taken up, which no other thread touches until it gives them back
// under the crew's lock. The counted values (the model, the trials' results)
// are made and read on the thread that owns the crew only, which also makes
// each trial's final pass.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "geo/stability/srf_trial.h"
#include "geo/stability/trial_run.h"
#include "geo/stability/viscoplastic.h"
#include "quorin-runtime/lib/closure.h"

namespace geo {

// The crews' threads alive in this process, over all crews: 0 whenever no
// search runs trials side by side. For tests of the ends of searches.
int trial_threads_running();

// The most steps of one crew thread that wait for the search to ask after them.
constexpr size_t steps_unasked = 3;

class TrialCrew {
  public:
    // A crew of `threads` threads (at least 1) over the state's model and set-up,
    // of which `own_threads` (0 to threads − 1) carry one trial each: the first
    // trials of the order the search wants. The others share the threads left,
    // in turn. With the state's stand-in solution (a test of the search) no
    // thread starts: a trial's outcome is the stand-in's, made when the trial
    // starts, and the trials end as if each took one solution per round, in
    // step, as many as its iterations (at least one). The state must outlive
    // the crew.
    TrialCrew(const SrfTrialState& state, int threads, int own_threads);
    ~TrialCrew();
    TrialCrew(const TrialCrew&) = delete;
    TrialCrew& operator=(const TrialCrew&) = delete;

    // Runs the trials at the factors of `order`, the one the search needs
    // soonest first: starts those not started, drops the started ones that are
    // not in it (a dropped trial's thread leaves it at its next solution) and
    // gives every trial still running its thread by its place in `order`.
    void want(const std::vector<double>& order);

    struct Ended {
        double F = 0;
        TrialRun run;
    };
    // The trials that ended since the last call, finished; waits for one when
    // none has. While it waits, it calls `ask` (when there is one) each time the
    // threads have taken solutions since it last asked, and gives nothing as
    // soon as that answers true: the crew must then only be destroyed. At least
    // one trial must be wanted.
    std::optional<std::vector<Ended>> wait_ended(const quorin::Closure<bool()>& ask = {});

  private:
    struct Trial {
        double F = 0;
        TrialWork work;
        // Written under the lock: the thread the trial goes to, whether a thread
        // has taken it up, and whether the search still wants it.
        size_t hand = 0;
        bool taken = false;
        bool dropped = false;
        TrialRun stand_in;        // with a stand-in: its outcome
        int64_t rounds_left = 0;  // with a stand-in: the rounds before it ends
    };
    using TrialPtr = std::shared_ptr<Trial>;

    void work(size_t index);
    void step(std::vector<TrialPtr>& own, std::vector<double>& sides);
    std::vector<Ended> stand_in_rounds();

    const SrfTrialState& state_;
    const bool stand_in_;
    size_t own_threads_ = 0;
    TrialInputs in_;
    // The search's side, on its own thread: the trials wanted and not reported
    // ended.
    std::vector<TrialPtr> trials_;

    size_t hands_ = 0;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable work_;   // a trial was given or moved, or the crew closes
    std::condition_variable ended_;  // a trial ended
    std::vector<TrialPtr> running_;  // under the lock: wanted and not ended
    std::vector<TrialPtr> ended_trials_;
    bool closing_ = false;
    // Under the lock: the steps the threads have taken (a step takes each trial
    // of a thread one solution further), counted over all threads; the count
    // wait_ended last asked after; the count after which the answer was to go
    // on; the threads waiting for that answer.
    int64_t solved_ = 0;
    int64_t asked_ = 0;
    int64_t answered_ = 0;
    int held_back_ = 0;
};

}  // namespace geo
