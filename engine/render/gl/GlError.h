#pragma once
#include <stdexcept>

namespace engine::gl {

/// A GL context that cannot serve: a missing entry point, a shader that does not build, a bad framebuffer.
class GlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine::gl
