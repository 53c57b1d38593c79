#pragma once
// A progress line on a terminal for each phase of a run that lasts longer than a threshold.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace meshtool {

/// Shows "meshx: PHASE..." once a phase has run for `threshold`, and "meshx: PHASE: N.N s" when it
/// ends, on `err`; phases shorter than the threshold leave nothing. Silent when `enabled` is false.
class Progress {
public:
    Progress(std::ostream& err, bool enabled, std::chrono::milliseconds threshold = std::chrono::milliseconds(500));
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    /// Runs `work` as the phase `name`.
    template <class F> auto Phase(const std::string& name, F&& work) {
        Start(name);
        struct End {
            Progress* p;
            ~End() { p->Finish(); }
        } end{this};
        return work();
    }
    /// Starts the phase `name`, for work that reports its own phases; `Finish` ends it.
    void Start(const std::string& name);
    void Finish();

private:
    using Clock = std::chrono::steady_clock;
    void Watch();

    std::ostream& err;
    const bool enabled;
    const std::chrono::milliseconds threshold;
    std::mutex mutex;
    std::condition_variable changed;
    std::string phase;         // the running phase, empty between phases
    unsigned generation = 0;  // counts phases, so the watcher knows when one ends
    Clock::time_point started;
    bool shown = false;        // the running phase's line is on the terminal
    bool stopping = false;
    std::thread watcher;       // shows the line of a phase that passes the threshold
};

}  // namespace meshtool
