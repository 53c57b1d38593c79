#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

/// Where a text sits in its rectangle.
enum class TextAnchor : int32_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

/// A UI label. The renderer draws runs() in order on one line, aligned in the rectangle.
class Text : public Graphic {
public:
    static constexpr std::string_view kTypeName = "Text";

    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// When false, size tags are shown as they are written.
    bool richText = true;
    /// A band of this colour round every glyph, `outlineWidth` pixels of the text's rectangle wide; it
    /// fades with the text's own alpha. A width of 0 draws none.
    Rgba outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;

    const std::string& text() const { return content; }
    void SetText(std::string value) { content = std::move(value); }
    /// The text split at its size tags.
    std::vector<TextRun> runs() const;

private:
    std::string content;  // as set, tags included
};

}  // namespace engine
