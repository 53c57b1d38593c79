#pragma once
// Runs the pourball binary headless on a data folder of its own, for tests of what the real executable
// does with its command line. The test target defines POURBALL_APP as the binary's path.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include "tests/support/TempDir.h"

namespace play {

class AppRun {
public:
    /// Launches `pourball --headless --data-dir DIR/data ARGUMENTS`; answers its exit code, -1 when it did
    /// not exit by itself, with its error output in errors().
    int Launch(const std::string& arguments) {
        const std::string command = std::string(POURBALL_APP) + " --headless --data-dir " +
                                    (dir / "data").string() + " " + arguments + " 2> " +
                                    (dir / "errors.txt").string();
        const int status = std::system(command.c_str());
        errors = Read(dir / "errors.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    /// Writes a file into the run's folder; answers its path.
    std::string Write(const std::string& name, const std::string& contents) {
        std::ofstream(dir / name, std::ios::binary) << contents;
        return (dir / name).string();
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing_support::TempDir dir;
    std::string errors;
};

}  // namespace play
