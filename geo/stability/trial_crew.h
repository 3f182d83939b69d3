// geo/stability/trial_crew.h: the threads on which a strength-reduction search
// runs trials side by side. The search starts and drops trials and waits for
// them to end; each thread takes its own trials one solution further again and
// again, all of its trials' right-hand sides solved together, up to
// skyline_max_sides to one pass over the factors (the stiffness is the same for
// every trial). The threads do not wait for one another.
//
// Threads: the crew starts its threads when it is made and ends them before it
// is destroyed; a thread finishes the solution it is taking first. A thread
// reads only what the TrialInputs point to and the working state of its own
// trials. The counted values (the model, the trials' results) are made and read
// on the thread that owns the crew only, which also makes each trial's final
// pass.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "geo/stability/srf_trial.h"
#include "geo/stability/trial_run.h"
#include "geo/stability/viscoplastic.h"

namespace geo {

// The crews' threads alive in this process, over all crews: 0 whenever no
// search runs trials side by side. For tests of the ends of searches.
int trial_threads_running();

class TrialCrew {
  public:
    // A crew of `threads` threads (at least 1) over the state's model and set-up.
    // With the state's stand-in solution (a test of the search) no thread starts:
    // a trial's outcome is the stand-in's, made when the trial starts, and the
    // trials end as if each took one solution per round, in step, as many as its
    // iterations (at least one). The state must outlive the crew.
    TrialCrew(const SrfTrialState& state, int threads);
    ~TrialCrew();
    TrialCrew(const TrialCrew&) = delete;
    TrialCrew& operator=(const TrialCrew&) = delete;

    // Starts the trial at F on the thread with the fewest trials. Nothing when
    // it is started already.
    void start(double F);
    // Drops the trial at F: its thread leaves it at its next solution. Nothing
    // when it is not started.
    void drop(double F);
    bool started(double F) const;
    // The factors of the trials started and neither dropped nor reported ended.
    std::vector<double> factors() const;

    struct Ended {
        double F = 0;
        TrialRun run;
    };
    // The trials that ended since the last call, finished; waits for one when
    // none has. At least one trial must be started.
    std::vector<Ended> wait_ended();

  private:
    struct Trial {
        double F = 0;
        TrialWork work;
        bool dropped = false;     // the search no longer wants it; written under the lock
        TrialRun stand_in;        // with a stand-in: its outcome
        int64_t rounds_left = 0;  // with a stand-in: the rounds before it ends
    };
    using TrialPtr = std::shared_ptr<Trial>;
    // One thread's trials: those given to it under the lock and not yet taken
    // up, and those it has taken up, which it alone touches.
    struct Hand {
        std::vector<TrialPtr> given;
        std::vector<TrialPtr> own;
        std::vector<double> sides;  // the right-hand sides of one pass, side by side
    };

    void work(size_t index);
    void step(Hand& hand);
    std::vector<Ended> stand_in_rounds();

    const SrfTrialState& state_;
    const bool stand_in_;
    TrialInputs in_;
    // The search's side, on its own thread: the trials started and neither
    // dropped nor reported ended, each with the hand it was given to.
    std::vector<TrialPtr> trials_;
    std::vector<size_t> hand_of_;

    std::vector<Hand> hands_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable work_;   // a hand was given a trial, or the crew closes
    std::condition_variable ended_;  // a trial ended
    std::vector<TrialPtr> ended_trials_;
    bool closing_ = false;
};

}  // namespace geo
