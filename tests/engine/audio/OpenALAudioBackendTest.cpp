#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <memory>
#include <vector>
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "tests/support/TempDir.h"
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

// What reaches file descriptor 2 while `run` runs: the audio libraries write there directly.
template <class F> std::string CaptureStderr(F run) {
    testing_support::TempDir dir;
    const std::string file = (dir / "stderr.txt").string();
    std::fflush(stderr);
    const int saved = dup(2);
    FILE* sink = std::fopen(file.c_str(), "w");
    dup2(fileno(sink), 2);
    run();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(sink);
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// On the default drivers: a machine without a sound card hears the game's own line and nothing else.
TEST(OpenALAudioBackend, OpensQuietlyOnTheDefaultDrivers) {
    unsetenv("ALSOFT_DRIVERS");
    unsetenv("ALSOFT_LOGLEVEL");
    bool open = false;
    const std::string noise = CaptureStderr([&] {
        Log log;
        open = OpenALAudioBackend(log).open();
    });
    if (open) EXPECT_EQ(noise, "");
    else EXPECT_EQ(noise, "[warning] audio: no sound device could be opened; running silent\n");
}

}  // namespace
}  // namespace engine
