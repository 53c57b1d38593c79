#include "apps/pourball/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <fmt/format.h>

namespace pourball {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const char* what, int error) {
    throw OutputError(fmt::format("{}: {}: {}", file.string(), what, std::strerror(error)));
}

// The path with every link of its existing part followed; as given when even that cannot be told.
std::filesystem::path Resolved(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path.lexically_normal() : resolved;
}

}  // namespace

void RefuseInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder,
                        std::string_view flag) {
    const std::filesystem::path target = Resolved(file);
    std::filesystem::path home = Resolved(folder);
    if (home.filename().empty()) home = home.parent_path();  // "dir/"
    if (std::mismatch(home.begin(), home.end(), target.begin(), target.end()).first != home.end()) return;
    throw OutputError(fmt::format("{}: {} would write into the data folder {}, where progress is kept; "
                                  "choose a file outside it",
                                  file.string(), flag, folder.string()));
}

OutputFile::OutputFile(std::filesystem::path path) : file(std::move(path)) {
    fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A throwing constructor skips the destructor, so close never sees this negative descriptor.
    if (fd < 0) Fail(file, "cannot open for writing", errno);
}

OutputFile::~OutputFile() { close(fd); }

void OutputFile::Write(std::span<const char> bytes) {
    while (!bytes.empty()) {
        const ssize_t done = write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) Fail(file, "cannot write", errno);
        // A zero return sets no errno and would loop forever, so EIO stands in.
        if (done == 0) Fail(file, "cannot write", EIO);
        // After a short write the loop continues with the rest: 1000 of 4096 bytes taken leaves
        // 3096.
        written += static_cast<size_t>(done);
        bytes = bytes.subspan(static_cast<size_t>(done));
    }
}

}  // namespace pourball
