/*
 * Splits a label into runs; empty plain text gives none, not a blank one.
 */
#include "engine/ui/Text.h"

namespace engine {

std::vector<TextRun> Text::runs() const {
    if (!richText) return content.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{content, fontSize}};
    return ParseRichText(content, fontSize);
}

}  // namespace engine
