#pragma once
// Sound effects made from a few numbers, so the repository holds no recorded audio. A ".sfx.json" file:
//   { "duration": 0.2, "volume": 0.8, "seed": 1,
//     "layers": [ { "wave": "square", "startHz": 988, "endHz": 988, "duty": 0.5,
//                   "attack": 0.002, "decay": 0.05, "sustain": 0.6, "release": 0.1,
//                   "delay": 0, "length": 0.2, "gain": 1, "vibratoHz": 0, "vibratoDepth": 0 } ] }
// Each layer is one oscillator with a linear ADSR envelope; layers start at their delay and sum. The
// frequency glides exponentially from startHz to endHz over the layer; vibrato multiplies it by
// 1 + depth * sin(2 pi vibratoHz t). For "noise" the frequency is the top of a band over white noise
// (two-pole low-pass there, one-pole high-pass two octaves below), so a glide sweeps the hiss. Noise is
// seeded: the same file always makes the same clip.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <nlohmann/json_fwd.hpp>
#include "engine/audio/AudioClip.h"

namespace engine {

class ResourceStore;

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

struct SfxLayer {
    Waveform wave = Waveform::Sine;
    float startHz = 440, endHz = 440;
    float duty = 0.5f;                    ///< square only: fraction of the period spent high
    float attack = 0.005f;                ///< seconds from 0 to full level
    float decay = 0.05f;                  ///< seconds from full to sustain level
    float sustain = 0.7f;                 ///< level held between decay and release
    float release = 0.05f;                ///< seconds from sustain to 0, ending with the layer
    float delay = 0;                      ///< start within the clip, seconds
    float length = 0;                     ///< seconds; 0 lasts to the end of the clip
    float gain = 1;
    float vibratoHz = 0, vibratoDepth = 0;
};

struct SfxParams {
    float duration = 0;   ///< clip length, seconds
    float volume = 1;     ///< scales the summed layers
    uint32_t seed = 1;    ///< noise seed
    std::vector<SfxLayer> layers;
};

class SfxSynth {
public:
    static constexpr float kMaxDuration = 10;

    /// Reads the parameters; throws AssetError "FILE: /pointer: what is wrong" for a field that is
    /// unknown, of the wrong type or out of range.
    static SfxParams Parse(const nlohmann::json& json, const std::string& fileName);
    /// Renders the clip: duration x kAudioSampleRate frames, clipped to [-1, 1].
    static AudioClip Render(const SfxParams& params, std::string name);
    /// Makes AudioClip loadable from ".sfx.json" files; the clip is named after the path's last segment.
    static void RegisterKind(ResourceStore& store);
};

}  // namespace engine
