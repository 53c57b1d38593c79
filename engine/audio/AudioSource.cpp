/*
 * Forwards a source's plays and stops to the world's AudioSystem, which owns the voices; the
 * component itself keeps only settings. The system is looked up on every call, and without one
 * each request does nothing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    if (!clip) return;
    // The scale is 1 because AudioSystem and the mixer apply the source's own volume; passing it
    // here would count it twice.
    if (AudioSystem* audio = AudioSystem::Find(world())) audio->Play(*this, clip, 1, false);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = AudioSystem::Find(world())) audio->Stop(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    if (AudioSystem* audio = AudioSystem::Find(world())) audio->Play(*this, std::move(oneShot), volumeScale, true);
}

bool AudioSource::isPlaying() const {
    const AudioSystem* audio = AudioSystem::Find(world());
    return audio && audio->IsPlaying(*this);
}

void AudioSource::StopAllUnder(GameObject& root) {
    // `true` includes inactive objects, whose voices may still be sounding.
    for (AudioSource* source : root.GetComponentsInChildren<AudioSource>(true)) source->Stop();
}

void AudioSource::Register(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop);
}

}  // namespace engine
