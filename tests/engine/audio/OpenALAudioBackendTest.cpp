#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// With the null driver (or no device at all) the backend must run: open and fed, or silent with one line.
TEST(OpenALAudioBackend, RunsOnTheNullDriverOrSilently) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    test::TestWorld world;
    auto backend = std::make_unique<OpenALAudioBackend>(world.log());
    const bool open = backend->open();
    auto& audio = world.AddSystem(std::make_unique<AudioSystem>(world, std::move(backend)));
    auto& source = world.scene().CreateObject("speaker").AddComponent<AudioSource>();
    source.PlayOneShot(std::make_shared<const AudioClip>(AudioClip{"Tick", std::vector<float>(100, 0.5f)}));
    world.RunFrames(3);
    const std::vector<std::string> lines = world.LogMessages();
    if (open) {
        EXPECT_TRUE(lines.empty());
    } else {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "no sound device could be opened; running silent");
        EXPECT_TRUE(audio.mixer().voices().empty());
    }
}

}  // namespace
}  // namespace engine
