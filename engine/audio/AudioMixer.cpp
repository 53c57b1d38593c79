/*
 * Mixes the sounding voices into mono float samples, or moves them on without producing any. Start
 * adds a voice, Render and Skip advance the cursors, and both end with Sweep, which removes voices
 * that are finished or have lost their source. Volume, pitch and loop are read from the source on
 * every call, so changes reach voices already under way.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include "engine/audio/AudioSource.h"

namespace engine {

namespace {

bool Loops(const AudioMixer::Voice& v, const AudioSource& source) { return !v.oneShot && source.loop; }

// An empty clip ends at once, even when looping. The negative check covers negative pitch and
// keeps Render from turning a negative cursor into an index.
bool Ended(const AudioMixer::Voice& v, double length, bool loops) {
    return length == 0 || v.cursor < 0 || (!loops && v.cursor >= length);
}

}  // namespace

void AudioMixer::Start(std::shared_ptr<const AudioClip> clip, AudioSource& source, float volumeScale, bool oneShot) {
    if (!oneShot)
        std::erase_if(current, [&](const Voice& v) { return !v.oneShot && v.source.Get() == &source; });
    current.push_back(Voice{std::move(clip), Ref<AudioSource>(source), volumeScale, oneShot, 0});
}

// Sweeping first keeps voices that have already ended, such as one of an empty clip, out of the
// returned count.
size_t AudioMixer::StopSource(const AudioSource& source) {
    Sweep();
    return std::erase_if(current, [&](const Voice& v) { return v.source.Get() == &source; });
}

bool AudioMixer::IsPlaying(const AudioSource& source) const {
    return std::any_of(current.begin(), current.end(), [&](const Voice& v) {
        const AudioSource* s = v.source.Get();
        return s == &source && !Ended(v, static_cast<double>(v.clip->frameCount()), Loops(v, *s));
    });
}

void AudioMixer::Render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    if (paused) return;
    for (Voice& v : current) {
        const AudioSource* source = v.source.Get();
        if (!source) continue;
        const std::vector<float>& pcm = v.clip->samples;
        const size_t frames = pcm.size();
        const auto length = static_cast<double>(frames);
        const bool loops = Loops(v, *source);
        const double step = source->pitch;
        const float gain = master * source->volume * v.volumeScale;
        for (float& sample : out) {
            if (Ended(v, length, loops)) break;
            const auto index = static_cast<size_t>(v.cursor);
            const auto frac = static_cast<float>(v.cursor - static_cast<double>(index));
            // The last frame blends towards the first when looping, otherwise towards silence.
            // Halfway between 0.4 and 0.8 the sample is 0.6 before gain.
            const float next = index + 1 < frames ? pcm[index + 1] : (loops ? pcm[0] : 0.0f);
            sample += gain * (pcm[index] + (next - pcm[index]) * frac);
            v.cursor += step;
            // Keeps the overshoot so loops stay in time: in a 100-frame clip, 99.5 plus a step of
            // 1 continues at 0.5.
            if (loops && v.cursor >= length) v.cursor = std::fmod(v.cursor, length);
        }
    }
    // Clamped only after all voices are summed, so loud voices can still cancel out.
    for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
    Sweep();
}

void AudioMixer::Skip(size_t frames) {
    if (paused) return;
    for (Voice& v : current) {
        const AudioSource* source = v.source.Get();
        if (!source) continue;
        const auto length = static_cast<double>(v.clip->frameCount());
        // One jump replaces the per-frame steps, and fmod takes off any number of loops: 90 + 2 x
        // 480 = 1050 in a 100-frame clip becomes 50.
        v.cursor += source->pitch * static_cast<double>(frames);
        if (Loops(v, *source) && length > 0 && v.cursor >= length) v.cursor = std::fmod(v.cursor, length);
    }
    Sweep();
}

void AudioMixer::Sweep() {
    std::erase_if(current, [](const Voice& v) {
        const AudioSource* s = v.source.Get();
        return !s || Ended(v, static_cast<double>(v.clip->frameCount()), Loops(v, *s));
    });
}

}  // namespace engine
