/*
 * Capture builds the curve from the transform's current local position plus the given points, and
 * Apply needs that curve to place the transform at the eased fraction of its length.
 */
#include "engine/tween/PathTween.h"

namespace engine {

PathTween::PathTween(TweenSystem& system, Transform& target, std::vector<Vec3> through, float duration,
                     PathOptions pathOptions)
    : TweenOptions<PathTween>(system, TweenTarget{Ref(target.gameObject()), {}, &target}, duration),
      transform(&target), points(std::move(through)), options(pathOptions) {}

void PathTween::Capture() {
    std::vector<Vec3> all;
    all.reserve(points.size() + 1);
    all.push_back(transform->localPosition());
    for (Vec3 p : points) all.push_back(p);
    // The closed curve adds its own final segment, so a repeated start would create one of zero
    // length.
    if (options.closed && all.size() > 1 && all.back() == all.front()) all.pop_back();
    path.emplace(std::move(all), options);
}

void PathTween::Apply(const TweenPhase& phase) { transform->SetLocalPosition(path->At(phase.eased)); }

}  // namespace engine
