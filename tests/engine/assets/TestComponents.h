/*
 * Supplies component types with known fields and starting values, and registers them under the
 * names the JSON in the tests uses. A JSON key leads through its registered name to a member
 * pointer or a setter of the component. RegisterTestTypes has to run before a template naming
 * these types is loaded, because an unknown type is an error.
 */
#pragma once
// Component types for the template tests: one field of every kind, and a behaviour that logs its Awake.
#include <memory>
#include <string>
#include <vector>
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine::test {

enum class Heading { Idle, Up, Down, Left, Right };

// A record and not a component: it is read from a nested JSON object, on its own in Probe::single
// and as a list in Probe::sounds. In the file, audioClip is the resource path of a text asset.
struct SoundEntry {
    std::string clipName = "SFX Name";
    std::shared_ptr<const TextAsset> audioClip;
    float clipVolume = 1;
    bool randomizePitch = false;
};

/// Logs "<object>:Awake", with what its references and fields hold at that moment.
class Recorder : public Behaviour {
public:
    // Shared by all Recorders and not owned. Whoever sets it has to clear it before the vector
    // goes away; while it is null, Awake logs nothing.
    static inline std::vector<std::string>* log = nullptr;
    int order = 0;
    Ref<GameObject> peer;
    void Awake() override {
        std::string line = gameObject().name() + ":Awake";
        // A peer that resolves to no object is left out of the line. With a peer named "B", object
        // "A" logs "A:Awake peer=B".
        if (auto* p = peer.Get()) line += " peer=" + p->name();
        if (log) log->push_back(line);
    }
};

class Probe : public Component {
public:
    bool flag = false;
    int count = 3;
    float speed = 7;
    std::string label = "none";
    Vec2 point;
    Vec3 offset;
    Rgba colour;
    Heading heading = Heading::Idle;
    std::vector<int> numbers;
    std::vector<std::string> words;
    std::vector<SoundEntry> sounds;
    SoundEntry single;
    std::shared_ptr<const TextAsset> text;
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    std::vector<Ref<GameObject>> targets;
    float half = 0;
    // Registered as the field "whole", so a value goes through this setter and not straight into a
    // member: 5 in the file gives half = 2.5.
    void SetWhole(float value) { half = value / 2; }
    std::string shout;
    void SetWord(const std::string& word) { shout = word + "!"; }
};

inline void RegisterTestTypes(ComponentRegistry& registry) {
    // The names appear in the order in which the error "expected one of Idle, Up, Down, Left,
    // Right" lists them.
    registry.Enum<Heading>("Heading", {{"Idle", Heading::Idle},
                                       {"Up", Heading::Up},
                                       {"Down", Heading::Down},
                                       {"Left", Heading::Left},
                                       {"Right", Heading::Right}});
    registry.Record<SoundEntry>("SoundEntry")
        .Field("clipName", &SoundEntry::clipName)
        .Field("audioClip", &SoundEntry::audioClip)
        .Field("clipVolume", &SoundEntry::clipVolume)
        .Field("randomizePitch", &SoundEntry::randomizePitch);
    registry.Register<Recorder>("Recorder").Field("order", &Recorder::order).Field("peer", &Recorder::peer);
    // These strings are the JSON keys, so renaming one makes files that use it fail with an
    // unknown field error.
    registry.Register<Probe>("Probe")
        .Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("point", &Probe::point)
        .Field("offset", &Probe::offset)
        .Field("colour", &Probe::colour)
        .Field("heading", &Probe::heading)
        .Field("numbers", &Probe::numbers)
        .Field("words", &Probe::words)
        .Field("sounds", &Probe::sounds)
        .Field("single", &Probe::single)
        .Field("text", &Probe::text)
        .Field("target", &Probe::target)
        .Field("recorder", &Probe::recorder)
        .Field("targets", &Probe::targets)
        .Field("whole", &Probe::SetWhole)
        .Field("word", &Probe::SetWord);
}

}  // namespace engine::test
