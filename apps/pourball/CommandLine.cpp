#include "apps/pourball/CommandLine.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <type_traits>
#include <fmt/format.h>
#include "apps/pourball/RunLimits.h"
#include "game/rules/Generator.h"

namespace pourball {

namespace {

// Returns false for empty text, trailing characters or a value out of range for T; callers check
// narrower ranges themselves.
template <class T> bool ParseNumber(const std::string& text, T& out) {
#ifndef __cpp_lib_to_chars
    // The web build's C++ library reads only integers with from_chars.
    if constexpr (std::is_floating_point_v<T>) {
        // strtod takes forms that from_chars refuses, such as a leading space, "+5" or "0x10";
        // turning them away first keeps them refused in both branches.
        if (text.empty() || text.find_first_of("+xX \t\n") != std::string::npos) return false;
        char* stop = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
        // would spoil a good number.
        errno = 0;
        const double value = std::strtod(text.c_str(), &stop);
        // `stop` is where reading ended: for "1.5s" it points at the "s", so the text is refused.
        // "1e999" is refused through ERANGE.
        if (errno == ERANGE || stop != text.c_str() + text.size()) return false;
        out = static_cast<T>(value);
        return true;
    } else
#endif
    {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        // from_chars succeeds on "12abc" with `ptr` at the "a", so success alone is not enough;
        // the end must be reached too.
        return ec == std::errc() && ptr == end && !text.empty();
    }
}

}  // namespace

std::string Usage() {
    return "usage: pourball [--headless] [--frames N | --seconds S] [--seed N] [--data-dir DIR] [--trace FILE]\n"
           "                [--script FILE] [--screenshot FILE] [--content DIR] [--level N]\n"
           "                [--fullscreen | --windowed] [--puzzle FILE | --daily YYYY-MM-DD]\n"
           "       pourball --headless --bot N [--bot-mistakes P] [--seed N] [--data-dir DIR] [--content DIR]\n"
           "       pourball --help | --version\n"
           "  --headless      no window: simulated clocks, 60 frames per second\n"
           "  --frames N      stop after N frames\n"
           "  --seconds S     stop after S seconds of game time\n"
           "  --seed N        seed of the random source (default 1)\n"
           "  --data-dir DIR  folder of the progress store\n"
           "  --trace FILE    write the run's events to FILE as JSON lines\n"
           "  --script FILE   play the timed input in FILE (JSON lines; see README)\n"
           "  --screenshot FILE  write the last frame to FILE as a PNG (headless runs too)\n"
           "  --fullscreen    play full screen (F11 toggles; the choice is remembered)\n"
           "  --windowed      play in a window (the choice is remembered)\n"
           "  --content DIR   read resources from DIR (laid out as content/) before the shipped ones\n"
           "  --level N       open level N in the main menu; stored progress is neither read nor written\n"
           "  --puzzle FILE   play the puzzle in FILE instead of the ladder of levels\n"
           "  --daily DATE    play the puzzle of the day DATE (YYYY-MM-DD)\n"
           "  --bot N         play N levels with the solver through the real input, then print a summary\n"
           "  --bot-mistakes P  with probability P (0 to 1) the bot takes a random move instead\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--fullscreen" || arg == "--windowed") {
            const bool full = arg == "--fullscreen";
            if (o.fullScreen && *o.fullScreen != full) return fail("--fullscreen and --windowed cannot be used together");
            o.fullScreen = full;
        } else if (arg == "--frames") {
            const std::string* v = value();
            int64_t n = 0;
            if (!v || !ParseNumber(*v, n) || n < 0) return fail("--frames needs a whole number of frames, 0 or more");
            o.frames = n;
        } else if (arg == "--seconds") {
            const std::string* v = value();
            double s = 0;
            if (!v || !ParseNumber(*v, s) || !(s >= 0 && s <= kMaxRunSeconds))
                return fail(fmt::format("--seconds needs a number of seconds from 0 to {:.0f}", kMaxRunSeconds));
            o.seconds = s;
        } else if (arg == "--seed") {
            const std::string* v = value();
            if (!v || !ParseNumber(*v, o.seed)) return fail("--seed needs a whole number, 0 or more");
        } else if (arg == "--data-dir") {
            const std::string* v = value();
            if (!v || v->empty()) return fail("--data-dir needs a folder");
            o.dataDir = *v;
        } else if (arg == "--trace") {
            const std::string* v = value();
            if (!v || v->empty()) return fail("--trace needs a file");
            o.traceFile = *v;
        } else if (arg == "--script") {
            const std::string* v = value();
            if (!v || v->empty()) return fail("--script needs a file");
            o.scriptFile = *v;
        } else if (arg == "--screenshot") {
            const std::string* v = value();
            if (!v || v->empty()) return fail("--screenshot needs a file");
            o.screenshotFile = *v;
        } else if (arg == "--bot") {
            const std::string* v = value();
            int n = 0;
            if (!v || !ParseNumber(*v, n) || n < 1) return fail("--bot needs a whole number of levels, 1 or more");
            o.botLevels = n;
        } else if (arg == "--bot-mistakes") {
            const std::string* v = value();
            double p = 0;
            if (!v || !ParseNumber(*v, p) || !(p >= 0 && p <= 1)) return fail("--bot-mistakes needs a probability, 0 to 1");
            o.botMistakes = p;
        } else if (arg == "--level") {
            const std::string* v = value();
            if (!v || !ParseNumber(*v, o.level) || o.level < 1) return fail("--level needs a level number, 1 or more");
        } else if (arg == "--content") {
            const std::string* v = value();
            if (!v || v->empty()) return fail("--content needs a folder");
            o.contentDir = *v;
        } else if (arg == "--puzzle") {
            const std::string* v = value();
            if (!v || v->empty()) return fail("--puzzle needs a file");
            o.puzzleFile = *v;
        } else if (arg == "--daily") {
            const std::string* v = value();
            if (!v || !game::rules::DailySeed(*v)) return fail("--daily needs a date YYYY-MM-DD");
            o.dailyDate = *v;
        } else {
            return fail(fmt::format("unknown argument '{}'", arg));
        }
    }
    if (o.frames && o.seconds) return fail("--frames and --seconds cannot be used together");
    if (o.botLevels && !o.headless) return fail("--bot needs --headless");
    if (o.puzzleFile && o.dailyDate) return fail("--puzzle and --daily cannot be used together");
    if (o.botLevels && (o.puzzleFile || o.dailyDate)) return fail("--bot plays the ladder, not a puzzle");
    if (o.botMistakes > 0 && !o.botLevels) return fail("--bot-mistakes needs --bot");
    return result;
}

}  // namespace pourball
