#pragma once
// The meshx tool's command line.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include "mesh/io/ImportedFile.h"
#include "mesh/io/MeshFile.h"
#include "meshx/CatmullClark.h"

namespace meshtool {

enum class Command { info, trace, subdivide, help, version };

struct CommandLine {
    Command command = Command::help;
    std::string input;
    std::string output;       ///< subdivide only
    int32_t steps = 0;        ///< -n
    meshx::CatmullClark::Options options;
    bool viaTriangles = false;
    bool stats = false;       ///< subdivide only
    bool force = false;       ///< subdivide only: write an output over the size limit
    std::optional<float> creaseAngle;  ///< subdivide only: edges sharper than this many degrees become creases
    meshx::WriteOptions write;   ///< subdivide only: --stl-ascii
    meshx::ImportLimits import;  ///< --import-memory, --import-seconds, --import-log
};

/// Bad command-line input; the message says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Parses the arguments after the program name; throws UsageError.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

/// The usage text, several lines ending in a line break.
const char* UsageText();

}  // namespace meshtool
