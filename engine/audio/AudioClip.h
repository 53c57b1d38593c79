#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// Every clip and the mixer's output run at this rate, so playback at pitch 1 copies samples as they are.
constexpr int kAudioSampleRate = 44100;

/// A named mono sound: float PCM in [-1, 1] at kAudioSampleRate. Shared and immutable once loaded.
struct AudioClip {
    std::string name;            ///< the resource's last path segment ("Swipe")
    std::vector<float> samples;  ///< one per frame

    size_t frameCount() const { return samples.size(); }
    double length() const { return static_cast<double>(samples.size()) / kAudioSampleRate; }  ///< seconds
};

}  // namespace engine
