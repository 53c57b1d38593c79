// Any bytes as a template file: a template (instanced once) or one AssetError, never a crash or a leak.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace {

enum class Side { Left, Right };

// Used as a list element inside Walker, so that an input can nest a text, an asset reference and a
// list of numbers one level deeper.
struct Entry {
    std::string clipName;
    std::shared_ptr<const engine::TextAsset> clip;
    std::vector<float> weights;
};

// Carries fields of many different types, so that one template can lead the reader through
// numbers, a flag, an enum, a vector, a colour, nested records and object references.
class Walker : public engine::Behaviour {
public:
    float speed = 1;
    int count = 0;
    bool on = false;
    Side side = Side::Left;
    engine::Vec3 offset;
    engine::Rgba colour;
    std::vector<Entry> entries;
    engine::Ref<engine::GameObject> target;
    std::vector<engine::Ref<engine::GameObject>> targets;
    void Awake() override {
        // Touch what the references hold, so a bad one would show.
        for (auto& t : targets)
            if (auto* g = t.Get()) count += static_cast<int>(g->name().size());
    }
};

// Its reference is to a component, where Walker's references are to whole objects.
class Marker : public engine::Component {
public:
    std::string label;
    engine::Ref<Walker> walker;
};

// The content folder the inputs may refer to: one nested template and one text.
struct Fixture {
    std::filesystem::path root;
    engine::ComponentRegistry registry;

    // Makes the folder and describes the component types once. mkdtemp writes the unique name into
    // the buffer it is given, which is why the pattern is a local string passed through data().
    // The "content" folder below it comes into being with the first Write.
    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pourball-fuzz-XXXXXX").string();
        root = std::filesystem::path(mkdtemp(pattern.data())) / "content";
        Write("Prefabs/Glass.json", R"({ "name": "Glass", "components": [ { "type": "Walker", "target": "Trigger" } ],
                                         "children": [ { "name": "Trigger" } ] })");
        Write("Util/Note.txt", "note");
        registry.Enum<Side>("Side", {{"Left", Side::Left}, {"Right", Side::Right}});
        registry.Record<Entry>("Entry")
            .Field("clipName", &Entry::clipName)
            .Field("clip", &Entry::clip)
            .Field("weights", &Entry::weights);
        registry.Register<Walker>("Walker")
            .Field("speed", &Walker::speed)
            .Field("count", &Walker::count)
            .Field("on", &Walker::on)
            .Field("side", &Walker::side)
            .Field("offset", &Walker::offset)
            .Field("colour", &Walker::colour)
            .Field("entries", &Walker::entries)
            .Field("target", &Walker::target)
            .Field("targets", &Walker::targets);
        registry.Register<Marker>("Marker").Field("label", &Marker::label).Field("walker", &Marker::walker);
    }
    // `root` is the "content" folder inside the one mkdtemp made, so its parent is what has to go.
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(root.parent_path(), ignored);
    }
    // Creates missing parent folders and replaces an existing file. Binary mode keeps fuzzed bytes
    // as they are, and the stream is closed by the time the call returns.
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
};

}  // namespace

// The fixture is built on the first input and kept for later ones; only Fuzz.json changes between
// them, while store and world are new each time. An AssetError is an accepted answer, but another
// exception type leaves this function and ends the run as a fault.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    // Through a real file and a fresh store, so an input may name itself and meet the cycle check.
    fixture.Write("Prefabs/Fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    engine::ResourceStore store(fixture.root);
    engine::Template::RegisterKind(store, fixture.registry);
    engine::TextAsset::RegisterKind(store);
    try {
        auto loaded = store.Load<engine::Template>("Prefabs/Fuzz");
        // Declared after the store and the template, so it is destroyed before them and its
        // objects go while the assets they came from are still held.
        engine::World world;
        world.log().SetEcho(false);
        if (loaded) engine::Instantiate(world, *loaded);
    } catch (const engine::AssetError&) {
    }
    return 0;
}
