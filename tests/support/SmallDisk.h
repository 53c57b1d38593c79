#pragma once
// A file system of its own, small enough to fill: a tmpfs mounted on a fresh folder, which needs root.
// Fill() takes all its room but `left` bytes with one file, Free() gives that room back.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include "tests/support/TempDir.h"

namespace testing_support {

class SmallDisk {
public:
    /// Empty with `why` set where no file system can be mounted (not root, or no right to mount).
    static std::unique_ptr<SmallDisk> Mount(size_t bytes, std::string& why) {
        auto disk = std::make_unique<SmallDisk>();
        const std::string options = "size=" + std::to_string(bytes);
        if (geteuid() != 0 || mount("tmpfs", disk->root().c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why = "cannot mount a small file system to fill: " +
                  std::string(geteuid() != 0 ? "not root" : std::strerror(errno));
            disk->mounted = false;
            return nullptr;
        }
        return disk;
    }
    SmallDisk() = default;
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        if (mounted) umount2(root().c_str(), MNT_DETACH);
    }

    const std::filesystem::path& root() const { return folder.path(); }

    /// Writes a filler file until the disk is full, then gives back `left` bytes of it.
    void Fill(size_t left = 0) {
        const std::filesystem::path filler = root() / "filler";
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const std::vector<char> block(4096, 'f');
        while (write(fd, block.data(), block.size()) > 0) {}
        const off_t size = lseek(fd, 0, SEEK_END);
        if (ftruncate(fd, size > static_cast<off_t>(left) ? size - static_cast<off_t>(left) : 0) != 0) {}
        close(fd);
    }
    void Free() { std::filesystem::remove(root() / "filler"); }

private:
    TempDir folder;
    bool mounted = true;
};

}  // namespace testing_support
