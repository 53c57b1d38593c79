/*
 * Streams the mix to the default OpenAL device through a ring of buffers queued on one source. The
 * constructor fills the queue with silence and starts it; each Pump then refills the buffers the
 * device has finished. If no device opens, `device` stays null and Pump only skips the mixer
 * ahead.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>
#include <AL/al.h>
#include <AL/alc.h>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/QuietAudioLibraries.h"
#include "engine/core/Log.h"

namespace engine {

// The OpenAL objects plus two scratch blocks reused for each buffer, which works because
// alBufferData copies the samples.
struct OpenALAudioBackend::Device {
    ALCdevice* handle = nullptr;
    ALCcontext* context = nullptr;
    ALuint source = 0;
    std::array<ALuint, kBufferCount> buffers{};
    std::vector<float> mix = std::vector<float>(kBufferFrames);
    std::vector<int16_t> pcm = std::vector<int16_t>(kBufferFrames);

    /// Fills `buffer` with the next block of the mix (silence without a mixer) and queues it.
    void Queue(ALuint buffer, AudioMixer* mixer) {
        if (mixer) mixer->Render(mix);
        else std::fill(mix.begin(), mix.end(), 0.0f);
        // Scaling by 32767 maps -1 and 1 to -32767 and 32767, within int16_t; 0.5 becomes 16384.
        std::transform(mix.begin(), mix.end(), pcm.begin(),
                       [](float s) { return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); });
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     kAudioSampleRate);
        alSourceQueueBuffers(source, 1, &buffer);
    }

    // The order matters: deleting the source releases its queued buffers, which could not be
    // deleted while attached, and the context must go before its device is closed.
    ~Device() {
        if (context) {
            alSourceStop(source);
            alDeleteSources(1, &source);
            alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (handle) alcCloseDevice(handle);
    }
};

OpenALAudioBackend::OpenALAudioBackend(Log& log) : device(std::make_unique<Device>()) {
    QuietAudioLibraries();
    device->handle = alcOpenDevice(nullptr);
    if (device->handle) device->context = alcCreateContext(device->handle, nullptr);
    // Resetting `device` is what marks the backend as silent for Pump.
    if (!device->context || !alcMakeContextCurrent(device->context)) {
        device.reset();
        log.Warning("audio", "no sound device could be opened; running silent");
        return;
    }
    alGenSources(1, &device->source);
    alGenBuffers(static_cast<ALsizei>(device->buffers.size()), device->buffers.data());
    // Start on silence; the pumps replace it with the mix as the device finishes each buffer.
    for (ALuint buffer : device->buffers) device->Queue(buffer, nullptr);
    alSourcePlay(device->source);
}

OpenALAudioBackend::~OpenALAudioBackend() = default;

// With a device open, `framesDue` is not used: the device's own clock sets the pace, and the mixer
// advances one whole block per finished buffer. No finished buffer means no rendering in this
// call.
void OpenALAudioBackend::Pump(AudioMixer& mixer, size_t framesDue) {
    if (!device) {
        mixer.Skip(framesDue);
        return;
    }
    ALint processed = 0;
    alGetSourcei(device->source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(device->source, 1, &buffer);
        device->Queue(buffer, &mixer);
    }
    // After a stall the source runs dry and stops; start it again on what is queued.
    ALint state = AL_PLAYING;
    // Checked after refilling, so a restarted source has fresh blocks to play.
    alGetSourcei(device->source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(device->source);
}

}  // namespace engine
