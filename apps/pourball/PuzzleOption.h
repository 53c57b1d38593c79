#pragma once
// The puzzle a run plays, from --puzzle FILE or --daily DATE: read from the file, or generated on the
// device as levelcheck --daily writes it, byte for byte.
#include <optional>
#include <stdexcept>
#include "apps/pourball/CommandLine.h"
#include "game/core/PuzzleSession.h"

namespace pourball {

/// A puzzle file that cannot be read: "FILE: what is wrong".
class PuzzleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// None on the ladder. Throws PuzzleError.
std::optional<game::PuzzleRequest> PuzzleRequestOf(const Options& options);

}  // namespace pourball
