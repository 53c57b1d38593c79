#pragma once
#include <memory>
#include "engine/audio/AudioBackend.h"

namespace engine {

class Log;

/// Plays the mix on the default sound device through one streaming source. The device's own clock sets
/// the pace: each pump refills the buffers it has finished. Without a device it runs silent, says so once
/// in the log, and lets voices run their course like the null backend.
class OpenALAudioBackend : public AudioBackend {
public:
    static constexpr size_t kBufferFrames = 512;
    static constexpr size_t kBufferCount = 4;

    explicit OpenALAudioBackend(Log& log);
    ~OpenALAudioBackend() override;
    OpenALAudioBackend(const OpenALAudioBackend&) = delete;
    OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

    /// False when there is no device and the backend is silent.
    bool open() const { return device != nullptr; }
    void Pump(AudioMixer& mixer, size_t framesDue) override;

private:
    struct Device;  // the OpenAL objects, kept out of this header
    std::unique_ptr<Device> device;
};

}  // namespace engine
