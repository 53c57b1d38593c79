#pragma once
// A polygon model as plain bytes, to hand it from a child process back to its parent.
#include <string>
#include <string_view>
#include "mesh/io/PolygonModel.h"

namespace meshx {

/// The model's arrays and names back to back, each behind its length.
std::string PolygonModelToBytes(const PolygonModel& model);
/// The model again. Every length is checked against the bytes left and every face index against the
/// vertices, so that no input reads out of bounds; a fault throws std::runtime_error.
PolygonModel PolygonModelFromBytes(std::string_view bytes);

}  // namespace meshx
