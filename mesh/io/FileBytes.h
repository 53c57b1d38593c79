#pragma once
// Whole files in and out, with every fault named.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace meshx {

/// The bytes of a file; a folder, a missing file or a read fault throws FileError.
std::string ReadFileBytes(const std::string& path);
/// Throws FileError naming the line of the first control character that no text file holds (NUL and
/// the like), so that binary data is not read as an empty text file.
void RequireText(std::string_view text, const std::string& file);
/// Writes the file through `write`; a fault (a full disk included) throws FileError. The path "-"
/// is standard output.
void WriteFileThrough(const std::string& path, std::ostream& standardOutput,
                      const std::function<void(std::ostream&)>& write);

}  // namespace meshx
