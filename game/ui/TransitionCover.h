#pragma once
// The transition cover: a disc that grows over the whole screen, runs a follow-up once the screen is
// covered, and fades away; a section of the UI that holds its parts. It has no guard of its own.
#include <functional>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class TransitionCover : public engine::Component {
public:
    /// Finds the parts under the cover's object; a missing one fails, naming it.
    void FindParts();
    /// Plays the cover and runs doOnComplete when the screen is fully covered.
    void Play(std::function<void()> doOnComplete);

private:
    engine::Ref<engine::Image> cover, tra, im;
    engine::Ref<engine::Text> tx;
    engine::Ref<engine::RectTransform> rect;
};

}  // namespace game
