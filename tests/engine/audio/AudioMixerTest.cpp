/*
 * Drives the mixer by hand and compares the samples it writes, and the voices it still holds, with
 * values worked out from short clips. A voice starts from a clip, a source, a volume scale and a
 * flag that is true for a one-shot and false for the source's main voice. Render and Skip move
 * voices forward until they run off their clip and are dropped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace engine {
namespace {

std::shared_ptr<const AudioClip> Clip(std::vector<float> samples) {
    return std::make_shared<const AudioClip>(AudioClip{"clip", std::move(samples)});
}

/// A world with one source and no audio system: the mixer is driven by hand.
struct MixerFixture : ::testing::Test {
    // The world has to come before the source, which is created in the world's scene while the
    // fixture is built and is held by reference.
    World world;
    AudioSource& source = world.scene().CreateObject("speaker").AddComponent<AudioSource>();
    AudioMixer mixer;

    std::vector<float> Render(size_t frames) {
        // Filling the buffer with 7 shows that Render overwrites it: if it added to what is there
        // or left frames alone, the expected silence would not be 0.
        std::vector<float> out(frames, 7.0f);
        mixer.Render(out);
        return out;
    }
};

void ExpectSamples(const std::vector<float>& actual, const std::vector<float>& expected) {
    // A failed ASSERT leaves only this helper, which is enough to keep the loop from reading past
    // a shorter vector; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(actual[i], expected[i]) << "frame " << i;
}

size_t NonZero(const std::vector<float>& v) {
    return static_cast<size_t>(std::count_if(v.begin(), v.end(), [](float s) { return s != 0; }));
}

// Paused, the mix is silence and every voice keeps its place; the master gain scales the whole mix.
TEST_F(MixerFixture, PauseHoldsVoicesAndMasterGainScalesTheMix) {
    mixer.Start(Clip(std::vector<float>(100, 0.5f)), source, 1, true);
    mixer.SetMasterGain(0.5f);
    ExpectSamples(Render(2), {0.25f, 0.25f});
    mixer.SetPaused(true);
    ExpectSamples(Render(200), std::vector<float>(200, 0.0f));
    // Skip obeys the pause too. Otherwise 500 frames would carry the voice past the end of its
    // 100-frame clip.
    mixer.Skip(500);
    ASSERT_EQ(mixer.voices().size(), 1u);
    EXPECT_EQ(mixer.voices()[0].cursor, 2);
    mixer.SetPaused(false);
    const std::vector<float> rest = Render(200);
    // Two frames were heard before the pause, so 100 - 2 are left.
    EXPECT_EQ(NonZero(rest), 98u);
}

TEST_F(MixerFixture, PitchScalesTheLengthOfAPlay) {
    struct Case { float pitch; size_t frames; };
    // The number of frames heard is 1000 / pitch.
    constexpr Case kCases[] = {{1, 1000}, {2, 500}, {0.5f, 2000}, {4, 250}};
    for (auto c : kCases) {
        SCOPED_TRACE(c.pitch);
        source.pitch = c.pitch;
        mixer.Start(Clip(std::vector<float>(1000, 0.5f)), source, 1, true);
        const std::vector<float> out = Render(3000);
        EXPECT_EQ(NonZero(out), c.frames);
        // The last sounding frame is left out of the check: at pitch 0.5 it falls at position
        // 999.5, halfway between the final sample and silence, and comes out as 0.25.
        EXPECT_TRUE(std::all_of(out.begin(), out.begin() + static_cast<long>(c.frames) - 1,
                                [](float s) { return s == 0.5f; }));
        EXPECT_TRUE(mixer.voices().empty());
    }
}

TEST_F(MixerFixture, ResamplesByLinearInterpolation) {
    source.pitch = 0.5f;
    // Output frame n reads clip position n * 0.5. Frame 3, at 1.5, gives (0.4 + 0.8) / 2 = 0.6,
    // and frame 5, at 2.5, gives (0.8 + 0) / 2 = 0.4.
    mixer.Start(Clip({0.0f, 0.4f, 0.8f}), source, 1, true);
    // Halfway points between frames, then the last frame fading towards silence past the end.
    const std::vector<float> expected = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.4f, 0.0f};
    ExpectSamples(Render(7), expected);
}

TEST_F(MixerFixture, VoicesSumWithVolumeAndClipToFullScale) {
    source.volume = 0.5f;
    mixer.Start(Clip(std::vector<float>(4, 0.6f)), source, 1, true);
    mixer.Start(Clip(std::vector<float>(2, 0.6f)), source, 0.5f, true);
    // The voices give 0.6 * 0.5 = 0.3 and 0.6 * 0.5 * 0.5 = 0.15. They add up to 0.45 until the
    // shorter clip ends after two frames.
    ExpectSamples(Render(4), {0.45f, 0.45f, 0.3f, 0.3f});
    source.volume = 4;
    mixer.Start(Clip({0.6f, -0.6f}), source, 1, true);
    // 0.6 * 4 = 2.4 is beyond full scale and is cut to 1, with the sign kept.
    ExpectSamples(Render(2), {1.0f, -1.0f});
}

TEST_F(MixerFixture, MainVoiceLoopsAndIsReplacedByTheNextPlay) {
    source.loop = true;
    mixer.Start(Clip({0.1f, 0.2f}), source, 1, false);
    ExpectSamples(Render(5), {0.1f, 0.2f, 0.1f, 0.2f, 0.1f});
    // The looping voice is replaced at once: had it stayed, its next sample, 0.2, would be added
    // to the 0.5.
    mixer.Start(Clip({0.5f}), source, 1, false);
    ExpectSamples(Render(3), {0.5f, 0.5f, 0.5f});
    ASSERT_EQ(mixer.voices().size(), 1u);
    // The loop flag is read from the source while the voice plays, so clearing it lets the current
    // pass finish and then ends the voice.
    source.loop = false;
    ExpectSamples(Render(2), {0.5f, 0.0f});
}

TEST_F(MixerFixture, SkipAdvancesLikeRender) {
    std::vector<float> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 100;
    source.pitch = 1.5f;
    AudioMixer rendered;
    rendered.Start(Clip(ramp), source, 1, true);
    mixer.Start(Clip(ramp), source, 1, true);
    std::vector<float> scratch(20);
    rendered.Render(scratch);
    // At pitch 1.5 both ways of advancing lead to clip position 30. The ramp has a different value
    // at each frame, so even a small difference in position would show.
    mixer.Skip(20);
    std::vector<float> a(10), b(10);
    rendered.Render(a);
    mixer.Render(b);
    for (size_t i = 0; i < a.size(); ++i) EXPECT_FLOAT_EQ(a[i], b[i]) << i;
    mixer.Skip(1000);
    EXPECT_TRUE(mixer.voices().empty());
}

TEST_F(MixerFixture, StopSourceCountsTheVoicesItSilenced) {
    mixer.Start(Clip(std::vector<float>(10, 0.1f)), source, 1, false);
    mixer.Start(Clip(std::vector<float>(10, 0.1f)), source, 1, true);
    EXPECT_TRUE(mixer.IsPlaying(source));
    // The main voice and the one-shot both count; a second call finds nothing left and returns 0.
    EXPECT_EQ(mixer.StopSource(source), 2u);
    EXPECT_FALSE(mixer.IsPlaying(source));
    EXPECT_EQ(mixer.StopSource(source), 0u);
    EXPECT_EQ(NonZero(Render(10)), 0u);
}

}  // namespace
}  // namespace engine
