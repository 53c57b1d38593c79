/*
 * Moves whole files between disk and memory in binary mode, so line ends pass unchanged, and
 * reports faults as FileError, with a line number only where text is checked.
 */
#include "mesh/io/FileBytes.h"
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include "mesh/io/FileError.h"

namespace meshx {

std::string ReadFileBytes(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw FileError(path, 0, "is a folder, not a mesh file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError(path, 0, "cannot open the file");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw FileError(path, 0, "cannot read the file");
    return bytes;
}

void RequireText(std::string_view text, const std::string& file) {
    // Tested before the loop because UTF-16 text of plain letters holds NUL bytes and would be
    // reported as binary data.
    if (text.starts_with("\xfe\xff") || text.starts_with("\xff\xfe"))
        throw FileError(file, 0, "is UTF-16 text; save it as UTF-8");
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\v' && c != '\f') {
            const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(i), '\n');
            throw FileError(file, static_cast<int>(line), "binary data where text was expected");
        }
    }
}

void WriteFileThrough(const std::string& path, std::ostream& standardOutput,
                      const std::function<void(std::ostream&)>& write) {
    if (path == "-") {
        write(standardOutput);
        standardOutput.flush();
        if (!standardOutput) throw FileError("standard output", 0, "cannot write");
        return;
    }
    std::ofstream file(path, std::ios::binary);
    if (!file) throw FileError(path, 0, "cannot create the file");
    write(file);
    // Closing flushes the buffered bytes, so a full disk may show in the stream's state only now;
    // the test has to follow.
    file.close();
    if (!file) throw FileError(path, 0, "cannot write the file");
}

}  // namespace meshx
