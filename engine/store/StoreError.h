#pragma once
#include <stdexcept>

namespace engine {

/// A failure of the progress database (I/O, disk full, a damaged file that could not be replaced).
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
