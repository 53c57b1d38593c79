#include <unistd.h>
#include <iostream>
#include <limits>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include "apps/meshx/MeshTool.h"

namespace {

/// Keeps the memory that a step gives back for the next step of the run, which reuses it without
/// faulting its pages in again: every allocation from the one heap, none handed back to the system.
void KeepFreedMemory() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
#endif
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemory();
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return meshtool::RunMeshTool(args, std::cout, std::cerr, {isatty(STDERR_FILENO) != 0});
}
