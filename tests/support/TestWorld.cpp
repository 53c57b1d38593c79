/*
 * Wires a scheduler and a trace subscription into a world and steps it in fixed frames, so that
 * tests can compare callback and trace logs.
 */
#include "tests/support/TestWorld.h"

#include <cmath>

namespace engine::test {

TestWorld::TestWorld(uint64_t seed)
    : World(seed),
      sched(&AddSystem(std::make_unique<Scheduler>(*this))),
      subscription(trace().Subscribe([this](const TraceEvent& e) { traced.push_back(e); })) {
    // Tests provoke errors on purpose; the trace keeps every line, stderr only the serious ones.
    log().SetEchoLevel(LogLevel::Error);
}

// `traced` is destroyed before the World base, so events from the base's teardown must no longer
// reach the callback.
TestWorld::~TestWorld() { trace().Unsubscribe(subscription); }

void TestWorld::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame(kFrameSeconds);
}

// For example, 0.5 s runs 30 frames, and 0.005 s runs none.
void TestWorld::Run(double seconds) { RunFrames(static_cast<int>(std::lround(seconds * 60.0))); }

RecordingBehaviour& TestWorld::Record(GameObject& object, std::string label) {
    return object.AddComponent<RecordingBehaviour>(events, std::move(label));
}

RecordingBehaviour& TestWorld::CreateRecorded(std::string label, Transform* parent) {
    GameObject& g = scene().CreateObject(label, parent);
    return Record(g, std::move(label));
}

std::vector<std::string> TestWorld::LogMessages() const {
    std::vector<std::string> out;
    for (const TraceEvent& e : traced)
        if (e.kind == "log") out.push_back(e.data.at("message").get<std::string>());
    return out;
}

}  // namespace engine::test
