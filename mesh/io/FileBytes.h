#pragma once
// Whole files in and out, with every fault named.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace meshx {

/// The bytes of a file, at most as many as its size says; a folder, a device, a FIFO, a socket, a
/// missing file or a read fault throws FileError.
std::string ReadFileBytes(const std::string& path);
/// True when `file`, its links and ".." resolved, lies in `folder` or below it: what a file names beside
/// itself (a buffer, an image) is read only from there.
bool IsInsideFolder(const std::string& folder, const std::string& file);
/// Throws FileError naming what `path` is when it is anything but a regular file (or missing).
void RequireRegularFile(const std::string& path);
/// Throws FileError naming the line of the first control character that no text file holds (NUL and
/// the like), so that binary data is not read as an empty text file.
void RequireText(std::string_view text, const std::string& file);
/// Writes the file through `write` into a temporary file beside it, which replaces `path` only once
/// it is complete and on the disk; a fault (a full disk included) or SIGINT or SIGTERM meanwhile
/// removes the temporary file and leaves `path` as it was, and a fault throws FileError. The path "-"
/// is standard output; a path that is a device (not a regular file) is written in place.
void WriteFileThrough(const std::string& path, std::ostream& standardOutput,
                      const std::function<void(std::ostream&)>& write);

}  // namespace meshx
