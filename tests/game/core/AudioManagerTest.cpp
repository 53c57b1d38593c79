/*
 * Checks how the audio manager turns its table of sounds into audio sources and plays them by
 * name. A fixture puts a recording backend under a real audio system, so the tests read back the
 * clip, volume and pitch of each play instead of listening. The manager makes its sources from the
 * table as it wakes, so the table has to be in place before that. Plain sounds share one source,
 * while sounds with a changing pitch get their own. The last test runs the same path with the
 * table from the content folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <vector>
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SfxSynth.h"
#include "engine/core/Random.h"
#include "game/core/AudioManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::AudioSource;

// The name is what the recorder reports for a play, so tests tell clips apart by it; the constant
// samples only give the clip some length.
std::shared_ptr<const engine::AudioClip> Clip(std::string name) {
    return std::make_shared<const engine::AudioClip>(engine::AudioClip{std::move(name), std::vector<float>(4410, 0.1f)});
}

// Leaves `randomizeRange` at its default, which the random pitch test shows to be 0.15 on either
// side of 1.
SfxClipsClass Sfx(std::string name, std::shared_ptr<const engine::AudioClip> clip, float volume,
                  bool randomizePitch = false, bool usingPitch = false) {
    SfxClipsClass sfx;
    sfx.clipName = std::move(name);
    sfx.audioClip = std::move(clip);
    sfx.clipVolume = volume;
    sfx.randomizePitch = randomizePitch;
    sfx.usingPitch = usingPitch;
    return sfx;
}

struct AudioManagerFixture : ::testing::Test {
    // Fixed, so that a test can start a second generator from the same seed and predict the
    // pitches the world draws.
    static constexpr uint64_t kSeed = 7;
    engine::test::TestWorld world{kSeed};
    engine::RecordingAudioBackend* recorder = nullptr;

    AudioManagerFixture() {
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // The raw pointer is taken before the backend is moved into the system. From then on the
        // world owns the backend through that system, so `recorder` is valid only as long as
        // `world` is.
        recorder = backend.get();
        world.AddSystem(std::make_unique<engine::AudioSystem>(world, std::move(backend)));
    }

    /// A manager whose table is set before it wakes, as the scene sets it.
    AudioManager& Manager(std::vector<SfxClipsClass> table) {
        AudioManager* manager = nullptr;
        {
            // Holds back the waking of new components until the scope closes. If the table were
            // filled after the closing brace, the manager would wake with an empty table and make
            // no sources.
            engine::Scene::ConstructionScope scope(world.scene());
            manager = &world.scene().CreateObject("AudioManager").AddComponent<AudioManager>();
            manager->sfxClips = std::move(table);
        }
        return *manager;
    }
    // The tests rely on the order of this list: the shared source comes first, and the sources of
    // single sounds follow it.
    static std::vector<AudioSource*> Sources(AudioManager& m) { return m.gameObject().GetComponents<AudioSource>(); }
};

TEST_F(AudioManagerFixture, RegistersItselfWhenCreated) {
    AudioManager& manager = Manager({});
    EXPECT_EQ(RootManager::Of(world).audioManager(), &manager);
}

TEST_F(AudioManagerFixture, EmptyTableMakesNoSourcesAndPlaysNothing) {
    AudioManager& manager = Manager({});
    EXPECT_TRUE(Sources(manager).empty());
    manager.PlaySfx("Swipe", 1);
    EXPECT_TRUE(recorder->plays.empty());
}

TEST_F(AudioManagerFixture, UnknownNameDoesNothing) {
    AudioManager& manager = Manager({Sfx("Pop", Clip("Pop"), 1)});
    manager.PlaySfx("Missing", 1);
    // Names are matched with their case, so "pop" does not find "Pop".
    manager.PlaySfx("pop", 1);
    EXPECT_TRUE(recorder->plays.empty());
    for (const auto& e : world.traced) EXPECT_NE(e.kind, "sound");
}

TEST_F(AudioManagerFixture, PlainSoundsShareOneSourceAtTheirClipVolume) {
    AudioManager& manager = Manager({Sfx("Pop", Clip("PopClip"), 0.4f), Sfx("Button", Clip("ButtonClip"), 0.7f),
                                     Sfx("Swipe", Clip("SwipeClip"), 0.5f, true)});
    // Three sounds need two sources: Pop and Button share the first, and Swipe has its own because
    // its pitch is randomized.
    ASSERT_EQ(Sources(manager).size(), 2u);
    AudioSource* shared = Sources(manager)[0];
    EXPECT_EQ(manager.SfxSources.at("Pop")->mySource.Get(), shared);
    EXPECT_EQ(manager.SfxSources.at("Button")->mySource.Get(), shared);
    EXPECT_FALSE(shared->playOnAwake);

    // Played first so that a random pitch has already been used when the plain sounds follow; if
    // it leaked to the shared source, their pitch checks would fail.
    manager.PlaySfx("Swipe", 1);
    // The 2.5 has no effect, because Pop has neither pitch flag set.
    manager.PlaySfx("Pop", 2.5f);
    manager.PlaySfx("Button", 1);
    manager.PlaySfx("Pop", 1);
    ASSERT_EQ(recorder->plays.size(), 4u);
    const struct { const char* clip; float volume; } kExpected[] = {{"PopClip", 0.4f}, {"ButtonClip", 0.7f}, {"PopClip", 0.4f}};
    for (size_t i = 0; i < std::size(kExpected); ++i) {
        // Index 0 is the Swipe, whose pitch is random, so the expected rows start at the second
        // play.
        const engine::AudioPlay& play = recorder->plays[i + 1];
        EXPECT_EQ(play.clip, kExpected[i].clip);
        EXPECT_FLOAT_EQ(play.volume, kExpected[i].volume);
        EXPECT_FLOAT_EQ(play.pitch, 1);  // the shared source's pitch never changes
        EXPECT_TRUE(play.oneShot);
    }
    EXPECT_FLOAT_EQ(shared->pitch, 1);
    // One-shots overlap: both Pops and the Button are sounding on the shared source together.
    EXPECT_EQ(world.GetSystem<engine::AudioSystem>()->mixer().voices().size(), 4u);
}

TEST_F(AudioManagerFixture, RandomPitchIsDrawnFromTheWorldsRandomWithinTheRange) {
    AudioManager& manager = Manager({Sfx("Hit", Clip("HitClip"), 0.8f, true, true)});
    // The shared source is made even though no sound in this table uses it, so the sound's own
    // source is the second.
    ASSERT_EQ(Sources(manager).size(), 2u);
    AudioSource* own = manager.SfxSources.at("Hit")->mySource.Get();
    EXPECT_EQ(own, Sources(manager)[1]);
    EXPECT_FLOAT_EQ(own->volume, 0.8f);
    EXPECT_EQ(own->clip->name, "HitClip");
    EXPECT_FALSE(own->playOnAwake);

    // Replays the world's draws, one for each play and with the same limits. Another draw from the
    // world's generator, before or between the plays, would shift the sequence and break the
    // comparison.
    engine::Random expected(kSeed);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
        manager.PlaySfx("Hit", 3);  // randomizePitch wins over usingPitch; the caller's pitch is ignored
        const engine::AudioPlay& play = recorder->plays.back();
        EXPECT_FLOAT_EQ(play.pitch, expected.Range(0.85f, 1.15f));
        EXPECT_GE(play.pitch, 0.85f);
        EXPECT_LE(play.pitch, 1.15f);
        EXPECT_FLOAT_EQ(play.volume, 0.8f);  // the source's own volume at full scale
        EXPECT_EQ(play.object.Get(), &manager.gameObject());
        seen.insert(play.pitch);
    }
    // Shows that a new pitch is drawn for each play, where a single draw kept for the sound would
    // leave one value in the set.
    EXPECT_GT(seen.size(), 100u);
}

TEST_F(AudioManagerFixture, RandomizeRangeSetsTheHalfWidth) {
    SfxClipsClass wide = Sfx("Wide", Clip("WideClip"), 1, true);
    // Pitches now run from 1 - 0.5 to 1 + 0.5.
    wide.randomizeRange = 0.5f;
    AudioManager& manager = Manager({wide});
    // Both start outside the range on the far side, so the first play replaces them.
    float low = 2, high = 0;
    for (int i = 0; i < 300; ++i) {
        manager.PlaySfx("Wide", 1);
        low = std::min(low, recorder->plays.back().pitch);
        high = std::max(high, recorder->plays.back().pitch);
    }
    // The outer limits prove that the range is kept, and the inner ones that it is used nearly to
    // its ends. The seed is fixed, so the 300 draws are the same in each run.
    EXPECT_GE(low, 0.5f);
    EXPECT_LT(low, 0.6f);
    EXPECT_LE(high, 1.5f);
    EXPECT_GT(high, 1.4f);
}

TEST_F(AudioManagerFixture, UsingPitchTakesTheCallersPitch) {
    AudioManager& manager = Manager({Sfx("Whoosh", Clip("WhooshClip"), 0.6f, false, true)});
    AudioSource* own = manager.SfxSources.at("Whoosh")->mySource.Get();
    manager.PlaySfx("Whoosh", 1.7f);
    manager.PlaySfx("Whoosh", 0.5f);
    ASSERT_EQ(recorder->plays.size(), 2u);
    EXPECT_FLOAT_EQ(recorder->plays[0].pitch, 1.7f);
    EXPECT_FLOAT_EQ(recorder->plays[1].pitch, 0.5f);
    EXPECT_FLOAT_EQ(recorder->plays[1].volume, 0.6f);
    // The first play is still sounding and now runs at the new pitch too.
    EXPECT_FLOAT_EQ(own->pitch, 0.5f);
    // The second play did not cut off the first, although both went through the same source.
    EXPECT_EQ(world.GetSystem<engine::AudioSystem>()->mixer().voices().size(), 2u);
}

// Sounds are looked up by name, so the later element takes the place of the earlier one. Sources
// are made for each element of the table, so the first "Hit" still has one, though playing the
// name no longer reaches it.
TEST_F(AudioManagerFixture, DuplicateNamesPlayTheLaterAndBothGetSources) {
    AudioManager& manager = Manager({Sfx("Hit", Clip("First"), 1, true), Sfx("Hit", Clip("Second"), 0.3f, false, true)});
    // The shared source plus one of its own for each pitched element.
    EXPECT_EQ(Sources(manager).size(), 3u);
    // The pitch reaches the play because the later element has `usingPitch` set; the earlier one
    // would have drawn a random pitch.
    manager.PlaySfx("Hit", 1.25f);
    ASSERT_EQ(recorder->plays.size(), 1u);
    EXPECT_EQ(recorder->plays[0].clip, "Second");
    EXPECT_FLOAT_EQ(recorder->plays[0].pitch, 1.25f);
    EXPECT_FLOAT_EQ(recorder->plays[0].volume, 0.3f);
}

TEST_F(AudioManagerFixture, StoppingEverySourceUnderTheManagerSilencesAllItsSounds) {
    // One plain and one pitched sound, so that two different sources are playing and both have to
    // be stopped.
    AudioManager& manager = Manager({Sfx("Pop", Clip("PopClip"), 1), Sfx("Hit", Clip("HitClip"), 1, true)});
    manager.PlaySfx("Pop", 1);
    manager.PlaySfx("Hit", 1);
    AudioSource::StopAllUnder(manager.gameObject());
    for (AudioSource* s : Sources(manager)) EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(recorder->stops.size(), 2u);
}

TEST_F(AudioManagerFixture, ShippedTableHasTheTwelveSounds) {
    engine::ComponentRegistry registry;
    // The registry has to know AudioManager, and the store both asset kinds, before the template
    // is loaded: the template names the component and its clips.
    AudioManager::Register(registry);
    engine::ResourceStore store(std::filesystem::path(POURBALL_SOURCE_DIR) / "content");
    engine::SfxSynth::RegisterKind(store);
    engine::Template::RegisterKind(store, registry);
    auto prefab = store.Load<engine::Template>("Prefabs/Managers/AudioManager");
    ASSERT_TRUE(prefab);
    // No construction scope is needed here, as Instantiate fills in the table before the manager
    // wakes; the sources checked below depend on that.
    auto* manager = engine::Instantiate(world, *prefab).GetComponent<AudioManager>();
    ASSERT_NE(manager, nullptr);
    for (const char* name : {"Swipe", "BallHit", "BallDrop", "Success", "Pop", "Pouring", "CoinCollect",
                             "TriggerStep", "Death", "LevelFail", "LevelSuccess", "Button"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(manager->SfxSources.count(name), 1u);
        const SfxClipsClass& sfx = *manager->SfxSources.at(name);
        ASSERT_TRUE(sfx.audioClip);
        EXPECT_EQ(sfx.audioClip->name, name);
        // Counting before and after ties the new play to this name, since the recorder keeps the
        // plays of earlier rounds.
        const size_t before = recorder->plays.size();
        manager->PlaySfx(name, 1);
        ASSERT_EQ(recorder->plays.size(), before + 1);
        EXPECT_EQ(recorder->plays.back().clip, name);
    }
    // Twelve different names were found above, so a table of exactly twelve has no extra and no
    // duplicate entry.
    EXPECT_EQ(manager->sfxClips.size(), 12u);
}

}  // namespace
}  // namespace game
