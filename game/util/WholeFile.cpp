#include "game/util/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdexcept>
#include <unistd.h>

namespace game {

void WriteWhole(const std::filesystem::path& file, const std::string& text) {
    std::string temp = file.string() + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) throw std::runtime_error(file.string() + ": " + std::strerror(errno));
    auto fail = [&](int error) {
        close(fd);
        unlink(temp.c_str());
        throw std::runtime_error(file.string() + ": " + std::strerror(error));
    };
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(n < 0 ? errno : EIO);
        done += size_t(n);
    }
    // mkstemp makes the file for its owner alone; a kept file is read like any other.
    if (fchmod(fd, 0644) != 0 || fsync(fd) != 0) fail(errno);
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        throw std::runtime_error(file.string() + ": " + std::strerror(error));
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        throw std::runtime_error(file.string() + ": " + std::strerror(error));
    }
}

}  // namespace game
