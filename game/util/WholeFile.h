#pragma once
#include <filesystem>
#include <string>

namespace game {

/// Writes `text` to `file` whole or not at all: a temporary file beside it, flushed and renamed over
/// it; on a failure the temporary file is removed and the old file stays as it was. Throws
/// std::runtime_error naming the file and the reason.
void WriteWhole(const std::filesystem::path& file, const std::string& text);

}  // namespace game
