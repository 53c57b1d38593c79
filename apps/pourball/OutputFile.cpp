/*
 * Writes straight to a file descriptor and turns failed calls into OutputError.
 */
#include "apps/pourball/OutputFile.h"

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

}  // namespace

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
