#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

/// The world's audio: the mixer with every voice, and the backend that hears it. Every play is told to
/// the backend and emitted as a "sound" trace event (clip, object, volume, pitch). At the start of each
/// frame the backend pulls the frame's real time worth of output from the mixer.
class AudioSystem : public System {
public:
    explicit AudioSystem(World& world, std::unique_ptr<AudioBackend> backend = nullptr);

    /// The world's audio system, or nullptr when it has none (then sources play silently).
    static AudioSystem* Find(World& world) { return world.GetSystem<AudioSystem>(); }

    void Play(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale, bool oneShot);
    void Stop(AudioSource& source);
    bool IsPlaying(const AudioSource& source) const { return voices.IsPlaying(source); }

    /// Mixes the next out.size() frames on demand (for a loopback device or a test); voices advance.
    void Render(std::span<float> out) { voices.Render(out); }
    AudioMixer& mixer() { return voices; }
    /// While muted, plays are dropped before they reach the backend or the trace, and what sounds
    /// already is silenced.
    void SetMuted(bool value);
    bool isMuted() const { return muted; }
    AudioBackend& backend() { return *device; }

    void OnInput(World& world) override;

private:
    World& owner;
    std::unique_ptr<AudioBackend> device;
    AudioMixer voices;
    double framesOwed = 0;
    bool muted = false;  // fraction of a frame carried to the next pump, so no time is lost
};

}  // namespace engine
