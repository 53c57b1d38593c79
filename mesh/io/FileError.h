#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace meshx {

/// A mesh file that cannot be read or written. The message is "FILE:LINE: what is wrong", or
/// "FILE: what is wrong" when no line applies (line 0).
class FileError : public std::runtime_error {
public:
    FileError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(line > 0 ? file + ":" + std::to_string(line) + ": " + what : file + ": " + what),
          fileName(file), lineNumber(line) {}
    const std::string& file() const { return fileName; }
    int line() const { return lineNumber; }

private:
    std::string fileName;
    int lineNumber;
};

/// At most this many bytes of a file's content go into a message.
constexpr size_t kQuotedBytes = 80;

/// A piece of a file's content for a message: whole up to kQuotedBytes, else its start and "...".
inline std::string Quoted(std::string_view text) {
    if (text.size() <= kQuotedBytes) return std::string(text);
    return std::string(text.substr(0, kQuotedBytes)) + "...";
}

}  // namespace meshx
