#pragma once
// Resources by path. A path has "/" between folders and no extension ("Prefabs/Objects/Block"); the kind
// asked for adds its extension. Kinds are registered by the modules that can read them, so the store knows
// nothing of materials or clips itself. A path that would leave the root counts as not found, like a
// missing file. Loaded resources are shared, immutable and cached for the life of the store.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class ResourceStore;

/// What a kind's loader is given.
struct ResourceFile {
    ResourceStore& store;  ///< for the resources this one refers to
    std::string path;      ///< resource path, "Prefabs/Objects/Block"
    std::string fileName;  ///< the file as messages name it, "content/Prefabs/Objects/Block.json"
    std::string contents;  ///< the whole file
};

class ResourceStore {
public:
    /// Reads one resource; throws AssetError (naming file.fileName) when the file cannot be used.
    template <class T> using Loader = std::function<std::shared_ptr<const T>(const ResourceFile& file)>;

    /// `root` is the content folder; messages name files under it as it is written here.
    explicit ResourceStore(std::filesystem::path root);

    /// A folder laid out as the root whose files are read before the root's (the last one added first),
    /// so extra or replacement resources can be tried without touching the root. Paths are checked the
    /// same way: none can leave the folder it is read from. Add overlays before the first load.
    void AddOverlay(std::filesystem::path folder);

    /// Makes T loadable from files ending in `extension` (".json", ".mat.json"). One kind per type.
    template <class T> void RegisterKind(std::string extension, Loader<T> loader) {
        AddKind(typeid(T), std::move(extension),
                [load = std::move(loader)](const ResourceFile& file) -> std::shared_ptr<const void> {
                    return load(file);
                });
    }
    template <class T> bool HasKind() const { return kinds.count(typeid(T)) != 0; }

    /// The resource, or nullptr when the path is invalid, no file is there, or nobody registered T.
    /// Throws AssetError when the file is there but unusable (not a regular file, longer than
    /// kMaxFileBytes, a link that leads outside its folder), or when resources refer to each other in a
    /// cycle. Loaders may call Load for the resources they refer to.
    template <class T> std::shared_ptr<const T> Load(std::string_view path) {
        return std::static_pointer_cast<const T>(LoadErased(typeid(T), path));
    }

    /// True while a T at `path` is being loaded further up the call stack.
    template <class T> bool IsLoading(std::string_view path) const { return IsLoadingErased(typeid(T), path); }
    /// "A -> B -> A": the loads under way that would lead back to a T at `path`.
    template <class T> std::string LoadingChain(std::string_view path) const {
        return LoadingChainErased(typeid(T), path);
    }
    /// The file a T at `path` is read from, as messages name it (the bare path for an unknown kind).
    template <class T> std::string FileName(std::string_view path) const { return FileNameErased(typeid(T), path); }

    /// The longest resource file read; the largest shipped one is far smaller.
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;

    /// Non-empty, relative, "/" between non-empty segments, none of them "." or "..", no "\".
    static bool IsValidPath(std::string_view path);
    const std::filesystem::path& root() const { return rootFolder; }

private:
    using ErasedLoader = std::function<std::shared_ptr<const void>(const ResourceFile&)>;
    using Key = std::pair<std::type_index, std::string>;
    struct Kind {
        std::string extension;
        ErasedLoader load;
    };

    void AddKind(std::type_index type, std::string extension, ErasedLoader load);
    std::shared_ptr<const void> LoadErased(std::type_index type, std::string_view path);
    bool IsLoadingErased(std::type_index type, std::string_view path) const;
    std::string LoadingChainErased(std::type_index type, std::string_view path) const;
    std::string FileNameErased(std::type_index type, std::string_view path) const;
    /// The folder a file of `extension` at `path` is read from: the first overlay that has it, else the root.
    const std::filesystem::path& FolderOf(std::string_view path, const std::string& extension) const;

    std::filesystem::path rootFolder;
    std::vector<std::filesystem::path> overlays;  // searched from the back
    std::unordered_map<std::type_index, Kind> kinds;
    std::map<Key, std::shared_ptr<const void>> cache;  // successful loads only
    std::vector<Key> loading;                           // loads under way, outermost first
};

}  // namespace engine
