#pragma once
// The content folder of this source tree, for tests and benchmarks; the game itself finds its content
// at run time.
#include <filesystem>

#ifndef POURBALL_SOURCE_DIR
#error "POURBALL_SOURCE_DIR must name the source tree"
#endif

namespace testing_support {

inline std::filesystem::path SourceContentDir() { return std::filesystem::path(POURBALL_SOURCE_DIR) / "content"; }

}  // namespace testing_support
