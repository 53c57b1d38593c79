#include "engine/core/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fmt/format.h>

namespace engine {

namespace {

// What kind of thing the mode describes, when it is not a regular file.
const char* NotAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    if (!S_ISREG(mode)) return "is not a regular file";
    return nullptr;
}

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& fault) {
    throw FileReadError(fmt::format("{}: {}", file.string(), fault));
}

struct Descriptor {
    int fd;
    ~Descriptor() { if (fd >= 0) close(fd); }
};

}  // namespace

std::string ReadWholeFile(const std::filesystem::path& file, size_t maxBytes, const char* what) {
    // The kind is told from the path before opening, since opening a FIFO waits for a writer.
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) Fail(file, std::string("cannot be read: ") + std::strerror(errno));
    if (const char* fault = NotAFile(st.st_mode)) Fail(file, fault);
    // Opened without waiting, and looked at again: the path may have been swapped meanwhile.
    const Descriptor in{open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) Fail(file, std::string("cannot be read: ") + std::strerror(errno));
    if (fstat(in.fd, &st) != 0) Fail(file, std::string("cannot be read: ") + std::strerror(errno));
    if (const char* fault = NotAFile(st.st_mode)) Fail(file, fault);
    const auto tooLong = [&] { Fail(file, fmt::format("longer than {} MiB, too long for {}", maxBytes >> 20, what)); };
    if (static_cast<size_t>(st.st_size) > maxBytes) tooLong();
    // Read to the end, not to the size seen: a file that grows meanwhile is still held to the limit.
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t have = 0;
    while (true) {
        if (have == bytes.size()) {
            if (bytes.size() > maxBytes) tooLong();
            bytes.resize(std::min(maxBytes + 1, std::max<size_t>(bytes.size() * 2, 4096)));
        }
        const ssize_t got = read(in.fd, bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) Fail(file, std::string("cannot be read: ") + std::strerror(errno));
        if (got == 0) break;
        have += static_cast<size_t>(got);
    }
    if (have > maxBytes) tooLong();
    bytes.resize(have);
    return bytes;
}

}  // namespace engine
