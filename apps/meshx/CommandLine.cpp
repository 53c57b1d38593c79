#include "apps/meshx/CommandLine.h"
#include <charconv>
#include <cstdlib>

namespace meshtool {
namespace {

using meshx::CatmullClark;

// A whole number of at least `least`; anything else is refused with `need` and the text.
int32_t ParseCount(const std::string& text, int32_t least, const std::string& need) {
    // from_chars reports a number too large for 32 bits as an error and leaves its end pointer at
    // the first unread character. So "12x" is refused for its tail, and "-1" parses but falls
    // below a least value of 0.
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < least)
        throw UsageError(need + ", not '" + text + "'");
    return value;
}

CatmullClark::BoundaryInterpolation ParseBoundary(const std::string& text) {
    if (text == "normal") return CatmullClark::BoundaryInterpolation::normal;
    if (text == "fix-corners") return CatmullClark::BoundaryInterpolation::fixCorners;
    if (text == "fix-boundaries") return CatmullClark::BoundaryInterpolation::fixBoundaries;
    throw UsageError("--boundary takes normal, fix-corners or fix-boundaries, not '" + text + "'");
}

float ParseAngle(const std::string& text) {
    char* end = nullptr;
    const float degrees = std::strtof(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !(degrees >= 0.0f && degrees <= 180.0f))
        throw UsageError("--crease-angle needs an angle in degrees from 0 to 180, not '" + text + "'");
    return degrees;
}

}  // namespace

const char* UsageText() {
    return "usage: meshx info FILE [IMPORT]\n"
           "       meshx trace FILE [-n N] [--boundary normal|fix-corners|fix-boundaries] [--via-triangles]\n"
           "                  [--threads N] [IMPORT]\n"
           "       meshx subdivide FILE -o OUT [-n N] [--boundary ...] [--via-triangles] [--stats] [--force]\n"
           "                  [--stl-ascii] [--threads N] [--crease-angle DEG] [IMPORT]\n"
           "       meshx --version | --help\n"
           "IMPORT: [--import-memory MB] [--import-seconds S] [--import-log FILE]: files read through the import\n"
           "library are read by a separate process within MB megabytes (default 4096) and S seconds (default\n"
           "60); its own messages go to the log FILE (dropped without it).\n"
           "--stl-ascii writes STL as text (binary by default).\n"
           "--crease-angle DEG keeps sharp every edge whose faces meet at more than DEG degrees (0 to 180).\n"
           "FILE and OUT are Wavefront OBJ (.obj), glTF 2.0 (.gltf, .glb), PLY (.ply), OFF (.off) or STL (.stl);\n"
           "FILE may also be any format the import library reads (.fbx, .dae, .3ds and more).\n"
           "-o - writes OBJ to standard output. An output estimated over 1 GB is refused unless --force.\n"
           "exit codes: 0 done; 2 bad command line, bad or unreadable FILE, unwritable OUT, or an output\n"
           "over the size limit; 1 any other failure.\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    if (args.empty()) throw UsageError("no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") return line;
    if (command == "--version") {
        line.command = Command::version;
        return line;
    }
    if (command == "info")
        line.command = Command::info;
    else if (command == "trace")
        line.command = Command::trace;
    else if (command == "subdivide")
        line.command = Command::subdivide;
    else
        throw UsageError("unknown command '" + command + "'");

    const bool steps = line.command != Command::info;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 == args.size()) throw UsageError(arg + " needs a value");
            return args[++i];
        };
        if (steps && arg == "-n")
            line.steps = ParseCount(value(), 0, "-n needs a whole number of steps, 0 or more");
        else if (steps && arg == "--boundary")
            line.options.boundaryInterpolation = ParseBoundary(value());
        else if (steps && arg == "--threads")
            line.options.threads = ParseCount(value(), 1, "--threads needs a whole number of threads, 1 or more");
        else if (steps && arg == "--via-triangles")
            line.viaTriangles = true;
        else if (line.command == Command::subdivide && arg == "-o")
            line.output = value();
        else if (line.command == Command::subdivide && arg == "--stats")
            line.stats = true;
        else if (line.command == Command::subdivide && arg == "--force")
            line.force = true;
        else if (line.command == Command::subdivide && arg == "--crease-angle")
            line.creaseAngle = ParseAngle(value());
        else if (line.command == Command::subdivide && arg == "--stl-ascii")
            line.write.stlAscii = true;
        else if (arg == "--import-memory")
            line.import.memoryBytes =
                int64_t{ParseCount(value(), 1, "--import-memory needs a whole number of megabytes, 1 or more")} << 20;
        else if (arg == "--import-seconds")
            line.import.seconds = ParseCount(value(), 1, "--import-seconds needs a whole number of seconds, 1 or more");
        else if (arg == "--import-log")
            line.import.log = value();
        else if (arg.size() > 1 && arg[0] == '-')
            throw UsageError("unknown option '" + arg + "' for " + command);
        else if (!line.input.empty())
            throw UsageError("more than one input file");
        else
            line.input = arg;
    }
    if (line.input.empty()) throw UsageError(command + " needs an input FILE");
    if (line.command == Command::subdivide && line.output.empty()) throw UsageError("subdivide needs -o OUT");
    return line;
}

}  // namespace meshtool
