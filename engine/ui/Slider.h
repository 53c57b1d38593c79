#pragma once
// A horizontal bar showing a value in a range. The value is always inside [minValue, maxValue]; the
// fill rectangle, when there is one, is stretched from the left to the value's fraction of the bar: the
// slider drives its anchors.
#include <string_view>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Slider : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Slider";

    float minValue() const { return low; }
    float maxValue() const { return high; }
    float value() const { return current; }
    /// Where the value stands in the range, 0 to 1 (0 for an empty range).
    float normalizedValue() const;
    RectTransform* fillRect() const { return fill.Get(); }

    /// Each setter clamps the value into the range again; a maximum below the minimum is raised to it.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetValue(float value);
    void SetFillRect(Ref<RectTransform> rect);

    /// Fits the fill once every field of a new tree is set, the fill's own anchors included.
    void Awake() override { Refresh(); }

private:
    void Refresh();

    float low = 0;            // minValue
    float high = 1;           // maxValue, never below low
    float current = 0;        // value, always in [low, high]
    Ref<RectTransform> fill;  // stretched to the value; may be none
};

}  // namespace engine
