#pragma once
// The mesh component the bridge subdivides is the engine's own, the one its renderer draws from.
#include "engine/render/MeshFilter.h"

namespace meshx {

using MeshFilter = engine::MeshFilter;

}  // namespace meshx
