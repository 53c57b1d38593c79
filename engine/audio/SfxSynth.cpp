/*
 * Turns a JSON description of a sound into audio samples in two stages. Parse reads the fields
 * through Reader, which rejects bad input by file and pointer, and fills SfxParams. Render then
 * works from those numbers alone: Oscillate makes a layer's raw wave, Envelope shapes it, and the
 * layers are summed, scaled and clamped. Frequencies and envelope times are not checked again
 * there, so params built by hand must keep Parse's limits. RegisterKind chains both stages for the
 * resource store.
 */
#include "engine/audio/SfxSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include "engine/assets/AssetError.h"
#include "engine/assets/ResourceStore.h"

namespace engine {

namespace {

using nlohmann::json;

// ParseLayer's error text lists these names again, and Oscillate needs a case for each, so a new
// wave touches all three.
constexpr std::array<std::pair<std::string_view, Waveform>, 5> kWaveNames = {{
    {"sine", Waveform::Sine}, {"square", Waveform::Square}, {"saw", Waveform::Saw},
    {"triangle", Waveform::Triangle}, {"noise", Waveform::Noise}}};
constexpr float kMaxHz = 20000;

/// Reads one JSON object, naming file and pointer in every failure.
class Reader {
public:
    // Keeps references to the object and file name, so both must outlive the reader.
    Reader(const json& object, const std::string& fileName, std::string pointer)
        : obj(object), file(fileName), at(std::move(pointer)) {
        if (!obj.is_object()) Fail(at, "expected an object");
    }

    [[noreturn]] void Fail(const std::string& pointer, std::string_view what) const {
        if (pointer.empty()) throw AssetError(fmt::format("{}: {}", file, what));
        throw AssetError(fmt::format("{}: {}: {}", file, pointer, what));
    }
    std::string Pointer(std::string_view key) const { return fmt::format("{}/{}", at, key); }

    /// Fails on the first key not in `known`.
    void OnlyKeys(std::initializer_list<std::string_view> known) const {
        for (const auto& [key, value] : obj.items())
            if (std::find(known.begin(), known.end(), key) == known.end()) Fail(Pointer(key), "unknown field");
    }
    const json* Find(std::string_view key) const {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    // A missing field is reported at the enclosing object, since it has no pointer of its own.
    const json& Require(std::string_view key) const {
        const json* value = Find(key);
        if (!value) Fail(at, fmt::format("missing field \"{}\"", key));
        return *value;
    }
    /// A number in [lo, hi] (or (lo, hi] when loOpen), `fallback` when absent.
    float Number(std::string_view key, float fallback, float lo, float hi, bool loOpen = false) const {
        const json* value = Find(key);
        return value ? Check(key, *value, lo, hi, loOpen) : fallback;
    }
    float RequiredNumber(std::string_view key, float lo, float hi, bool loOpen = false) const {
        return Check(key, Require(key), lo, hi, loOpen);
    }

private:
    float Check(std::string_view key, const json& value, float lo, float hi, bool loOpen) const {
        if (!value.is_number()) Fail(Pointer(key), "expected a number");
        const double v = value.get<double>();
        if (!(loOpen ? v > lo : v >= lo) || !(v <= hi))
            Fail(Pointer(key), fmt::format("must be in {}{}, {}]", loOpen ? '(' : '[', lo, hi));
        return static_cast<float>(v);
    }

    const json& obj;
    const std::string& file;
    std::string at;
};

SfxLayer ParseLayer(const json& value, const std::string& fileName, const std::string& pointer, float duration) {
    Reader r(value, fileName, pointer);
    r.OnlyKeys({"wave", "startHz", "endHz", "duty", "attack", "decay", "sustain", "release", "delay", "length",
                "gain", "vibratoHz", "vibratoDepth"});
    SfxLayer layer;
    const json& wave = r.Require("wave");
    auto named = std::find_if(kWaveNames.begin(), kWaveNames.end(),
                              [&](const auto& entry) { return wave.is_string() && wave.get_ref<const std::string&>() == entry.first; });
    // A wave that is not a string matches no entry and so ends here too.
    if (named == kWaveNames.end()) r.Fail(r.Pointer("wave"), "expected one of sine, square, saw, triangle, noise");
    layer.wave = named->second;
    layer.startHz = r.RequiredNumber("startHz", 0, kMaxHz, true);
    layer.endHz = r.Number("endHz", layer.startHz, 0, kMaxHz, true);
    layer.duty = r.Number("duty", layer.duty, 0, 1, true);
    layer.attack = r.Number("attack", layer.attack, 0, duration);
    layer.decay = r.Number("decay", layer.decay, 0, duration);
    layer.sustain = r.Number("sustain", layer.sustain, 0, 1);
    layer.release = r.Number("release", layer.release, 0, duration);
    layer.delay = r.Number("delay", 0, 0, duration);
    // By default the layer fills what is left: duration 0.2 with delay 0.05 gives 0.15.
    layer.length = r.Number("length", duration - layer.delay, 0, duration, true);
    layer.gain = r.Number("gain", layer.gain, 0, 1);
    layer.vibratoHz = r.Number("vibratoHz", 0, 0, 100);
    layer.vibratoDepth = r.Number("vibratoDepth", 0, 0, 0.9f);
    // A little slack: durations written in milliseconds do not add up exactly in binary.
    constexpr float kSlack = 1e-4f;
    if (layer.delay + layer.length > duration + kSlack) r.Fail(pointer, "delay + length run past the duration");
    // Defaults count as well: 0.005 + 0.05 + 0.05 = 0.105 s, so a 0.1 s layer that leaves out all
    // three times is rejected.
    if (layer.attack + layer.decay + layer.release > layer.length + kSlack)
        r.Fail(pointer, "attack + decay + release exceed the layer's length");
    return layer;
}

// Level at t seconds into the layer. A zero attack or decay makes its test fail, so neither
// division sees a zero. With attack 0.002, decay 0.05 and sustain 0.6, t = 0.027 is halfway
// through the decay and gives 0.8.
float Envelope(const SfxLayer& layer, float t) {
    if (t < layer.attack) return t / layer.attack;
    if (t < layer.attack + layer.decay) return 1 - (1 - layer.sustain) * (t - layer.attack) / layer.decay;
    if (t < layer.length - layer.release) return layer.sustain;
    // Starts at the sustain level, so there is no step; max holds it at 0 if frame rounding takes
    // t past the length.
    return layer.release > 0 ? std::max(0.0f, layer.sustain * (layer.length - t) / layer.release) : 0.0f;
}

/// splitmix64: small, fast and the same on every machine.
class NoiseSource {
public:
    explicit NoiseSource(uint64_t seed) : state(seed) {}
    float Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 24 bits, which a float holds exactly, divided by 2^23 give 0 up to just under 2,
        // shifted to [-1, 1).
        return static_cast<float>(z >> 40) / static_cast<float>(1 << 23) - 1.0f;
    }
private:
    uint64_t state;
};

/// Smooths the jump of a wave at phase 0 over one sample either side, which keeps square and saw from
/// folding their upper harmonics back into the audible range.
double PolyBlep(double phase, double dt) {
    // Just after the jump: the correction goes from -1 at phase 0 to 0 one sample later.
    if (phase < dt) {
        const double x = phase / dt;
        return x + x - x * x - 1;
    }
    // Just before it: rises from 0 to 1, so the corrected wave passes through the middle of its
    // jump.
    if (phase > 1 - dt) {
        const double x = (phase - 1) / dt;
        return x * x + x + x + 1;
    }
    return 0;
}

/// The layer's raw wave, before its envelope; noise is brought to a peak of 1 so its level does not
/// depend on the cutoff.
std::vector<float> Oscillate(const SfxLayer& layer, size_t frames, uint64_t seed) {
    std::vector<float> wave(frames);
    constexpr double kTwoPi = 2 * std::numbers::pi;
    const double rate = kAudioSampleRate;
    // Needs startHz above 0, which Parse enforces. A glide from 440 to 880 Hz passes about 622 Hz
    // halfway.
    const double ratio = static_cast<double>(layer.endHz) / layer.startHz;
    NoiseSource noise(seed);
    double phase = 0, low1 = 0, low2 = 0, rumble = 0;
    for (size_t k = 0; k < frames; ++k) {
        const double t = static_cast<double>(k) / rate;
        // Reaches 1 on the last frame, so the glide ends on endHz; a single frame would divide by
        // zero.
        const double progress = frames > 1 ? static_cast<double>(k) / static_cast<double>(frames - 1) : 0;
        double hz = layer.startHz * std::pow(ratio, progress);
        if (layer.vibratoHz > 0) hz *= 1 + layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoHz * t);
        const double dt = hz / rate;
        double sample = 0;
        switch (layer.wave) {
            case Waveform::Sine: sample = std::sin(kTwoPi * phase); break;
            case Waveform::Square: {
                // The falling edge lies at phase == duty, so the phase is shifted to put it at 0
                // and wrapped back into range. Its correction is subtracted because this jump goes
                // down.
                const double fall = phase - layer.duty;
                sample = (phase < layer.duty ? 1 : -1) + PolyBlep(phase, dt) - PolyBlep(fall < 0 ? fall + 1 : fall, dt);
                break;
            }
            case Waveform::Saw: sample = 2 * phase - 1 - PolyBlep(phase, dt); break;
            case Waveform::Triangle: sample = 1 - 4 * std::abs(phase - 0.5); break;
            case Waveform::Noise: {
                // Each filter moves by a fraction of its distance to the input. low1 and low2 in
                // series cut what lies above hz; rumble follows what lies below hz / 4 and is
                // taken away.
                const double a = 1 - std::exp(-kTwoPi * std::min(hz, rate / 2) / rate);
                const double b = 1 - std::exp(-kTwoPi * hz / 4 / rate);
                low1 += a * (noise.Next() - low1);
                low2 += a * (low1 - low2);
                rumble += b * (low2 - rumble);
                sample = low2 - rumble;
                break;
            }
        }
        wave[k] = static_cast<float>(sample);
        // Phase is accumulated, not computed from t, so a changing pitch bends the wave without
        // breaks. Wrapping keeps it in [0, 1), as PolyBlep and the duty test expect.
        phase += dt;
        phase -= std::floor(phase);
    }
    if (layer.wave == Waveform::Noise) {
        float peak = 0;
        for (float s : wave) peak = std::max(peak, std::abs(s));
        if (peak > 0)
            for (float& s : wave) s /= peak;
    }
    return wave;
}

// Rounds to the nearest frame, so a float just under the intended time does not lose one.
size_t Frames(float seconds) { return static_cast<size_t>(std::lround(static_cast<double>(seconds) * kAudioSampleRate)); }

}  // namespace

SfxParams SfxSynth::Parse(const json& value, const std::string& fileName) {
    Reader r(value, fileName, "");
    r.OnlyKeys({"duration", "volume", "seed", "layers"});
    SfxParams params;
    // Read before the layers, whose times are all bounded by it.
    params.duration = r.RequiredNumber("duration", 0, kMaxDuration, true);
    params.volume = r.Number("volume", 1, 0, 1);
    if (const json* seed = r.Find("seed")) {
        // The sign is tested before the unsigned read, where a negative would wrap. 1.0 is refused
        // too, since JSON parsing makes it a float.
        if (!seed->is_number_integer() || seed->get<int64_t>() < 0 ||
            seed->get<uint64_t>() > std::numeric_limits<uint32_t>::max())
            r.Fail("/seed", "expected a whole number from 0 to 4294967295");
        params.seed = seed->get<uint32_t>();
    }
    const json& layers = r.Require("layers");
    if (!layers.is_array() || layers.empty()) r.Fail("/layers", "expected a non-empty array");
    for (size_t i = 0; i < layers.size(); ++i)
        params.layers.push_back(ParseLayer(layers[i], fileName, fmt::format("/layers/{}", i), params.duration));
    return params;
}

AudioClip SfxSynth::Render(const SfxParams& params, std::string name) {
    AudioClip clip{std::move(name), std::vector<float>(Frames(params.duration), 0.0f)};
    for (size_t i = 0; i < params.layers.size(); ++i) {
        const SfxLayer& layer = params.layers[i];
        // Delay and length are rounded separately and may together overshoot by a frame. Capping
        // start first keeps the subtraction below from wrapping, and start + k stays inside the
        // clip.
        const size_t start = std::min(Frames(layer.delay), clip.samples.size());
        const size_t frames = std::min(Frames(layer.length), clip.samples.size() - start);
        // The low byte is left for the layer index, so noise layers in one clip differ: seed 1,
        // layer 2 gives 258.
        const std::vector<float> wave = Oscillate(layer, frames, (uint64_t{params.seed} << 8) + i);
        for (size_t k = 0; k < frames; ++k) {
            const float t = static_cast<float>(static_cast<double>(k) / kAudioSampleRate);
            clip.samples[start + k] += layer.gain * Envelope(layer, t) * wave[k];
        }
    }
    // Volume comes before the clamp, so layers summing to 1.5 at volume 0.5 give 0.75 and are not
    // cut.
    for (float& s : clip.samples) s = std::clamp(s * params.volume, -1.0f, 1.0f);
    return clip;
}

void SfxSynth::RegisterKind(ResourceStore& store) {
    store.RegisterKind<AudioClip>(".sfx.json", [](const ResourceFile& file) {
        json value;
        try {
            value = json::parse(file.contents);
        } catch (const json::parse_error& e) {
            // Only syntax errors are rewrapped; those from Parse already name the file.
            throw AssetError(fmt::format("{}: invalid JSON: {}", file.fileName, e.what()));
        }
        const size_t slash = file.path.rfind('/');
        std::string name = slash == std::string::npos ? file.path : file.path.substr(slash + 1);
        return std::make_shared<const AudioClip>(Render(Parse(value, file.fileName), std::move(name)));
    });
}

}  // namespace engine
