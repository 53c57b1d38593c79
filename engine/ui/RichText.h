#pragma once
// The rich-text size tag of UI texts: "<size=55>2</size><size=9> </size>nd" is a large 2, a small
// space and "nd" at the text's own size. Tags nest; a tag left open runs to the end of the text. Anything
// that is not a well-formed size tag (another tag, "<size=x>", a closing tag with none open) is text.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A stretch of text drawn at one font size.
struct TextRun {
    std::string text;
    int size = 0;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// The runs of `text` with `baseSize` outside any tag; empty runs are left out and neighbours of the same
/// size are joined.
std::vector<TextRun> ParseRichText(std::string_view text, int baseSize);

}  // namespace engine
