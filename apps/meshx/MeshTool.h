#pragma once
// The meshx tool: info, trace and subdivide over OBJ and glTF files.
#include <ostream>
#include <string>
#include <vector>

namespace meshtool {

/// Runs one command line (without the program name). Results go to `out`, messages to `err`; a progress
/// line is drawn on `err` during long runs when it is a terminal. Returns the exit code: 0, or 2 for bad
/// command-line input or a bad file, or 1 for any other failure.
int RunMeshTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal);

}  // namespace meshtool
