#pragma once
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

/// No device: voices run their course in real time and nothing is heard.
class NullAudioBackend : public AudioBackend {
public:
    void Pump(AudioMixer& mixer, size_t framesDue) override { mixer.Skip(framesDue); }
};

}  // namespace engine
