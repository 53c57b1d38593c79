#include "engine/services/Haptics.h"

#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/services/RecordingHaptics.h"

namespace {

using engine::Haptics;

TEST(Haptics, WithoutBackendDoesNothing) {
    engine::World world;
    world.AddSystem(std::make_unique<Haptics>());
    EXPECT_NO_THROW(Haptics::Of(world).HeavyImpact());
}

TEST(Haptics, PlaysOnThePluggedInBackend) {
    engine::World world;
    // Shared with the recording backend, so the test can still read the list after the service
    // drops that backend.
    auto played = std::make_shared<std::vector<std::string>>();
    auto& haptics =
        world.AddSystem(std::make_unique<Haptics>(std::make_unique<engine::RecordingHaptics>(played)));
    Haptics::Of(world).HeavyImpact();
    Haptics::Of(world).HeavyImpact();
    EXPECT_EQ(*played, (std::vector<std::string>{"HeavyImpact", "HeavyImpact"}));

    haptics.SetEnabled(false);  // the player switched rumble off
    haptics.HeavyImpact();
    EXPECT_EQ(played->size(), 2u);
    haptics.SetEnabled(true);
    haptics.HeavyImpact();
    EXPECT_EQ(played->size(), 3u);

    // Removing the backend brings back the silent state: the call is accepted and the count stays
    // at 3.
    haptics.SetBackend(nullptr);
    haptics.HeavyImpact();
    EXPECT_EQ(played->size(), 3u);
}

TEST(Haptics, TheDeviceCanVibrateOnlyThroughABackendThatShakesIt) {
    auto played = std::make_shared<std::vector<std::string>>();
    Haptics haptics;
    EXPECT_FALSE(haptics.deviceCanVibrate());
    haptics.SetBackend(std::make_unique<engine::RecordingHaptics>(played));  // a controller's rumble
    EXPECT_FALSE(haptics.deviceCanVibrate());
    haptics.SetBackend(std::make_unique<engine::RecordingHaptics>(played, true));  // a phone
    EXPECT_TRUE(haptics.deviceCanVibrate());
    haptics.SetEnabled(false);  // switched off, the device still can
    EXPECT_TRUE(haptics.deviceCanVibrate());
    haptics.SetBackend(nullptr);
    EXPECT_FALSE(haptics.deviceCanVibrate());
}

TEST(Haptics, OfAWorldWithoutItThrows) {
    engine::World world;
    EXPECT_THROW(Haptics::Of(world), std::logic_error);
}

}  // namespace
