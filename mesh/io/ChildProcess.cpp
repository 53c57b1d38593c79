#include "mesh/io/ChildProcess.h"
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <new>

namespace meshx {
namespace {

// Exit codes of the child beside 0 (its result is written).
constexpr int kThrew = 101;       // the result file holds the exception's message
constexpr int kOutOfMemory = 102;

/// The writable memory the process already has (data, heap and private mappings), so that the limit
/// counts only what the work adds.
rlim_t CurrentData() {
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages[6] = {};
    for (unsigned long long& p : pages) statm >> p;
    return static_cast<rlim_t>(pages[5]) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

[[noreturn]] void RunChild(const std::function<std::string()>& work, const ChildLimits& limits, int resultFd,
                           rlim_t data) {
    const int log = limits.log.empty() ? ::open("/dev/null", O_WRONLY)
                                       : ::open(limits.log.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0666);
    if (log >= 0) {
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::close(log);
    }
    // The caller's handlers (a temporary file to remove, a crash report) are not the child's: its
    // signals end it, and the parent names them.
    for (int signal : {SIGINT, SIGTERM, SIGALRM, SIGXCPU, SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL})
        ::signal(signal, SIG_DFL);
    const rlimit memory{data + static_cast<rlim_t>(limits.memoryBytes), data + static_cast<rlim_t>(limits.memoryBytes)};
    ::setrlimit(RLIMIT_DATA, &memory);
    const rlimit cpu{static_cast<rlim_t>(limits.seconds), static_cast<rlim_t>(limits.seconds) + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
    ::alarm(static_cast<unsigned>(limits.seconds));
    int code = 0;
    try {
        if (!WriteAll(resultFd, work())) code = kThrew;
    } catch (const std::bad_alloc&) {
        code = kOutOfMemory;
    } catch (const std::exception& e) {
        code = WriteAll(resultFd, e.what()) ? kThrew : kOutOfMemory;
    } catch (...) {
        code = WriteAll(resultFd, "an unknown exception") ? kThrew : kOutOfMemory;
    }
    std::fflush(nullptr);
    ::_exit(code);
}

std::string ReadAll(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw ChildFailure("left no readable result");
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw ChildFailure("left no readable result");
        done += static_cast<size_t>(n);
    }
    return bytes;
}

}  // namespace

std::string RunInChild(const std::function<std::string()>& work, const ChildLimits& limits) {
    const int resultFd = ::memfd_create("meshx-child-result", MFD_CLOEXEC);
    if (resultFd < 0) throw ChildFailure("could not be started (no result file)");
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{resultFd};
    const rlim_t data = CurrentData();
    std::fflush(nullptr);  // what the caller buffered is written once, not once more by the child
    const pid_t child = ::fork();
    if (child < 0) throw ChildFailure("could not be started");
    if (child == 0) RunChild(work, limits, resultFd, data);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) throw ChildFailure("was lost");
    const std::string memory = std::to_string(limits.memoryBytes >> 20) + " MB";
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        if (signal == SIGALRM || signal == SIGXCPU)
            throw ChildFailure("took over " + std::to_string(limits.seconds) + " s");
        throw ChildFailure("failed (signal " + std::to_string(signal) + ")");
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0) return ReadAll(resultFd);
    if (code == kOutOfMemory) throw ChildFailure("ran out of memory (over " + memory + ")");
    if (code == kThrew) throw ChildFailure(ReadAll(resultFd));
    throw ChildFailure("failed (exit code " + std::to_string(code) + ")");
}

}  // namespace meshx
