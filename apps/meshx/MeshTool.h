#pragma once
// The meshx tool: info, trace and subdivide over mesh files.
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace meshtool {

/// Where the tool's messages go.
struct ToolTerminal {
    bool errIsTerminal = false;  ///< progress lines are drawn only on a terminal
    std::chrono::milliseconds progressAfter{500};  ///< phases longer than this get a progress line
};

/// Runs one command line (without the program name). Results go to `out`, messages to `err`. Returns
/// the exit code: 0, or 2 for bad command-line input, a bad file or an output over the size limit, or 1
/// for any other failure.
int RunMeshTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const ToolTerminal& terminal);

}  // namespace meshtool
