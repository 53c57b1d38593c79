#include "engine/assets/ResourceStore.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <fmt/format.h>
#include "engine/assets/AssetError.h"
#include "engine/core/FileRead.h"

namespace engine {

ResourceStore::ResourceStore(std::filesystem::path root) : rootFolder(std::move(root)) {}

void ResourceStore::AddOverlay(std::filesystem::path folder) {
    assert(cache.empty() && "overlays are added before the first load");
    overlays.push_back(std::move(folder));
}

const std::filesystem::path& ResourceStore::FolderOf(std::string_view path, const std::string& extension) const {
    std::error_code ec;
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
        if (std::filesystem::exists(*it / (std::string(path) + extension), ec)) return *it;
    return rootFolder;
}

bool ResourceStore::IsValidPath(std::string_view path) {
    // Windows treats "\" as a separator and a NUL ends a C string, so either could make the opened
    // path differ from the one checked below.
    if (path.empty() || path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (true) {
        // "Scenes/" is rejected too: after the slash, start equals the length and the last segment
        // is empty.
        size_t end = path.find('/', start);
        std::string_view segment = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
        // An empty first segment is a leading "/", i.e. an absolute path.
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

void ResourceStore::AddKind(std::type_index type, std::string extension, ErasedLoader load) {
    assert(!kinds.count(type) && "a resource kind is registered once");
    kinds.emplace(type, Kind{std::move(extension), std::move(load)});
}

std::string ResourceStore::FileNameErased(std::type_index type, std::string_view path) const {
    auto kind = kinds.find(type);
    // Joined as text: an absolute `path` must not replace the root in a message.
    const bool valid = kind != kinds.end() && IsValidPath(path);
    std::string name = (valid ? FolderOf(path, kind->second.extension) : rootFolder).generic_string();
    if (!name.empty() && name.back() != '/') name += '/';
    name += path;
    if (kind != kinds.end()) name += kind->second.extension;
    return name;
}

bool ResourceStore::IsLoadingErased(std::type_index type, std::string_view path) const {
    return std::any_of(loading.begin(), loading.end(),
                       [&](const Key& k) { return k.first == type && k.second == path; });
}

std::string ResourceStore::LoadingChainErased(std::type_index type, std::string_view path) const {
    auto first = std::find_if(loading.begin(), loading.end(),
                              [&](const Key& k) { return k.first == type && k.second == path; });
    std::string chain;
    // Starting at the match leaves out loads that merely led to the cycle: with X, A and B under
    // way, a request for A gives "A -> B -> A".
    for (auto it = first; it != loading.end(); ++it) chain += it->second + " -> ";
    return chain + std::string(path);
}

std::shared_ptr<const void> ResourceStore::LoadErased(std::type_index type, std::string_view path) {
    auto kind = kinds.find(type);
    if (kind == kinds.end() || !IsValidPath(path)) return nullptr;
    Key key{type, std::string(path)};
    if (auto hit = cache.find(key); hit != cache.end()) return hit->second;
    if (IsLoadingErased(type, path))
        throw AssetError(fmt::format("{}: resources refer to each other in a cycle: {}",
                                     FileNameErased(loading.back().first, loading.back().second),
                                     LoadingChainErased(type, path)));

    const std::filesystem::path& folder = FolderOf(path, kind->second.extension);
    const std::filesystem::path file = folder / (key.second + kind->second.extension);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return nullptr;
    // Links are followed, but only to files inside the folder the resource is read from.
    std::error_code fileFault, folderFault;
    const std::filesystem::path target = std::filesystem::canonical(file, fileFault);
    const std::filesystem::path home = std::filesystem::canonical(folder, folderFault);
    if (fileFault || folderFault || std::mismatch(home.begin(), home.end(), target.begin(), target.end()).first != home.end())
        throw AssetError(fmt::format("{}: leads outside the content folder (to {})", FileNameErased(type, path),
                                     target.string()));
    std::string bytes;
    try {
        bytes = ReadWholeFile(file, kMaxFileBytes, "a content file");
    } catch (const FileReadError& e) {
        // Named as messages name the resource, with the fault the read found.
        const std::string what = e.what();
        throw AssetError(FileNameErased(type, path) + what.substr(what.find(": ")));
    }

    loading.push_back(key);
    // Pops on every exit, so a failed load leaves the store as it was.
    struct Pop {
        std::vector<Key>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{loading};
    ResourceFile resource{*this, key.second, FileNameErased(type, path), std::move(bytes)};
    std::shared_ptr<const void> loaded = kind->second.load(resource);
    cache.emplace(std::move(key), loaded);
    return loaded;
}

}  // namespace engine
