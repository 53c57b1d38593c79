/*
 * Picks the data folder from the first source that yields one, touching no files.
 */
#include "engine/store/DataDir.h"

#include <stdexcept>

namespace engine {

namespace {

// The XDG convention says relative values are to be ignored, as if unset.
std::optional<std::filesystem::path> AbsoluteVar(const EnvLookup& env, const char* name) {
    const char* value = env(name);
    // The null test must precede the dereference; an empty value counts as unset.
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& override,
                                     const EnvLookup& env) {
    // Taken as given, even when relative; only the variables must be absolute.
    if (override) return *override;
    // With XDG_DATA_HOME="data" this is skipped and HOME decides.
    if (auto xdg = AbsoluteVar(env, "XDG_DATA_HOME")) return *xdg / "pourball";
    if (auto home = AbsoluteVar(env, "HOME")) return *home / ".local" / "share" / "pourball";
    throw std::runtime_error(
        "no data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path; pass --data-dir DIR");
}

}  // namespace engine
