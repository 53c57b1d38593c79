#include "mesh/io/FileBytes.h"
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include "mesh/io/FileError.h"

namespace meshx {
namespace {

/// What a file that is not a regular one is, for the message; empty for a regular file.
std::string KindOf(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "is a folder, not a mesh file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a mesh file";
    if (S_ISSOCK(mode)) return "is a socket, not a mesh file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a mesh file";
    return "is not a regular file";
}

/// The temporary files being written, removed by the signal handler: a few at a time, as a file may be
/// written while another is (a texture image beside a glTF file).
constexpr int kPendingSlots = 4;
char pendingTemp[kPendingSlots][PATH_MAX];
std::atomic<bool> pendingBusy[kPendingSlots];

extern "C" void RemovePendingAndDie(int signal) {
    for (int s = 0; s < kPendingSlots; ++s)
        if (pendingBusy[s].load()) ::unlink(pendingTemp[s]);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

/// Holds the temporary file's name for the signal handler while it exists, and removes the file
/// unless it was renamed into place.
class TemporaryFile {
public:
    /// `shown` names the file in the message.
    TemporaryFile(const std::filesystem::path& target, const std::string& shown) {
        std::string hidden = ".";
        hidden += target.filename().string();
        hidden += ".XXXXXX";
        name = (target.parent_path() / hidden).string();
        // A signal waits until the handler knows the file's name, so that it never outlives the process.
        sigset_t stop, before;
        sigemptyset(&stop);
        sigaddset(&stop, SIGINT);
        sigaddset(&stop, SIGTERM);
        ::pthread_sigmask(SIG_BLOCK, &stop, &before);
        const int fd = ::mkstemp(name.data());
        for (int s = 0; fd >= 0 && slot < 0 && s < kPendingSlots && name.size() < PATH_MAX; ++s)
            if (!pendingBusy[s].exchange(true)) slot = s;
        if (slot >= 0) {
            // The name is in place before the handler can see the slot in use: signals wait until then.
            std::memcpy(pendingTemp[slot], name.c_str(), name.size() + 1);
            struct sigaction action {};
            action.sa_handler = RemovePendingAndDie;
            sigemptyset(&action.sa_mask);
            ::sigaction(SIGINT, &action, &oldInt);
            ::sigaction(SIGTERM, &action, &oldTerm);
        }
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        if (fd < 0) throw FileError(shown, 0, "cannot create the file");
        // The mode a new file would get, or the old file's.
        struct stat old {};
        mode_t mode = 0;
        if (::stat(target.c_str(), &old) == 0) {
            mode = old.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(fd, mode);
        ::close(fd);
    }
    ~TemporaryFile() {
        if (!renamed) ::unlink(name.c_str());
        if (slot >= 0) {
            ::sigaction(SIGINT, &oldInt, nullptr);
            ::sigaction(SIGTERM, &oldTerm, nullptr);
            pendingBusy[slot] = false;
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return name; }
    /// Puts the finished file on the disk and in place of `target`.
    bool Commit(const std::filesystem::path& target) {
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        renamed = synced && ::rename(name.c_str(), target.c_str()) == 0;
        return renamed;
    }

private:
    std::string name;
    bool renamed = false;
    int slot = -1;  // of pendingTemp, or -1 when all were taken
    struct sigaction oldInt {}, oldTerm {};
};

}  // namespace

bool IsInsideFolder(const std::string& folder, const std::string& file) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, ec);
    if (ec) return false;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    auto [end, unused] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    return end == base.end();
}

void RequireRegularFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw FileError(path, 0, "cannot open the file");
    if (std::string kind = KindOf(st.st_mode); !kind.empty()) throw FileError(path, 0, kind);
}

std::string ReadFileBytes(const std::string& path) {
    // Non-blocking, so that opening a FIFO does not wait for a writer before it is refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !KindOf(st.st_mode).empty()) throw FileError(path, 0, KindOf(st.st_mode));
        throw FileError(path, 0, "cannot open the file");
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw FileError(path, 0, "cannot read the file");
    if (std::string kind = KindOf(st.st_mode); !kind.empty()) throw FileError(path, 0, kind);
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError(path, 0, "cannot read the file");
        if (n == 0) break;  // the file shrank while it was read
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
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
    std::error_code ec;
    // A link is followed, so that the file it names is replaced and the link stays.
    const std::filesystem::path target = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    if (ec) throw FileError(path, 0, "cannot create the file");
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw FileError(path, 0, "is a folder");
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        std::ofstream device(target, std::ios::binary);
        if (!device) throw FileError(path, 0, "cannot create the file");
        write(device);
        device.close();
        if (!device) throw FileError(path, 0, "cannot write the file");
        return;
    }
    TemporaryFile temporary(target, path);
    std::ofstream file(temporary.path(), std::ios::binary | std::ios::trunc);
    if (!file) throw FileError(path, 0, "cannot create the file");
    write(file);
    file.close();
    if (!file || !temporary.Commit(target)) throw FileError(path, 0, "cannot write the file");
}

}  // namespace meshx
