#pragma once
#include <memory>
#include <string_view>
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// A sprite stretched over its rectangle and tinted by the colour; without a sprite, a plain rectangle
/// of the colour.
class Image : public Graphic {
public:
    static constexpr std::string_view kTypeName = "Image";

    std::shared_ptr<const Sprite> sprite;
};

}  // namespace engine
