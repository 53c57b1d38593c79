#pragma once
// Runs part of a test as a user that file permissions apply to. Root may write any file, so a test of
// what a read-only file does must not run as root: as root, the part runs in a child process as
// "nobody"; as anyone else, in a child process as that user.
#include <functional>
#include <optional>
#include <string>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

struct PlainUser {
    uid_t uid = 0;
    gid_t gid = 0;

    /// The user to run as; empty when running as root and there is no "nobody" to become, with `why` set.
    static std::optional<PlainUser> Find(std::string& why) {
        if (geteuid() != 0) return PlainUser{geteuid(), getegid()};
        if (const passwd* nobody = getpwnam("nobody")) return PlainUser{nobody->pw_uid, nobody->pw_gid};
        why = "running as root, and there is no user \"nobody\" to run as";
        return std::nullopt;
    }

    /// Runs `body` in a child process as this user; answers what the child exits with, -1 when it did
    /// not exit by itself, and 125 when it could not become the user.
    int Run(const std::function<int()>& body) const {
        const pid_t child = fork();
        if (child < 0) return -1;
        if (child == 0) {
            if (geteuid() != uid && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
                _exit(125);
            _exit(body());
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace testing_support
