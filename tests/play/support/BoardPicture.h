#pragma once
// The drawn picture of a board, judged where the board model says each ball and prop is: every kind of
// prop stays apart from the balls and from the bare floor, for normal vision and the three common
// colour-vision deficiencies, and every ball's centre shows the ball.
#include <filesystem>
#include <string>
#include <vector>
#include "engine/core/Math.h"
#include "engine/render/gl/FramePixels.h"
#include "game/core/DrawnBoard.h"

namespace play {

/// The least CIEDE2000 difference between a prop and any ball or bare floor, and between a ball and the
/// floor, as seen with each vision. 10 is a difference a player tells at a glance on a small phone (2.3
/// is the least one can tell at all, side by side).
inline constexpr double kApart = 10;

/// The colour of the picture at a screen point (y up): the median of the 3 x 3 pixels round it, so
/// an edge of anti-aliasing through the point does not decide.
engine::Rgba Sample(const engine::gl::FramePixels& picture, engine::Vec2 point);

/// What fails in `picture` of `board`, one line each; empty when every kind stays apart. The floor is
/// the median colour of the bare floor cells; a prop is judged against every ball.
std::vector<std::string> KindsTooClose(const engine::gl::FramePixels& picture, const game::DrawnBoard& board);

/// Writes `picture` as a PNG under the build folder's pictures/`folder`, returning the file.
std::filesystem::path SavePicture(const engine::gl::FramePixels& picture, const std::string& folder,
                                  const std::string& name);

}  // namespace play
