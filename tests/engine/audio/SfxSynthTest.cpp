/*
 * Checks the sound synthesizer by measuring what it renders, not by comparing with stored samples.
 * JSON parameters go through Parse and Render to a clip, and the helpers read pitch from zero
 * crossings, loudness from RMS and the strength of a single frequency from a Goertzel filter.
 * Parameter errors are checked by their exact text. The last tests load clips through
 * ResourceStore instead, where RegisterKind runs before the first Load: one set covers the game's
 * own sounds, the other a missing and a broken file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "engine/assets/AssetError.h"
#include "engine/assets/ResourceStore.h"
#include "engine/audio/SfxSynth.h"

namespace engine {
namespace {

using nlohmann::json;

AudioClip Synth(const json& params) { return SfxSynth::Render(SfxSynth::Parse(params, "test.sfx.json"), "test"); }

// One layer with a flat level: no decay, full sustain and 10 ms ramps at both ends, so
// measurements over the clip reflect the waveform and not the envelope.
json Tone(const std::string& wave, double startHz, double endHz, double duration = 0.5) {
    return {{"duration", duration},
            {"layers", {{{"wave", wave}, {"startHz", startHz}, {"endHz", endHz},
                         {"attack", 0.01}, {"decay", 0}, {"sustain", 1}, {"release", 0.01}}}}};
}

/// Power of one frequency over a stretch of samples (Goertzel).
double PowerAt(const std::vector<float>& s, size_t begin, size_t end, double hz) {
    // Angle the wave advances per sample, in radians.
    const double w = 2 * std::numbers::pi * hz / kAudioSampleRate;
    double a = 0, b = 0;
    for (size_t i = begin; i < end; ++i) {
        // Here a is the newest filter state and b the one before it, so b must take the old a
        // before a is overwritten.
        const double c = s[i] + 2 * std::cos(w) * a - b;
        b = a;
        a = c;
    }
    // Squared magnitude from the last two states; the phase drops out, so a layer may start
    // anywhere in its cycle. It is not divided by the length, so compare only results taken over
    // equally long stretches.
    return a * a + b * b - 2 * std::cos(w) * a * b;
}

// Counts sign changes between neighbouring samples, two per cycle of a plain wave. Zero counts as
// positive, so a silent stretch adds nothing.
size_t ZeroCrossings(const std::vector<float>& s, size_t begin, size_t end) {
    size_t n = 0;
    for (size_t i = begin + 1; i < end; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

// The range must not be empty, because the sum is divided by its length.
double Rms(const std::vector<float>& s, size_t begin, size_t end) {
    double e = 0;
    for (size_t i = begin; i < end; ++i) e += double{s[i]} * s[i];
    return std::sqrt(e / static_cast<double>(end - begin));
}

TEST(SfxSynth, SameParametersGiveTheSameSamples) {
    json noisy = Tone("noise", 3000, 500);
    const AudioClip a = Synth(noisy), b = Synth(noisy);
    EXPECT_EQ(a.samples, b.samples);
    // The first two renders leave the seed out and must agree, so the default seed is fixed; 2 has
    // to differ from that default.
    noisy["seed"] = 2;
    EXPECT_NE(Synth(noisy).samples, a.samples);
}

TEST(SfxSynth, LengthFollowsTheDuration) {
    // 0.25 s x 44100 samples per second = 11025 frames.
    EXPECT_EQ(Synth(Tone("sine", 440, 440, 0.25)).frameCount(), 11025u);
    EXPECT_EQ(Synth(Tone("saw", 440, 440, 1)).frameCount(), 44100u);
}

TEST(SfxSynth, EveryWaveformSoundsAtItsFrequency) {
    // Noise is left out because it has no single pitch to measure.
    for (const char* wave : {"sine", "square", "saw", "triangle"}) {
        SCOPED_TRACE(wave);
        const AudioClip clip = Synth(Tone(wave, 1000, 1000));
        const size_t n = clip.frameCount();
        // 0.5 s at 1 kHz crosses zero about a thousand times.
        EXPECT_NEAR(static_cast<double>(ZeroCrossings(clip.samples, 0, n)), 1000, 10);
        // 1500 and 700 Hz are not multiples of 1000 Hz, so the overtones of the square, saw and
        // triangle do not fall on them. Over 0.5 s all three probes complete whole cycles (500,
        // 750 and 350), which keeps the fundamental from leaking into the other two.
        const double fundamental = PowerAt(clip.samples, 0, n, 1000);
        EXPECT_GT(fundamental, 100 * PowerAt(clip.samples, 0, n, 1500));
        EXPECT_GT(fundamental, 100 * PowerAt(clip.samples, 0, n, 700));
    }
}

TEST(SfxSynth, GlideMovesTheFrequencyFromStartToEnd) {
    const AudioClip clip = Synth(Tone("sine", 200, 1600, 1));
    // A tenth of this one-second clip is 4410 samples, or 0.1 s.
    const size_t tenth = clip.frameCount() / 10;
    const size_t early = ZeroCrossings(clip.samples, 0, tenth);
    const size_t late = ZeroCrossings(clip.samples, clip.frameCount() - tenth, clip.frameCount());
    // Exponential: the first tenth averages about 221 Hz, the last about 1450 Hz.
    EXPECT_NEAR(static_cast<double>(early) / 0.1 / 2, 221, 10);
    // Crossings / 0.1 s / 2 per cycle gives Hz, so one crossing more or less shifts the result by
    // 5 Hz. A linear glide would average about 270 Hz in the first tenth and 1530 Hz in the last,
    // outside both tolerances.
    EXPECT_NEAR(static_cast<double>(late) / 0.1 / 2, 1450, 30);
}

// For noise the frequency sets where the energy lies, not a pitch, so the test compares two bands
// instead of expecting an exact count.
TEST(SfxSynth, NoiseBandFollowsItsFrequency) {
    const AudioClip low = Synth(Tone("noise", 300, 300));
    const AudioClip high = Synth(Tone("noise", 8000, 8000));
    const size_t n = low.frameCount();
    EXPECT_GT(ZeroCrossings(high.samples, 0, n), 4 * ZeroCrossings(low.samples, 0, n));
    EXPECT_GT(PowerAt(low.samples, 0, n, 250), 10 * PowerAt(low.samples, 0, n, 5000));
}

TEST(SfxSynth, EnvelopeShapesTheLevel) {
    const json params = {{"duration", 1.0},
                         {"volume", 0.5},
                         {"layers", {{{"wave", "square"}, {"startHz", 100}, {"attack", 0.1}, {"decay", 0.1},
                                      {"sustain", 0.5}, {"release", 0.2}}}}};
    // Timeline: attack to 0.1 s, decay to 0.2 s, sustain at half level to 0.8 s, then release to
    // 1.0 s.
    const AudioClip clip = Synth(params);
    const auto at = [](double seconds) { return static_cast<size_t>(seconds * kAudioSampleRate); };
    // A square's RMS is its amplitude: volume x envelope.
    EXPECT_NEAR(Rms(clip.samples, at(0.4), at(0.7)), 0.25, 0.01);
    // Halfway through the attack the level is still climbing; a linear rise to 0.25 has an RMS of
    // about 0.14.
    EXPECT_LT(Rms(clip.samples, 0, at(0.05)), 0.2);
    // This window straddles the peak at 0.1 s, where the envelope reaches 1 and the level is the
    // volume, 0.5. The ramps on both sides pull the average slightly lower.
    EXPECT_NEAR(Rms(clip.samples, at(0.09), at(0.11)), 0.49, 0.02);
    const float peak = *std::max_element(clip.samples.begin(), clip.samples.end());
    EXPECT_LE(peak, 0.5f + 0.05f);  // the smoothed edges overshoot a little
    // The release must bring the clip down to near zero by its last sample, or playback would end
    // in a click.
    EXPECT_LT(std::abs(clip.samples.back()), 0.001f);
}

TEST(SfxSynth, LayersStartAtTheirDelayAndSum) {
    const json params = {{"duration", 0.4},
                         {"layers", {{{"wave", "sine"}, {"startHz", 500}, {"length", 0.12}},
                                     {{"wave", "sine"}, {"startHz", 2000}, {"delay", 0.2}, {"length", 0.2}}}}};
    const AudioClip clip = Synth(params);
    // n is 17640 frames and q is 4410, or 0.1 s. The first layer covers 0 to 0.12 s, the second
    // 0.2 to 0.4 s.
    const size_t n = clip.frameCount(), q = n / 4;
    EXPECT_GT(PowerAt(clip.samples, 0, q, 500), 100 * PowerAt(clip.samples, 0, q, 2000));
    // From 0.12 s (q + q/5 = 5292) to 0.2 s neither layer sounds. The comparison is exact, so even
    // a tiny leftover from the first layer fails it.
    EXPECT_EQ(Rms(clip.samples, q + q / 5, 2 * q), 0.0);
    EXPECT_GT(PowerAt(clip.samples, 2 * q, n, 2000), 100 * PowerAt(clip.samples, 2 * q, n, 500));
}

TEST(SfxSynth, BadParametersNameTheFileAndPointer) {
    const json layer = {{"wave", "sine"}, {"startHz", 440}};
    struct Case { json params; std::string message; };
    // Each case breaks one rule and keeps the rest valid, so the message can only come from that
    // rule. In the last two, 0.5 + 0.6 = 1.1 s overruns a one-second clip; a layer without a
    // length spans the whole clip.
    const Case kCases[] = {
        {json::array(), "test.sfx.json: expected an object"},
        {{{"layers", {layer}}}, "test.sfx.json: missing field \"duration\""},
        {{{"duration", "long"}, {"layers", {layer}}}, "test.sfx.json: /duration: expected a number"},
        {{{"duration", 20}, {"layers", {layer}}}, "test.sfx.json: /duration: must be in (0, 10]"},
        {{{"duration", 1}, {"layers", json::array()}}, "test.sfx.json: /layers: expected a non-empty array"},
        {{{"duration", 1}, {"pitch", 2}, {"layers", {layer}}}, "test.sfx.json: /pitch: unknown field"},
        {{{"duration", 1}, {"seed", -1}, {"layers", {layer}}},
         "test.sfx.json: /seed: expected a whole number from 0 to 4294967295"},
        {{{"duration", 1}, {"layers", {{{"wave", "organ"}, {"startHz", 440}}}}},
         "test.sfx.json: /layers/0/wave: expected one of sine, square, saw, triangle, noise"},
        {{{"duration", 1}, {"layers", {layer, {{"wave", "sine"}}}}},
         "test.sfx.json: /layers/1: missing field \"startHz\""},
        {{{"duration", 1}, {"layers", {{{"wave", "sine"}, {"startHz", 0}}}}},
         "test.sfx.json: /layers/0/startHz: must be in (0, 20000]"},
        {{{"duration", 1}, {"layers", {{{"wave", "sine"}, {"startHz", 440}, {"delay", 0.5}, {"length", 0.6}}}}},
         "test.sfx.json: /layers/0: delay + length run past the duration"},
        {{{"duration", 1}, {"layers", {{{"wave", "sine"}, {"startHz", 440}, {"attack", 0.5}, {"release", 0.6}}}}},
         "test.sfx.json: /layers/0: attack + decay + release exceed the layer's length"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.params.dump());
        try {
            SfxSynth::Parse(c.params, "test.sfx.json");
            // Reached only when Parse accepts the bad input. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

/// The sounds the game plays, as shipped in content/Audio.
class ShippedSounds : public ::testing::TestWithParam<const char*> {
protected:
    // Registers the clip loader before a test body can call Load. The store is already built here,
    // since members are initialized before the constructor body runs.
    ShippedSounds() { SfxSynth::RegisterKind(store); }
    ResourceStore store{std::filesystem::path(POURBALL_SOURCE_DIR) / "content"};
};

TEST_P(ShippedSounds, AreShortAudibleAndEndQuietly) {
    const std::string name = GetParam();
    auto clip = store.Load<AudioClip>("Audio/" + name);
    // Fatal on purpose: the checks below dereference the clip.
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, name);
    EXPECT_LE(clip->length(), 1.5);
    float peak = 0;
    for (float s : clip->samples) {
        // Has to come before the peak: std::max keeps the old peak when compared with NaN, so a
        // NaN sample would otherwise go unnoticed.
        ASSERT_TRUE(std::isfinite(s));
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.2f);
    EXPECT_LT(peak, 1.0f);  // never driven into clipping
    // 44100 / 200 = 220 samples, about the last 5 ms.
    const size_t tail = kAudioSampleRate / 200;
    EXPECT_LT(Rms(clip->samples, clip->frameCount() - tail, clip->frameCount()), 0.02);
}

// A sound is checked only if it is listed here, by its name under Audio without the extension.
INSTANTIATE_TEST_SUITE_P(Game, ShippedSounds,
                         ::testing::Values("Swipe", "BallHit", "BallDrop", "Success", "Pop", "Pouring", "CoinCollect",
                                           "TriggerStep", "Death", "LevelFail", "LevelSuccess", "Button"));

TEST(SfxSynthKind, MissingAndBrokenFiles) {
    const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "sfx_kind";
    std::filesystem::create_directories(root / "Audio");
    // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
    // before the store reads it.
    std::ofstream(root / "Audio/Broken.sfx.json") << "{ \"duration\": ";
    ResourceStore store(root);
    SfxSynth::RegisterKind(store);
    // A missing file is an ordinary null result, while a file that exists but cannot be parsed
    // throws.
    EXPECT_EQ(store.Load<AudioClip>("Audio/Missing"), nullptr);
    try {
        store.Load<AudioClip>("Audio/Broken");
        ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
        // rfind with position 0 tests for a prefix: the message must begin with the file name, and
        // the parser's own details may follow.
        EXPECT_EQ(std::string(e.what()).rfind(store.FileName<AudioClip>("Audio/Broken") + ": invalid JSON", 0), 0u)
            << e.what();
    }
}

}  // namespace
}  // namespace engine
