#pragma once
// The three clocks: scaled game time, real time, and the wall clock. Headless runs simulate all three.
#include <cstdint>

namespace engine {

struct WallClockTime {
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 8;
    /// The platforms cap a frame's real time here: what the physics can catch up on in one frame, so a
    /// stall slows the whole game alike (tweens do not run ahead of the balls), and a flick that spans
    /// one slow frame still reads as quick.
    static constexpr float kMaxFrameSeconds = kMaxFixedStepsPerFrame * kFixedDeltaTime;

    float deltaTime() const { return scaledDelta; }          ///< scaled; inside FixedUpdate, the fixed step
    float unscaledDeltaTime() const { return realDelta; }
    double time() const { return scaledTime; }               ///< scaled seconds since start
    double realtimeSinceStartup() const { return realTime; }
    float timeScale() const { return scale; }
    void SetTimeScale(float value) { scale = value; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    int64_t frameCount() const { return frames; }
    /// Local date and time; simulated runs start at a fixed moment and advance with real time.
    WallClockTime Now() const;
    /// The same moment in UTC (simulated runs are on UTC).
    WallClockTime UtcNow() const;
    /// Seconds since the Unix epoch, local time, as the wall clock sees it.
    double wallSeconds() const { return wallStart + realTime; }

    /// Advances the clocks by one frame of `realSeconds` (called by the frame loop only).
    void BeginFrame(float realSeconds);
    void SetWallClockStart(double unixSeconds) { wallStart = unixSeconds; }
    /// Sets the wall clock from a real one: seconds since the epoch in UTC, and how far local time is ahead.
    void SetWallClock(double utcSeconds, double localAheadSeconds) {
        utcAhead = localAheadSeconds;
        wallStart = utcSeconds + localAheadSeconds - realTime;
    }
    void SetFixedStepContext(bool inFixed);

private:
    float scale = 1;
    float scaledDelta = 0, realDelta = 0, frameScaledDelta = 0;
    double scaledTime = 0, realTime = 0;
    double wallStart = 1798761600.0;  // 2027-01-01 00:00:00 UTC
    double utcAhead = 0;              // local time minus UTC
    int64_t frames = 0;
};

}  // namespace engine
