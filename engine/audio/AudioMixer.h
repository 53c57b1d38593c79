#pragma once
// The software mixer: the voices that sound now and the one place where they advance. A voice's cursor
// counts clip frames and moves by its source's pitch per output frame (linear interpolation between
// frames), so pitch 2 ends a clip in half the frames. Output is the sum of the voices, clipped to [-1, 1].
// Deterministic: the same plays and the same render calls give the same samples.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource;

class AudioMixer {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        Ref<AudioSource> source;  ///< volume and pitch come from here; a voice dies with its source
        float volumeScale = 1;
        bool oneShot = false;     ///< false: the source's main voice (the only one that may loop)
        double cursor = 0;        ///< position in clip frames
    };

    /// Adds a voice from the start of its clip. A new main voice replaces the source's previous one.
    void Start(std::shared_ptr<const AudioClip> clip, AudioSource& source, float volumeScale, bool oneShot);
    /// Removes every voice of `source`; returns how many were sounding.
    size_t StopSource(const AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    /// Removes every voice.
    void Clear() { current.clear(); }
    const std::vector<Voice>& voices() const { return current; }

    /// Writes the next out.size() frames of the mix into `out` and advances every voice by as much.
    void Render(std::span<float> out);
    /// Advances every voice by `frames` output frames without producing samples (a silent device).
    void Skip(size_t frames);

    /// Scales the whole mix (0 to 1): the player's effects volume.
    void SetMasterGain(float gain) { master = gain; }
    float masterGain() const { return master; }
    /// A paused mixer renders silence and holds every voice where it is, to go on from there.
    void SetPaused(bool value) { paused = value; }
    bool isPaused() const { return paused; }

private:
    /// Drops voices whose clip has ended or whose source is gone.
    void Sweep();

    std::vector<Voice> current;
    float master = 1;
    bool paused = false;
};

}  // namespace engine
