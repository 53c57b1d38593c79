#include <gtest/gtest.h>

#include "engine/core/Time.h"

namespace engine {
namespace {

struct WallCase { double unixSeconds; WallClockTime expected; };

TEST(Time, WallClockConvertsSecondsToCivilDateAndTime) {
    const WallCase kCases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
        {1798761600, {2027, 1, 1, 0, 0, 0}},          // the simulated start
        {1709214330, {2024, 2, 29, 13, 45, 30}},      // a leap day
        {951782400, {2000, 2, 29, 0, 0, 0}},          // leap year divisible by 400
        {4107542399, {2100, 2, 28, 23, 59, 59}},      // 2100 is not a leap year
    };
    for (const WallCase& c : kCases) {
        SCOPED_TRACE(c.unixSeconds);
        Time time;
        time.SetWallClockStart(c.unixSeconds);
        // No frame has begun, so this is the start itself: 1709214330 is 19782 whole days plus
        // 49530 s, which is 13:45:30.
        const WallClockTime now = time.Now();
        EXPECT_EQ(now.year, c.expected.year);
        EXPECT_EQ(now.month, c.expected.month);
        EXPECT_EQ(now.day, c.expected.day);
        EXPECT_EQ(now.hour, c.expected.hour);
        EXPECT_EQ(now.minute, c.expected.minute);
        EXPECT_EQ(now.second, c.expected.second);
    }
}

TEST(Time, WallClockAdvancesWithRealTimeNotScaledTime) {
    Time time;
    time.SetTimeScale(0);
    for (int i = 0; i < 90; ++i) time.BeginFrame(1.0f);
    // 90 frames of 1 s make 1 min 30 s. The start is not set here, so these two checks also need
    // the default start to fall on a full hour.
    EXPECT_EQ(time.Now().minute, 1);
    EXPECT_EQ(time.Now().second, 30);
    EXPECT_EQ(time.time(), 0.0);
}

TEST(Time, AClockSetFromARealOneKeepsLocalTimeAndUtcApart) {
    Time time;
    for (int i = 0; i < 30; ++i) time.BeginFrame(1.0f);
    // 2027-01-03 23:30 UTC in a zone two hours ahead: locally it is already the 4th.
    time.SetWallClock(1798934400 + 23 * 3600 + 1800, 7200);
    EXPECT_EQ(time.UtcNow().day, 3);
    EXPECT_EQ(time.UtcNow().hour, 23);
    EXPECT_EQ(time.Now().day, 4);
    EXPECT_EQ(time.Now().hour, 1);
    for (int i = 0; i < 1800; ++i) time.BeginFrame(1.0f);
    EXPECT_EQ(time.UtcNow().day, 4) << "the clock goes on from the moment it was set";
}

}  // namespace
}  // namespace engine
