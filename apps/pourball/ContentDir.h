#pragma once
// Where the game's resources are: found at run time from the running binary, so an installed or moved
// tree plays from any working folder.
#include <filesystem>
#include "engine/store/DataDir.h"

namespace pourball {

/// The content folder: $POURBALL_CONTENT when set, else `share/pourball` beside the binary's `bin`
/// folder (an installed tree), else `content` beside the binary (a build tree).
/// Throws std::runtime_error naming the places looked at when none of them is a folder.
std::filesystem::path FindContentDir(const std::filesystem::path& binaryFile, const engine::EnvLookup& env);

/// The running program's own file (from /proc), or `argv0` made absolute where /proc cannot tell.
std::filesystem::path RunningBinary(const char* argv0);

}  // namespace pourball
