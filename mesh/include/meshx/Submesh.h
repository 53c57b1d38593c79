#pragma once

#include "meshx/RaggedArray.h"

#include <cstdint>

namespace meshx {

/// A group of faces; each face lists vertex indices in winding order.
struct Submesh {
    RaggedArray<std::int32_t> faces;
    bool operator==(const Submesh&) const = default;
};

}  // namespace meshx
