/*
 * Picks the resource folder from an environment override or from two places derived from the
 * binary's own path, and throws when there is none.
 */
#include "apps/pourball/ContentDir.h"

#include <stdexcept>
#include <system_error>
#include <fmt/format.h>

namespace pourball {

namespace {

bool IsFolder(const std::filesystem::path& p) {
    // With an error_code, a missing or unreadable path answers false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

}  // namespace

std::filesystem::path FindContentDir(const std::filesystem::path& binaryFile, const engine::EnvLookup& env) {
    // An empty variable counts as unset. A set one is final: a wrong path throws rather than
    // falling through to the other places.
    if (const char* set = env("POURBALL_CONTENT"); set && *set) {
        if (!IsFolder(set)) throw std::runtime_error(fmt::format("POURBALL_CONTENT '{}' is not a folder", set));
        return set;
    }
    // For /opt/p/bin/pourball the candidates are /opt/p/share/pourball, then /opt/p/bin/content.
    const std::filesystem::path binDir = binaryFile.parent_path();
    const std::filesystem::path installed = binDir.parent_path() / "share" / "pourball";
    const std::filesystem::path built = binDir / "content";
    for (const auto& candidate : {installed, built})
        if (IsFolder(candidate)) return candidate;
    throw std::runtime_error(fmt::format("no content folder found at '{}' or '{}'; set POURBALL_CONTENT",
                                         installed.string(), built.string()));
}

std::filesystem::path RunningBinary(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self;
    return std::filesystem::absolute(argv0 ? argv0 : "", ec);
}

}  // namespace pourball
