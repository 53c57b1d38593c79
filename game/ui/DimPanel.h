#pragma once
// The dimming panel behind the result panels; a section of the UI that holds its image.
#include <functional>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class DimPanel : public engine::Component {
public:
    static constexpr float DimDuration = 0.25f;
    static constexpr float DimAmount = 0.5f;

    /// Finds the panel's image; a missing one fails, naming the panel.
    void FindParts();
    /// Dims, then runs doOnComplete; does nothing at all while the panel is already up.
    void Dim(std::function<void()> doOnComplete);
    /// Undims, if dimmed, and deactivates the panel afterwards.
    void Undim();

private:
    engine::Ref<engine::Image> image;
};

}  // namespace game
