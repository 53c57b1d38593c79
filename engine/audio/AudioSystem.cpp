/*
 * Connects sources, mixer and backend. A play is reported to the backend and the trace before its
 * voice starts, and OnInput then has the backend advance the voices by the real time that passed.
 */
#include "engine/audio/AudioSystem.h"

#include <cmath>
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : owner(world), device(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

void AudioSystem::Play(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale, bool oneShot) {
    if (muted) return;
    GameObject& object = source.gameObject();
    const float volume = source.volume * volumeScale;
    device->OnPlay(AudioPlay{clip->name, Ref<GameObject>(object), object.name(), volume, source.pitch, oneShot,
                          owner.time().time()});
    owner.trace().Emit("sound", {{"clip", clip->name},
                                 {"object", object.name()},
                                 {"volume", volume},
                                 {"pitch", source.pitch}});
    // Moving the clip has to come last, as both reports above read its name.
    voices.Start(std::move(clip), source, volumeScale, oneShot);
}

void AudioSystem::SetMuted(bool value) {
    // Clears voices only on the change to muted; they do not come back on unmuting.
    if (value && !muted) voices.Clear();
    muted = value;
}

void AudioSystem::Stop(AudioSource& source) {
    GameObject& object = source.gameObject();
    const size_t stopped = voices.StopSource(source);
    device->OnStop(AudioStop{Ref<GameObject>(object), object.name(), stopped, owner.time().time()});
}

void AudioSystem::OnInput(World& world) {
    // Unscaled time keeps sound at normal speed when game time is slowed. A frame of 1/144 s owes
    // 306.25 output frames: 306 are pumped and 0.25 is carried over.
    framesOwed += static_cast<double>(world.time().unscaledDeltaTime()) * kAudioSampleRate;
    const double due = std::floor(framesOwed);
    framesOwed -= due;
    device->Pump(voices, static_cast<size_t>(due));
}

}  // namespace engine
