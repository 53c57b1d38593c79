#pragma once
// A file the run writes to, opened when the run starts so a bad path is refused before any frame runs.
// Each Write is handed to the kernel at once (no buffer in the process), so what was written survives
// the process being killed.
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pourball {

/// A file that cannot be opened or written: "FILE: what is wrong".
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Throws OutputError when `file`, links followed, is `folder` or lies inside it: an output made there
/// would overwrite what the folder keeps (the progress store and its side files). `flag` names the option.
void RefuseInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder,
                        std::string_view flag);

class OutputFile {
public:
    /// Creates or empties `path`; throws OutputError naming it and the reason.
    explicit OutputFile(std::filesystem::path path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Writes all of `bytes` with one system call where the kernel takes them whole.
    /// Throws OutputError naming the file and the reason.
    void Write(std::span<const char> bytes);
    const std::filesystem::path& path() const { return file; }
    /// Bytes written since the file was opened: where the next write lands.
    size_t size() const { return written; }

private:
    std::filesystem::path file;
    int fd = -1;         ///< open for the whole life of the object
    size_t written = 0;  ///< the file was emptied when opened, so this is also its length
};

}  // namespace pourball
