#include "engine/ui/UiComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                             {"UpperCenter", TextAnchor::UpperCenter},
                                             {"UpperRight", TextAnchor::UpperRight},
                                             {"MiddleLeft", TextAnchor::MiddleLeft},
                                             {"MiddleCenter", TextAnchor::MiddleCenter},
                                             {"MiddleRight", TextAnchor::MiddleRight},
                                             {"LowerLeft", TextAnchor::LowerLeft},
                                             {"LowerCenter", TextAnchor::LowerCenter},
                                             {"LowerRight", TextAnchor::LowerRight}});

    registry.Register<Canvas>(std::string(Canvas::kTypeName)).Field("sortingOrder", &Canvas::sortingOrder);
    // Every setter keeps anchoredPosition, so the order the fields come in does not matter.
    registry.Register<RectTransform>(std::string(RectTransform::kTypeName))
        .Field("anchorMin", &RectTransform::SetAnchorMin)
        .Field("anchorMax", &RectTransform::SetAnchorMax)
        .Field("pivot", &RectTransform::SetPivot)
        .Field("anchoredPosition", &RectTransform::SetAnchoredPosition)
        .Field("sizeDelta", &RectTransform::SetSizeDelta);
    registry.Register<Image>(std::string(Image::kTypeName))
        .Field("enabled", &Image::SetEnabled)
        .Field("color", &Image::SetColor)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("sprite", &Image::sprite);
    registry.Register<Text>(std::string(Text::kTypeName))
        .Field("enabled", &Text::SetEnabled)
        .Field("color", &Text::SetColor)
        .Field("raycastTarget", &Text::raycastTarget)
        .Field("text", &Text::SetText)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth);
    registry.Register<Button>(std::string(Button::kTypeName))
        .Field("enabled", &Button::SetEnabled)
        .Field("interactable", &Button::interactable);
    registry.Register<Slider>(std::string(Slider::kTypeName))
        .Field("minValue", &Slider::SetMinValue)
        .Field("maxValue", &Slider::SetMaxValue)
        .Field("value", &Slider::SetValue)
        .Field("fillRect", &Slider::SetFillRect);
}

}  // namespace engine
