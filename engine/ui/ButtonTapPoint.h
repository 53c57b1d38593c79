#pragma once
// Where a tap presses a button found by name: what a headless driver of the game needs to press the
// buttons a player sees.
#include <optional>
#include <string>
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

/// The centre of the one showing button named `name`, in screen pixels. Empty when no active button,
/// or more than one, has that name, when it has no rect, or when something above it would take the tap
/// there; `fault`, when given, then says which.
std::optional<Vec2> ButtonTapPoint(World& world, const std::string& name, std::string* fault = nullptr);

}  // namespace engine
