/*
 * Each setter stores its value and calls Refresh, which restores low <= current <= high and sets
 * the fill's horizontal anchors to match.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::normalizedValue() const { return high > low ? (current - low) / (high - low) : 0.0f; }

void Slider::SetMinValue(float value) {
    low = value;
    Refresh();
}

void Slider::SetMaxValue(float value) {
    high = value;
    Refresh();
}

void Slider::SetValue(float value) {
    current = value;
    Refresh();
}

void Slider::SetFillRect(Ref<RectTransform> rect) {
    fill = rect;
    Refresh();
}

void Slider::Refresh() {
    // Must precede the clamp, whose bounds may not be reversed. Raising the minimum to 5 over a
    // maximum of 1 makes both 5.
    high = std::max(high, low);
    current = std::clamp(current, low, high);
    if (RectTransform* f = fill.Get()) {
        f->SetAnchorMin({0, f->anchorMin().y});
        f->SetAnchorMax({normalizedValue(), f->anchorMax().y});
    }
}

}  // namespace engine
