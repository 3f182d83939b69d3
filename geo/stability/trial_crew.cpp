// geo/stability/trial_crew.cpp
#include "geo/stability/trial_crew.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "geo/linalg/skyline.h"
#include "quorin-runtime/stack_guard/guarded_main.h"

namespace geo {
namespace {

std::atomic<int> threads_running{0};

}  // namespace

int trial_threads_running()
{
    return threads_running.load();
}

TrialCrew::TrialCrew(const SrfTrialState& state, int threads, int own_threads)
    : state_(state), stand_in_(bool(state.solve))
{
    if (stand_in_)
        return;
    in_ = trial_inputs(state.built, state.mesh, state.points, state.setup, state.tolerance,
                       state.limit, state.earlyStop);
    hands_ = size_t(std::max(threads, 1));
    own_threads_ = size_t(std::clamp(own_threads, 0, int(hands_) - 1));
    for (size_t i = 0; i < hands_; ++i) {
        ++threads_running;
        threads_.push_back(quorin::start_guarded_thread([this, i] {
            work(i);
            --threads_running;
        }));
    }
}

TrialCrew::~TrialCrew()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void TrialCrew::want(const std::vector<double>& order)
{
    const auto wanted = [&](double F) {
        return std::find(order.begin(), order.end(), F) != order.end();
    };
    const auto started = [&](double F) {
        return std::any_of(trials_.begin(), trials_.end(),
                           [F](const TrialPtr& t) { return t->F == F; });
    };
    // The new trials are made before the lock is taken: their working state
    // is the size of the mesh.
    std::vector<TrialPtr> fresh;
    for (const double F : order) {
        if (started(F))
            continue;
        auto t = std::make_shared<Trial>();
        t->F = F;
        if (stand_in_) {
            t->stand_in = state_.solve(state_, F);
            t->rounds_left = std::max<int64_t>(t->stand_in.iterations, 1);
        } else {
            t->work = start_trial(state_.built, in_, F);
        }
        fresh.push_back(std::move(t));
    }
    if (stand_in_) {
        std::erase_if(trials_, [&](const TrialPtr& t) { return !wanted(t->F); });
        trials_.insert(trials_.end(), fresh.begin(), fresh.end());
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const TrialPtr& t : trials_) {
            if (wanted(t->F))
                continue;
            t->dropped = true;
            std::erase(running_, t);
        }
        std::erase_if(trials_, [&](const TrialPtr& t) { return t->dropped; });
        for (const TrialPtr& t : fresh) {
            // A trial with no solution to make (an iteration limit of 0) has ended.
            if (t->work.ended)
                ended_trials_.push_back(t);
            else
                running_.push_back(t);
        }
        trials_.insert(trials_.end(), fresh.begin(), fresh.end());
        // The first trials still running each get a thread of their own; the
        // others take the threads left in turn.
        size_t place = 0;
        for (const double F : order) {
            const auto t = std::find_if(running_.begin(), running_.end(),
                                        [F](const TrialPtr& r) { return r->F == F; });
            if (t == running_.end())
                continue;
            (*t)->hand = place < own_threads_
                             ? place
                             : own_threads_ + (place - own_threads_) % (hands_ - own_threads_);
            ++place;
        }
    }
    work_.notify_all();
}

// One solution for each of the trials, skyline_max_sides to a pass.
void TrialCrew::step(std::vector<TrialPtr>& own, std::vector<double>& sides)
{
    const size_t n = own.size();
    for (size_t first = 0; first < n; first += skyline_max_sides) {
        const int count = int(std::min(n - first, size_t(skyline_max_sides)));
        sides.resize(size_t(in_.equations) * size_t(count));
        double* x = sides.data();
        for (int s = 0; s < count; ++s)
            trial_right_hand_side(in_, own[first + size_t(s)]->work, x + s, count);
        skyline_solve_many(*in_.stiffness, sides, count);
        for (int s = 0; s < count; ++s)
            trial_take_solution(in_, own[first + size_t(s)]->work, x + s, count);
    }
}

void TrialCrew::work(size_t index)
{
    std::vector<TrialPtr> own;
    std::vector<double> sides;
    // The step counts after this thread's steps that the search has not yet
    // asked after, oldest first: at most steps_unasked of them.
    std::vector<int64_t> unasked;
    unasked.reserve(steps_unasked + 1);
    const auto drop_asked = [&] {
        std::erase_if(unasked, [&](int64_t stamp) { return stamp <= answered_; });
    };
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            for (;;) {
                if (closing_)
                    return;
                drop_asked();
                if (unasked.size() >= steps_unasked) {
                    ++held_back_;
                    work_.wait(lock);
                    --held_back_;
                    continue;
                }
                for (const TrialPtr& t : running_) {
                    if (t->hand == index && !t->taken) {
                        t->taken = true;
                        own.push_back(t);
                    }
                }
                if (!own.empty())
                    break;
                work_.wait(lock);
            }
        }
        step(own, sides);
        bool ended = false;
        bool moved = false;
        bool ask = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (const TrialPtr& t : own) {
                t->taken = false;
                if (t->dropped)
                    continue;
                if (t->work.ended) {
                    ended_trials_.push_back(t);
                    std::erase(running_, t);
                    ended = true;
                } else if (t->hand != index) {
                    moved = true;  // its new thread may be waiting for it
                }
            }
            unasked.push_back(++solved_);
            drop_asked();
            // Asked for a step before the thread would have to wait for it, so
            // that the answer is usually there by then.
            ask = unasked.size() + 1 >= steps_unasked;
        }
        own.clear();
        if (ended || ask)
            ended_.notify_one();
        if (moved)
            work_.notify_all();
    }
}

std::vector<TrialCrew::Ended> TrialCrew::stand_in_rounds()
{
    // The rounds up to the first in which a trial ends, all at once.
    int64_t rounds = INT64_MAX;
    for (const TrialPtr& t : trials_)
        rounds = std::min(rounds, t->rounds_left);
    std::vector<Ended> ended;
    for (size_t i = 0; i < trials_.size();) {
        TrialPtr& t = trials_[i];
        t->rounds_left -= rounds;
        if (t->rounds_left > 0) {
            ++i;
            continue;
        }
        ended.push_back(Ended{t->F, std::move(t->stand_in)});
        trials_.erase(trials_.begin() + ptrdiff_t(i));
    }
    return ended;
}

std::optional<std::vector<TrialCrew::Ended>>
TrialCrew::wait_ended(const quorin::Closure<bool()>& ask)
{
    if (stand_in_)
        return stand_in_rounds();
    std::vector<TrialPtr> reported;
    for (;;) {
        int64_t asking = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ended_.wait(lock, [&] { return !ended_trials_.empty() || solved_ != asked_; });
            if (!ended_trials_.empty()) {
                reported.swap(ended_trials_);
                break;
            }
            asked_ = asking = solved_;
        }
        // Asked without the lock: the answer may take the task table's.
        if (ask && ask())
            return std::nullopt;  // the threads held back stay so until the crew closes
        bool waiting = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            answered_ = asking;
            waiting = held_back_ > 0;
        }
        if (waiting)
            work_.notify_all();
    }
    std::vector<Ended> ended;
    for (const TrialPtr& t : reported) {
        // A trial dropped after it ended is no longer the search's.
        const auto at = std::find(trials_.begin(), trials_.end(), t);
        if (at == trials_.end())
            continue;
        trials_.erase(at);
        ended.push_back(Ended{t->F, finish_trial(in_, t->work)});
    }
    return ended;
}

}  // namespace geo
