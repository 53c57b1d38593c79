/*
 * Follows a play from an AudioSource through the world's AudioSystem to the mixer, the recording
 * backend and the world's trace. Play uses the source's own clip and its single main voice, while
 * PlayOneShot adds a voice beside it. Voices move on either with the frames the world runs or when
 * a test calls Render itself. Muting stops what sounds and drops new plays, and in a world without
 * an AudioSystem a play has no effect that can be heard or traced.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// At the default level three overlapping voices add up to 0.75, still below full scale, so a
// sample tells how many of them are sounding.
std::shared_ptr<const AudioClip> Clip(std::string name, size_t frames, float level = 0.25f) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), std::vector<float>(frames, level)});
}

struct AudioFixture : ::testing::Test {
    test::TestWorld world;
    // Has to be declared before audio: AddAudio runs as the initializer of audio and sets this
    // pointer, and a later declaration would reset it to null afterwards.
    RecordingAudioBackend* recorder = nullptr;
    AudioSystem& audio = AddAudio();

    AudioSystem& AddAudio() {
        auto backend = std::make_unique<RecordingAudioBackend>();
        // Taken before the backend is moved into the AudioSystem, which owns it from then on. The
        // pointer is good only as long as that system lives in the world.
        recorder = backend.get();
        return world.AddSystem(std::make_unique<AudioSystem>(world, std::move(backend)));
    }
    AudioSource& Source(const std::string& name, Transform* parent = nullptr) {
        return world.scene().CreateObject(name, parent).AddComponent<AudioSource>();
    }
    // Picks the sound events out of the trace in the order they were traced, because the world may
    // trace other kinds as well.
    std::vector<TraceEvent> Sounds() const {
        std::vector<TraceEvent> out;
        for (const TraceEvent& e : world.traced)
            if (e.kind == "sound") out.push_back(e);
        return out;
    }
};

TEST_F(AudioFixture, OneShotsOverlapAndMixOverTheMainVoice) {
    AudioSource& source = Source("speaker");
    source.clip = Clip("Hum", 100);
    source.Play();
    source.PlayOneShot(Clip("Ding", 50), 1);
    source.PlayOneShot(Clip("Ding", 50), 1);
    EXPECT_EQ(audio.mixer().voices().size(), 3u);
    std::vector<float> out(100);
    audio.Render(out);
    // Frames 0 to 49 hold three voices of 0.25 each; from frame 50 on only the 100-frame Hum is
    // left.
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[49], 0.75f);
    EXPECT_FLOAT_EQ(out[50], 0.25f);
    // A second Play restarts the main voice only; one-shots are not cut by it.
    source.PlayOneShot(Clip("Ding", 50), 1);
    source.Play();
    source.Play();
    // The earlier voices all ran out within the 100 frames rendered above, so these two are the
    // new Ding and one main voice, despite the two calls to Play.
    EXPECT_EQ(audio.mixer().voices().size(), 2u);
}

// Muted: nothing reaches the backend, the trace or the mix; what sounded stops. Unmuted, plays go on.
TEST_F(AudioFixture, MutedPlaysReachNeitherBackendNorTrace) {
    AudioSource& source = Source("speaker");
    source.PlayOneShot(Clip("Ding", 50), 1);
    audio.SetMuted(true);
    EXPECT_TRUE(audio.mixer().voices().empty());
    source.PlayOneShot(Clip("Ding", 50), 1);
    source.clip = Clip("Hum", 100);
    source.Play();
    EXPECT_EQ(recorder->plays.size(), 1u);
    EXPECT_EQ(Sounds().size(), 1u);
    EXPECT_TRUE(audio.mixer().voices().empty());
    audio.SetMuted(false);
    source.PlayOneShot(Clip("Ding", 50), 1);
    EXPECT_EQ(recorder->plays.size(), 2u);
    // One voice and not three: plays made while muted are dropped, not held back until the sound
    // returns.
    EXPECT_EQ(audio.mixer().voices().size(), 1u);
}

TEST_F(AudioFixture, EveryPlayIsRecordedAndTracedWithVolumeAndPitch) {
    struct Case { float volume, scale, pitch; bool oneShot; float recorded; };
    // The recorded volume is the source's volume times the one-shot's scale, so 0.5 * 0.6 gives
    // 0.3. Play takes no scale, and the third row records 0.8 as it is.
    constexpr Case kCases[] = {{1, 1, 1, true, 1}, {0.5f, 0.6f, 1.15f, true, 0.3f}, {0.8f, 1, 2, false, 0.8f}};
    AudioSource& source = Source("speaker");
    // Lets some time pass first, so that a play recorded with time 0 would be noticed.
    world.Run(0.5);
    for (auto c : kCases) {
        source.volume = c.volume;
        source.pitch = c.pitch;
        if (c.oneShot) {
            source.PlayOneShot(Clip("Pop", 10), c.scale);
        } else {
            source.clip = Clip("Pop", 10);
            source.Play();
        }
    }
    ASSERT_EQ(recorder->plays.size(), std::size(kCases));
    const std::vector<TraceEvent> sounds = Sounds();
    ASSERT_EQ(sounds.size(), std::size(kCases));
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(i);
        const AudioPlay& play = recorder->plays[i];
        EXPECT_EQ(play.clip, "Pop");
        EXPECT_EQ(play.objectName, "speaker");
        EXPECT_EQ(play.object.Get(), &source.gameObject());
        EXPECT_FLOAT_EQ(play.volume, kCases[i].recorded);
        EXPECT_FLOAT_EQ(play.pitch, kCases[i].pitch);
        EXPECT_EQ(play.oneShot, kCases[i].oneShot);
        EXPECT_DOUBLE_EQ(play.time, world.time().time());
        EXPECT_EQ(sounds[i].data.at("clip"), "Pop");
        EXPECT_EQ(sounds[i].data.at("object"), "speaker");
        EXPECT_FLOAT_EQ(sounds[i].data.at("volume").get<float>(), kCases[i].recorded);
        EXPECT_FLOAT_EQ(sounds[i].data.at("pitch").get<float>(), kCases[i].pitch);
    }
}

TEST_F(AudioFixture, PitchChangeReachesPlaysStillSounding) {
    AudioSource& source = Source("speaker");
    source.PlayOneShot(Clip("Long", 1000), 1);
    std::vector<float> out(400);
    audio.Render(out);
    source.pitch = 2;
    // The buffer is still full of 0.25 from the first render, so the 0 at frame 300 also shows
    // that silence is written once the voice has ended.
    audio.Render(out);
    // 600 frames were left; at pitch 2 they last 300.
    EXPECT_FLOAT_EQ(out[299], 0.25f);
    EXPECT_FLOAT_EQ(out[300], 0.0f);
}

TEST_F(AudioFixture, VoicesRunTheirCourseInRealTime) {
    AudioSource& fast = Source("fast");
    AudioSource& slow = Source("slow");
    slow.pitch = 0.5f;
    // 0.1 s of sound: over in 0.1 s at pitch 1 and in 0.2 s at pitch 0.5.
    fast.PlayOneShot(Clip("Tick", kAudioSampleRate / 10));
    slow.PlayOneShot(Clip("Tick", kAudioSampleRate / 10));
    // Nothing calls Render here; the world's frames alone move the voices on. The checks keep some
    // distance from the exact ends: after 5 frames both sound, after 7 the fast one is over, and
    // after 13 the slow one too.
    world.RunFrames(5);
    EXPECT_TRUE(fast.isPlaying());
    world.RunFrames(2);
    EXPECT_FALSE(fast.isPlaying());
    EXPECT_TRUE(slow.isPlaying());
    world.RunFrames(6);
    EXPECT_FALSE(slow.isPlaying());
}

TEST_F(AudioFixture, StopAllUnderSilencesTheSubtreeOnly) {
    AudioSource& root = Source("manager");
    AudioSource& child = Source("child", &root.transform());
    AudioSource& hidden = Source("hidden", &child.transform());
    AudioSource& other = Source("other");
    // Being inactive doesn't take an object out of the subtree: its stop is recorded below like
    // the others.
    hidden.gameObject().SetActive(false);
    for (AudioSource* s : {&root, &child, &hidden, &other}) s->PlayOneShot(Clip("Hum", 10000));
    child.clip = Clip("Loop", 100);
    child.loop = true;
    child.Play();

    AudioSource::StopAllUnder(root.gameObject());

    EXPECT_FALSE(root.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    EXPECT_FALSE(hidden.isPlaying());
    EXPECT_TRUE(other.isPlaying());
    // One stop for each source in the subtree, parents before children, and none for "other".
    ASSERT_EQ(recorder->stops.size(), 3u);
    EXPECT_EQ(recorder->stops[0].objectName, "manager");
    EXPECT_EQ(recorder->stops[1].objectName, "child");
    // The child had a one-shot and its looping main voice.
    EXPECT_EQ(recorder->stops[1].voicesStopped, 2u);
    EXPECT_EQ(recorder->stops[2].objectName, "hidden");
}

TEST_F(AudioFixture, PlayOnAwakeStartsTheClipWhenTheObjectWakes) {
    AudioSource* source = nullptr;
    {
        // The scope holds Awake back until its closing brace, so the clip and the loop flag, set
        // after the component was added, are in place when the source wakes. No flag is set to ask
        // for this play, so playing on waking is the default.
        Scene::ConstructionScope scope(world.scene());
        source = &Source("ambience");
        source->clip = Clip("Wind", 100);
        source->loop = true;
    }
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(recorder->plays.size(), 1u);
    EXPECT_EQ(recorder->plays[0].clip, "Wind");
    // The play on waking uses the main voice, as Play does.
    EXPECT_FALSE(recorder->plays[0].oneShot);
}

TEST_F(AudioFixture, VoicesEndWithTheirSource) {
    AudioSource& source = Source("speaker");
    source.PlayOneShot(Clip("Hum", 10000));
    world.scene().Destroy(source.gameObject());
    world.RunFrames(1);
    world.RunFrames(1);
    EXPECT_TRUE(audio.mixer().voices().empty());
    // Starts at 1.0, so the zeros expected below have to be written by Render.
    std::vector<float> out(10, 1.0f);
    audio.Render(out);
    EXPECT_EQ(out, std::vector<float>(10, 0.0f));
}

// A plain test without the fixture, because AudioFixture would add the AudioSystem whose absence
// is the point here.
TEST(AudioWithoutSystem, SourcesPlaySilently) {
    test::TestWorld world;
    auto& source = world.scene().CreateObject("speaker").AddComponent<AudioSource>();
    source.clip = Clip("Hum", 100);
    source.Play();
    source.PlayOneShot(source.clip);
    EXPECT_FALSE(source.isPlaying());
    for (const TraceEvent& e : world.traced) EXPECT_NE(e.kind, "sound");
}

}  // namespace
}  // namespace engine
