// Templates are read in two passes. The first builds the flat object list, expanding nested templates in
// place and noting each component's type; the second decodes the fields, when every object exists, so a
// reference may name an object that comes later in the file.
#include "engine/assets/Template.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/ResourceStore.h"

namespace engine {

namespace {

// Deeper trees are surely a mistake, and the parser recurses per level.
constexpr int kMaxDepth = 64;
// Keys an object entry may have; ParseObject rejects any other, so a misspelled key fails the load
// instead of being ignored. A key added here must also be read there.
constexpr std::array<std::string_view, 7> kObjectKeys = {"name", "tag", "active", "transform", "components",
                                                         "children", "template"};

// "Prefabs/Objects/Glass" gives "Glass"; a path without a slash comes back whole.
std::string LastSegment(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Parses one file into one Template. It is also the ObjectTree handed to its own decode context,
// which is how object references can be looked up by path while fields are decoded. The checks
// rely on ctx.Fail not returning: the code after each one uses the value as if it had passed.
class TemplateParser final : public ObjectTree {
public:
    TemplateParser(const ResourceFile& file, const ComponentRegistry& registry)
        : source(file), types(registry), ctx(file.store, file.fileName, *this) {}

    // Pending entries point into `doc`, so it has to live here until the second pass is over.
    std::shared_ptr<const Template> Run() {
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(source.contents);
        } catch (const nlohmann::json::exception& e) {
            // Syntax errors and numbers too large for a double. Drop the library's "[json.exception...] ".
            std::string_view what = e.what();
            // A message such as "[json.exception.parse_error.101] parse error..." is cut just
            // after the first "] "; one without that marker is passed on whole.
            size_t close = what.find("] ");
            ctx.Fail(close == std::string_view::npos ? what : what.substr(close + 2));
        }
        ParseObject(doc, Template::kNoParent, 0);
        // Nothing is added to `nodes` in this pass, so the indices noted in the first one still
        // fit and `plan` stays valid during Decode. Restoring the saved pointer makes a decode
        // error name the component's place in the file.
        for (const Pending& p : pending) {
            auto step = ctx.At(p.pointer);
            Template::ComponentPlan& plan = nodes[p.object].components[p.component];
            plan.configure = plan.type->Decode(*p.json, ctx);
        }
        auto result = std::make_shared<Template>();
        result->resourcePath = source.path;
        result->sourceFile = source.fileName;
        // The nodes are moved out, so a parser can run only once and Find has nothing to search
        // afterwards.
        result->nodes = std::move(nodes);
        return result;
    }

    // Walks the path one name at a time from the root; the empty path is the root itself. For
    // "Arm/Hand" it finds the child of object 0 named "Arm", say at index 1, then searches from
    // index 2 for a "Hand" whose parent is 1. Among siblings with the same name the first one
    // wins. Empty segments are not skipped, so a trailing slash asks for a child with an empty
    // name.
    std::optional<size_t> Find(std::string_view path) const override {
        size_t current = 0;
        if (path.empty()) return current;
        size_t start = 0;
        while (true) {
            size_t end = path.find('/', start);
            std::string_view name = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
            // Starting after the parent is enough because a parent always has a lower index than
            // its children.
            size_t child = current + 1;
            while (child < nodes.size() && !(nodes[child].parent == current && nodes[child].name == name)) ++child;
            if (child == nodes.size()) return std::nullopt;
            current = child;
            if (end == std::string_view::npos) return current;
            start = end + 1;
        }
    }

    // Component types are known from the first pass, so this also answers for components whose
    // fields are not decoded yet. `index` must be a valid object index.
    bool AnyComponent(size_t index, const std::function<bool(const ComponentType&)>& test) const override {
        const auto& components = nodes[index].components;
        return std::any_of(components.begin(), components.end(),
                           [&](const Template::ComponentPlan& c) { return test(*c.type); });
    }

private:
    // A component waiting for the second pass. It is held by indices because both vectors may
    // reallocate while the first pass still adds to them.
    struct Pending {
        size_t object, component;
        const nlohmann::json* json;
        std::string pointer;
    };

    // Adds the object and then its descendants, depth first, which keeps every parent ahead of its
    // children. The file's root has depth 0, so depth 64 still passes and 65 fails; nested
    // templates arrive already flat and add nothing to the count.
    void ParseObject(const nlohmann::json& j, size_t parent, int depth) {
        if (depth > kMaxDepth) ctx.Fail("objects are nested too deeply");
        if (!j.is_object()) ctx.Fail("expected an object");
        for (const auto& item : j.items()) {
            if (std::find(kObjectKeys.begin(), kObjectKeys.end(), item.key()) == kObjectKeys.end()) {
                auto step = ctx.Enter(item.key());
                ctx.Fail("unknown field of an object");
            }
        }
        // Either branch below puts this object's own root at `index`: PlaceNested appends the
        // nested root first. Keep the index and not a reference, since parsing children grows
        // `nodes`.
        size_t index = nodes.size();
        if (auto nested = j.find("template"); nested != j.end()) {
            PlaceNested(*nested, parent);
        } else {
            Template::ObjectPlan plan;
            // Default names: the root takes the last segment of its resource path, other objects
            // "GameObject". A nested root keeps the name it has in its own template unless "name"
            // follows here.
            plan.name = parent == Template::kNoParent ? LastSegment(source.path) : "GameObject";
            plan.parent = parent;
            nodes.push_back(std::move(plan));
        }
        if (auto name = j.find("name"); name != j.end()) {
            auto step = ctx.Enter("name");
            nodes[index].name = DecodeString(*name, ctx);
        }
        if (auto tag = j.find("tag"); tag != j.end()) {
            auto step = ctx.Enter("tag");
            nodes[index].tag = DecodeString(*tag, ctx);
        }
        if (auto active = j.find("active"); active != j.end()) {
            auto step = ctx.Enter("active");
            nodes[index].active = DecodeBool(*active, ctx);
        }
        if (auto transform = j.find("transform"); transform != j.end()) {
            auto step = ctx.Enter("transform");
            ParseTransform(*transform, nodes[index]);
        }
        if (auto components = j.find("components"); components != j.end()) {
            auto step = ctx.Enter("components");
            if (!components->is_array()) ctx.Fail("expected an array");
            // On a nested root these go after the components it already has, and the children
            // below likewise follow its existing ones.
            for (size_t i = 0; i < components->size(); ++i) {
                auto element = ctx.Enter(i);
                AddComponent((*components)[i], index);
            }
        }
        if (auto children = j.find("children"); children != j.end()) {
            auto step = ctx.Enter("children");
            if (!children->is_array()) ctx.Fail("expected an array");
            for (size_t i = 0; i < children->size(); ++i) {
                auto element = ctx.Enter(i);
                ParseObject((*children)[i], index, depth + 1);
            }
        }
    }

    // Copies the nested template's objects here; its references stay relative to its own root.
    void PlaceNested(const nlohmann::json& path, size_t parent) {
        std::shared_ptr<const Template> nested;
        {
            auto step = ctx.Enter("template");
            nested = ctx.RequireAsset<Template>(path);
        }
        // The nested root lands at `offset`, and each index inside the nested template shifts by
        // that much. With offset 5, an object whose parent was 2 now has parent 7, while the
        // nested root gets the `parent` passed in, which may be kNoParent when the file's root is
        // itself a nested template.
        size_t offset = nodes.size();
        for (const Template::ObjectPlan& plan : nested->objects()) {
            Template::ObjectPlan& copy = nodes.emplace_back(plan);
            copy.parent = plan.parent == Template::kNoParent ? parent : plan.parent + offset;
            // Adding rather than assigning keeps deeper nesting right: a base of 3 inside the
            // nested template becomes 8 at offset 5. The copied `configure` is already decoded, so
            // these components never enter `pending`.
            for (auto& component : copy.components) component.base += offset;
        }
    }

    // Writes only the parts that are given, so on a nested root the others keep the nested values.
    void ParseTransform(const nlohmann::json& j, Template::ObjectPlan& plan) {
        if (!j.is_object()) ctx.Fail("expected an object");
        for (const auto& [key, value] : j.items()) {
            auto step = ctx.Enter(key);
            if (key == "position") plan.position = DecodeVec3(value, ctx);
            else if (key == "rotation") plan.rotation = Quat::Euler(DecodeVec3(value, ctx));
            else if (key == "scale") plan.scale = DecodeVec3(value, ctx);
            else ctx.Fail("unknown field of a transform");
        }
    }

    // First pass for a component: settles its type and leaves `configure` empty for Run to fill.
    // The type must be known now because AnyComponent may be asked about it while another
    // component is decoded.
    void AddComponent(const nlohmann::json& j, size_t object) {
        if (!j.is_object()) ctx.Fail("expected an object");
        auto typeName = j.find("type");
        if (typeName == j.end()) ctx.Fail("missing \"type\"");
        auto& components = nodes[object].components;
        // Base 0 is this file's root, even when the component is added to a nested object, because
        // its references are written in this file.
        components.push_back({&TypeNamed(*typeName), nullptr, 0});
        pending.push_back({object, components.size() - 1, &j, ctx.pointer()});
    }

    const ComponentType& TypeNamed(const nlohmann::json& name) {
        auto step = ctx.Enter("type");
        if (!name.is_string()) ctx.Fail("expected a component type name");
        const ComponentType* type = types.Find(name.get_ref<const std::string&>());
        if (!type) ctx.Fail(fmt::format("unknown component type \"{}\"", name.get_ref<const std::string&>()));
        return *type;
    }

    const ResourceFile& source;
    const ComponentRegistry& types;
    DecodeContext ctx;
    std::vector<Template::ObjectPlan> nodes;
    std::vector<Pending> pending;
};

// Each file gets a parser of its own, so indices and pending components of nested files never mix.
std::shared_ptr<const Template> Template::Parse(const ResourceFile& file, const ComponentRegistry& registry) {
    return TemplateParser(file, registry).Run();
}

// The loader holds `registry` by reference, so the registry must outlive every load of a template
// through this store.
void Template::RegisterKind(ResourceStore& store, const ComponentRegistry& registry) {
    store.RegisterKind<Template>(".json", [&registry](const ResourceFile& file) { return Parse(file, registry); });
}

}  // namespace engine
