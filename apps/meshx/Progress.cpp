/*
 * Times phases and draws their lines with the help of a second thread. Start and Finish change the
 * current phase under the mutex, while Watch sleeps until that phase's deadline and prints under
 * the same mutex, so the two cannot interleave their output. The destructor raises `stopping` and
 * joins the thread before the fields it uses go away.
 */
#include "apps/meshx/Progress.h"
#include <fmt/format.h>
#include <fmt/ostream.h>

namespace meshtool {

Progress::Progress(std::ostream& e, bool on, std::chrono::milliseconds t) : err(e), enabled(on), threshold(t) {
    if (enabled) watcher = std::thread([this] { Watch(); });
}

Progress::~Progress() {
    if (!enabled) return;
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    watcher.join();
}

void Progress::Start(const std::string& name) {
    if (!enabled) return;
    {
        std::lock_guard lock(mutex);
        phase = name;
        ++generation;
        started = Clock::now();
        shown = false;
    }
    changed.notify_all();
}

void Progress::Finish() {
    if (!enabled) return;
    std::lock_guard lock(mutex);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (shown || Clock::now() - started >= threshold) {
        fmt::print(err, "\r\033[Kmeshx: {}: {:.1f} s\n", phase, seconds);
        err.flush();
    }
    phase.clear();
}

void Progress::Watch() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        // Finish sends no notification: the watcher wakes at the old deadline, finds the phase
        // empty and sleeps here until the next Start.
        if (phase.empty() || shown) {
            changed.wait(lock);
            continue;
        }
        // If phase 4 starts while the wait is for 3, the numbers differ and the loop takes the new
        // deadline.
        const unsigned waitingFor = generation;
        const Clock::time_point due = started + threshold;
        changed.wait_until(lock, due, [&] { return stopping || generation != waitingFor || Clock::now() >= due; });
        if (!stopping && generation == waitingFor && !phase.empty() && !shown && Clock::now() >= due) {
            fmt::print(err, "meshx: {}...", phase);
            err.flush();
            shown = true;
        }
    }
}

}  // namespace meshtool
