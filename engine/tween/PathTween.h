#pragma once
#include <optional>
#include <vector>
#include "engine/core/Transform.h"
#include "engine/tween/PathCurve.h"
#include "engine/tween/Tween.h"

namespace engine {

/// Moves a transform's local position along a smooth path that starts where the transform stands when the
/// tween first moves and runs through the given local points. A closed path returns to that start; a
/// closing point equal to the start is not repeated.
class PathTween final : public TweenOptions<PathTween> {
public:
    PathTween(TweenSystem& system, Transform& transform, std::vector<Vec3> points, float duration,
              PathOptions options);

    /// The curve, once the tween has begun.
    const PathCurve* curve() const { return path ? &*path : nullptr; }

private:
    void Capture() override;
    void Apply(const TweenPhase& phase) override;

    Transform* transform;  // valid while the target lives, which Alive() checks before every use
    std::vector<Vec3> points;
    PathOptions options;
    std::optional<PathCurve> path;  // made when the tween first moves
};

}  // namespace engine
