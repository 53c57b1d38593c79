#pragma once
// Reads a whole file that the game was pointed at (content, an input script) with the checks such a
// path needs: only a regular file is opened for reading (a FIFO would block, a device may never end),
// and one longer than the limit is refused before any byte is read.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

/// "FILE: what is wrong", for a path that is not a regular file, is too long, or cannot be read.
class FileReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The bytes of `file`; throws FileReadError naming it when it is a folder, a FIFO, a device or a
/// socket, is longer than `maxBytes` (`what` names the kind of file in that message), or cannot be read.
std::string ReadWholeFile(const std::filesystem::path& file, size_t maxBytes, const char* what);

}  // namespace engine
