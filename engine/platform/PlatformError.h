#pragma once
#include <stdexcept>

namespace engine {

/// No window or GL context could be made here (no display, no GL driver); the message says why.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
