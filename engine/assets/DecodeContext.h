#pragma once
// Where decoding of one template file stands: the file and JSON pointer that messages name, the store that
// asset references load from, and the template's object tree that object references are resolved in.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include "engine/assets/ResourceStore.h"

namespace engine {

class ComponentType;
class GameObject;

/// Writes one decoded value into its target when a template is instanced. `objects` are the new objects in
/// creation order, starting at the root of the template file the value was written in; all exist already.
template <class T> using FieldWriter = std::function<void(T& target, std::span<GameObject* const> objects)>;

/// The objects of the template being decoded, as references by path see them.
class ObjectTree {
public:
    virtual ~ObjectTree() = default;
    /// Creation index of the object at `path` (names of direct children from the root, "/" between them;
    /// "" is the root itself), or nothing.
    virtual std::optional<size_t> Find(std::string_view path) const = 0;
    /// Whether a component of the object at `index` passes `test`.
    virtual bool AnyComponent(size_t index, const std::function<bool(const ComponentType&)>& test) const = 0;
};

class DecodeContext {
public:
    DecodeContext(ResourceStore& store, std::string fileName, const ObjectTree& objects)
        : resources(&store), file(std::move(fileName)), tree(&objects) {}

    ResourceStore& store() const { return *resources; }
    const ObjectTree& objects() const { return *tree; }
    const std::string& fileName() const { return file; }
    /// JSON pointer of the value being decoded ("" for the whole file).
    const std::string& pointer() const { return at; }

    /// Restores the pointer when it goes out of scope.
    class [[nodiscard]] Step {
    public:
        Step(DecodeContext& context, std::string previous) : ctx(context), saved(std::move(previous)) {}
        ~Step() { ctx.at = std::move(saved); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
    private:
        DecodeContext& ctx;
        std::string saved;
    };
    /// Moves the pointer into member `key` or element `index`, or to `pointer` itself.
    Step Enter(std::string_view key);
    Step Enter(size_t index);
    Step At(std::string pointer);

    /// Throws AssetError "file: pointer: what".
    [[noreturn]] void Fail(std::string_view what) const;

    /// The resource a path value names; fails when the value is no path, nothing is found there, or the
    /// load would lead back to one under way.
    template <class T> std::shared_ptr<const T> RequireAsset(const nlohmann::json& value) {
        if (!value.is_string()) Fail("expected a resource path");
        const auto& path = value.get_ref<const std::string&>();
        if (!ResourceStore::IsValidPath(path))
            Fail(fmt::format("not found: \"{}\" is not a path inside the content folder", path));
        if (resources->IsLoading<T>(path))
            Fail(fmt::format("resources refer to each other in a cycle: {}", resources->LoadingChain<T>(path)));
        auto resource = resources->Load<T>(path);
        if (!resource) Fail(fmt::format("not found: {}", resources->FileName<T>(path)));
        return resource;
    }

private:
    ResourceStore* resources;
    std::string file;
    const ObjectTree* tree;
    std::string at;
};

}  // namespace engine
