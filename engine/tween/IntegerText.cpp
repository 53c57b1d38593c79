/*
 * Formats the number first and then groups its digit characters, so even the lowest int needs no
 * negation.
 */
#include "engine/tween/IntegerText.h"
#include <fmt/format.h>

namespace engine {

std::string IntegerText(int value, std::string_view groupSeparator) {
    std::string digits = fmt::format("{}", value);
    if (groupSeparator.empty()) return digits;
    size_t first = digits[0] == '-' ? 1 : 0;
    std::string out = digits.substr(0, first);
    size_t count = digits.size() - first;
    for (size_t i = 0; i < count; ++i) {
        // For 1234567, count is 7, so separators precede i = 1 and i = 4.
        if (i > 0 && (count - i) % 3 == 0) out += groupSeparator;
        out += digits[first + i];
    }
    return out;
}

}  // namespace engine
