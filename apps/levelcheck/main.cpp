// levelcheck: proves levels winnable on the rules model and, with --replay, through the headless game.
#include <cstdlib>
#include <exception>
#include <iostream>
#include "apps/BuildVersion.h"
#include "apps/levelcheck/LevelCheck.h"
#include "apps/pourball/ContentDir.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const levelcheck::ParseResult parsed = levelcheck::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "levelcheck: " << parsed.error << '\n' << levelcheck::Usage();
        return 2;
    }
    if (parsed.options.version) {
        std::cout << "levelcheck " << apps::BuildVersionLine() << '\n';
        return 0;
    }
    levelcheck::Options options = parsed.options;
    try {
        options.shippedContent =
            pourball::FindContentDir(pourball::RunningBinary(argv[0]), [](const char* name) { return std::getenv(name); });
    } catch (const std::exception& e) {
        std::cerr << "levelcheck: " << e.what() << '\n';
        return 2;
    }
    try {
        // The written puzzle is checked first, and reported as a JSON line.
        if (options.generate || options.daily) {
            options.levels.insert(options.levels.begin(), levelcheck::WritePuzzle(options));
            options.json = true;
        }
        if (options.pack) {
            const std::vector<std::string> files = levelcheck::WritePack(options);
            options.levels.insert(options.levels.begin(), files.begin(), files.end());
            options.json = true;
        }
    } catch (const levelcheck::BadInput& e) {
        std::cerr << "levelcheck: " << e.what() << '\n';
        return 2;
    }
    int status = 0;
    for (const std::string& level : options.levels) {
        try {
            const levelcheck::Report r = levelcheck::Check(level, options);
            std::cout << (options.json ? levelcheck::Json(r) : levelcheck::Text(r)) << std::endl;
            if (!r.analysis.solvable || (r.replayWon && !*r.replayWon)) status = std::max(status, 1);
        } catch (const levelcheck::BadInput& e) {
            std::cerr << "levelcheck: " << e.what() << '\n';
            return 2;
        } catch (const std::exception& e) {
            std::cerr << "levelcheck: " << level << ": " << e.what() << '\n';
            return 2;
        }
    }
    return status;
}
