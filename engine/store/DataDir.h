#pragma once
// Where the game keeps its saved data, following the XDG base-directory convention.
#include <filesystem>
#include <functional>
#include <optional>

namespace engine {

/// Looks up an environment variable; answers nullptr when it is unset (std::getenv fits).
using EnvLookup = std::function<const char*(const char*)>;

/// The progress database inside the data folder.
inline constexpr const char* kProgressFileName = "progress.db";

/// The data folder: `override` when given (the app's --data-dir), else $XDG_DATA_HOME/pourball, else
/// $HOME/.local/share/pourball. Only resolves; the folder is created when the database is opened.
/// Throws std::runtime_error when there is no override and neither variable gives an absolute path.
std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& override,
                                     const EnvLookup& env);

}  // namespace engine
