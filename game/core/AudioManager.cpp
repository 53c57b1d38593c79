/*
 * Builds the sound table once in Awake and plays from it by name. SetupSources assigns a source to
 * each entry and indexes the entries by clipName; PlaySfx finds the entry and lets its flags
 * decide the pitch and volume.
 */
#include "game/core/AudioManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void AudioManager::Awake() {
    RootManager::Of(world()).Register(*this);
    SetupSources();
}

void AudioManager::Start() { LoadManagers(); }

void AudioManager::SetupSources() {
    if (!sfxClips.empty()) {
        auto& shared = gameObject().AddComponent<engine::AudioSource>();
        shared.playOnAwake = false;
        _mainSfxSource = shared;
    }
    for (SfxClipsClass& sfx : sfxClips) {
        // When two entries share a clipName, the later one is the one played. The loop runs by
        // reference so that the pointer is to the element in sfxClips, not to a copy.
        SfxSources[sfx.clipName] = &sfx;
        if (sfx.randomizePitch || sfx.usingPitch) {
            auto& own = gameObject().AddComponent<engine::AudioSource>();
            own.playOnAwake = false;
            own.clip = sfx.audioClip;
            // The volume sits on the source here, which is why PlaySfx passes 1 for these sounds;
            // the shared source serves clips of different volumes and gets the volume with each
            // play.
            own.volume = sfx.clipVolume;
            sfx.mySource = own;
        } else {
            sfx.mySource = _mainSfxSource;
        }
    }
}

void AudioManager::PlaySfx(const std::string& clipName, float pitch) {
    auto it = SfxSources.find(clipName);
    if (it == SfxSources.end()) return;
    const SfxClipsClass& sfx = *it->second;
    engine::AudioSource* source = sfx.mySource.Get();
    if (!source) return;
    // Random pitch wins when both flags are set, and the caller's pitch is then ignored. A
    // randomizeRange of 0.15 draws between 0.85 and 1.15.
    if (sfx.randomizePitch) {
        source->pitch = world().random().Range(1 - sfx.randomizeRange, 1 + sfx.randomizeRange);
        source->PlayOneShot(sfx.audioClip, 1);
    } else if (sfx.usingPitch) {
        source->pitch = pitch;
        source->PlayOneShot(sfx.audioClip, 1);
    } else {
        source->PlayOneShot(sfx.audioClip, sfx.clipVolume);
    }
}

void AudioManager::Register(engine::ComponentRegistry& registry) {
    registry.Record<SfxClipsClass>("SfxClipsClass")
        .Field("clipName", &SfxClipsClass::clipName)
        .Field("audioClip", &SfxClipsClass::audioClip)
        .Field("clipVolume", &SfxClipsClass::clipVolume)
        .Field("randomizePitch", &SfxClipsClass::randomizePitch)
        .Field("usingPitch", &SfxClipsClass::usingPitch)
        .Field("randomizeRange", &SfxClipsClass::randomizeRange);
    registry.Register<AudioManager>("AudioManager").Field("sfxClips", &AudioManager::sfxClips);
}

}  // namespace game
