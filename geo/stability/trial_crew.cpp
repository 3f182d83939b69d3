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

TrialCrew::TrialCrew(const SrfTrialState& state, int threads)
    : state_(state), stand_in_(bool(state.solve))
{
    if (stand_in_)
        return;
    in_ = trial_inputs(state.built, state.mesh, state.points, state.setup, state.tolerance,
                       state.limit, state.earlyStop);
    hands_.resize(size_t(std::max(threads, 1)));
    for (size_t i = 0; i < hands_.size(); ++i) {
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

void TrialCrew::start(double F)
{
    if (started(F))
        return;
    auto t = std::make_shared<Trial>();
    t->F = F;
    size_t hand = 0;
    if (stand_in_) {
        t->stand_in = state_.solve(state_, F);
        t->rounds_left = std::max<int64_t>(t->stand_in.iterations, 1);
    } else {
        t->work = start_trial(state_.built, in_, F);
        // The hand with the fewest trials, the first of those.
        std::vector<size_t> load(hands_.size(), 0);
        for (const size_t h : hand_of_)
            ++load[h];
        hand = size_t(std::min_element(load.begin(), load.end()) - load.begin());
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A trial with no solution to make (an iteration limit of 0) has ended.
            if (t->work.ended)
                ended_trials_.push_back(t);
            else
                hands_[hand].given.push_back(t);
        }
        work_.notify_all();
    }
    trials_.push_back(std::move(t));
    hand_of_.push_back(hand);
}

void TrialCrew::drop(double F)
{
    for (size_t i = 0; i < trials_.size(); ++i) {
        if (trials_[i]->F != F)
            continue;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            trials_[i]->dropped = true;
        }
        trials_.erase(trials_.begin() + ptrdiff_t(i));
        hand_of_.erase(hand_of_.begin() + ptrdiff_t(i));
        return;
    }
}

bool TrialCrew::started(double F) const
{
    return std::any_of(trials_.begin(), trials_.end(),
                       [F](const TrialPtr& t) { return t->F == F; });
}

std::vector<double> TrialCrew::factors() const
{
    std::vector<double> v;
    for (const TrialPtr& t : trials_)
        v.push_back(t->F);
    return v;
}

// One solution for each of the hand's trials, skyline_max_sides to a pass.
void TrialCrew::step(Hand& hand)
{
    const size_t n = hand.own.size();
    for (size_t first = 0; first < n; first += skyline_max_sides) {
        const int count = int(std::min(n - first, size_t(skyline_max_sides)));
        hand.sides.resize(size_t(in_.equations) * size_t(count));
        double* sides = hand.sides.data();
        for (int s = 0; s < count; ++s)
            trial_right_hand_side(in_, hand.own[first + size_t(s)]->work, sides + s, count);
        skyline_solve_many(*in_.stiffness, hand.sides, count);
        for (int s = 0; s < count; ++s)
            trial_take_solution(in_, hand.own[first + size_t(s)]->work, sides + s, count);
    }
}

void TrialCrew::work(size_t index)
{
    Hand& hand = hands_[index];
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            for (;;) {
                if (closing_)
                    return;
                for (TrialPtr& t : hand.given)
                    hand.own.push_back(std::move(t));
                hand.given.clear();
                std::erase_if(hand.own, [](const TrialPtr& t) { return t->dropped; });
                if (!hand.own.empty())
                    break;
                work_.wait(lock);
            }
        }
        step(hand);
        if (std::none_of(hand.own.begin(), hand.own.end(),
                         [](const TrialPtr& t) { return t->work.ended; }))
            continue;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (const TrialPtr& t : hand.own) {
                if (t->work.ended)
                    ended_trials_.push_back(t);
            }
        }
        std::erase_if(hand.own, [](const TrialPtr& t) { return t->work.ended; });
        ended_.notify_one();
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
        hand_of_.erase(hand_of_.begin() + ptrdiff_t(i));
    }
    return ended;
}

std::vector<TrialCrew::Ended> TrialCrew::wait_ended()
{
    if (stand_in_)
        return stand_in_rounds();
    std::vector<TrialPtr> reported;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ended_.wait(lock, [&] { return !ended_trials_.empty(); });
        reported.swap(ended_trials_);
    }
    std::vector<Ended> ended;
    for (const TrialPtr& t : reported) {
        // A trial dropped after it ended is no longer the search's.
        const auto at = std::find(trials_.begin(), trials_.end(), t);
        if (at == trials_.end())
            continue;
        hand_of_.erase(hand_of_.begin() + (at - trials_.begin()));
        trials_.erase(at);
        ended.push_back(Ended{t->F, finish_trial(in_, t->work)});
    }
    return ended;
}

}  // namespace geo
