/*
 * Hands the arguments after the program name to RunMeshTool and returns its exit code.
 */
#include <unistd.h>
#include <iostream>
#include "apps/meshx/MeshTool.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return meshtool::RunMeshTool(args, std::cout, std::cerr, {isatty(STDERR_FILENO) != 0});
}
