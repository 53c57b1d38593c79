#pragma once
// Work that may crash, hang or swallow memory, run in a child process so that it cannot take the
// caller down.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace meshx {

/// What the child may take, and where its own messages go.
struct ChildLimits {
    std::int64_t memoryBytes = std::int64_t{4} << 30;  ///< writable memory beyond what the caller has
    std::int32_t seconds = 60;                          ///< of run time and of processor time
    std::string log;  ///< file that gets the child's standard output and error (appended); empty drops them
};

/// The child did not finish: the message says what happened ("failed (signal 11)", "took over 60 s",
/// "ran out of memory (over 4096 MB)", or the message of an exception it threw).
class ChildFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Runs `work` in a forked child within `limits` and returns the bytes it returned. The child shares
/// nothing with the caller afterwards: its result comes back through an anonymous file. Throws
/// ChildFailure.
std::string RunInChild(const std::function<std::string()>& work, const ChildLimits& limits);

}  // namespace meshx
