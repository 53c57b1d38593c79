#pragma once
// A headless World for tests: the scheduler added, a simulated clock of 1/60 s per frame, a shared
// event list for RecordingBehaviour, and every trace event kept. Tests may add their own systems.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/sched/Scheduler.h"
#include "tests/support/RecordingBehaviour.h"

namespace engine::test {

class TestWorld : public World {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    explicit TestWorld(uint64_t seed = 1);
    ~TestWorld();

    Scheduler& scheduler() { return *sched; }
    void RunFrames(int count);
    /// Whole frames covering `seconds` (rounded to the nearest frame).
    void Run(double seconds);

    /// Adds a RecordingBehaviour that logs into `events` as "label:Callback".
    RecordingBehaviour& Record(GameObject& object, std::string label);
    /// Creates an object named `label` with a recorder of the same label.
    RecordingBehaviour& CreateRecorded(std::string label, Transform* parent = nullptr);
    /// The messages of the "log" trace events so far.
    std::vector<std::string> LogMessages() const;

    std::vector<std::string> events;
    std::vector<TraceEvent> traced;

private:
    Scheduler* sched;
    int subscription;
};

}  // namespace engine::test
