#pragma once
// How far a run's inputs may reach. Beyond these a number is a typo or an attack, not a run: times past
// them overflow the frame count, and screen points past them lose all precision as floats.
#include <cstddef>

namespace pourball {

/// The longest run, in seconds of game time (about eleven and a half days at 60 frames per second).
inline constexpr double kMaxRunSeconds = 1e6;
/// The largest script file read; a real script is a few kilobytes.
inline constexpr size_t kMaxScriptBytes = size_t{16} << 20;
/// Screen points and swipe lengths in a script, in pixels either way from the origin.
inline constexpr double kMaxScreenPixels = 1e6;
/// Board cells in a script, either way from the origin: far off any board, still exact as floats.
inline constexpr int kMaxCell = 1000;
/// Touch finger ids in a script: 0 to this.
inline constexpr int kMaxFinger = 255;

}  // namespace pourball
