#pragma once
// What a subdivision will write, known before it runs.
#include <cstdint>
#include <string>
#include "mesh/io/MeshFile.h"
#include "meshx/MeshX.h"

namespace meshtool {

/// Outputs above this are refused unless forced.
constexpr std::int64_t kOutputLimitBytes = 1'000'000'000;

/// Faces and approximate file size of a result.
struct OutputEstimate {
    std::int64_t faces = 0;
    std::int64_t bytes = 0;
    /// Memory the last step holds at its peak: its source and its result.
    std::int64_t memoryBytes = 0;
};

/// Memory this process can still take without swapping, or -1 where the system does not say.
std::int64_t AvailableMemoryBytes();

/// The result of `steps` steps of `mesh` written to `path` (its extension sets the format): exact in
/// faces, within a small factor in bytes and memory.
OutputEstimate EstimateOutput(const meshx::MeshX& mesh, std::int32_t steps, const std::string& path,
                              const meshx::WriteOptions& options);

}  // namespace meshtool
