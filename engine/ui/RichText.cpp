/*
 * Splits text into runs of one font size in a single pass from '<' to '<'. Each accepted tag first
 * flushes the text before it at the size in force, then pushes or pops a size. With base size 20,
 * "a<size=30>b</size>c" gives "a" at 20, "b" at 30 and "c" at 20.
 */
#include "engine/ui/RichText.h"

#include <charconv>

namespace engine {
namespace {

constexpr std::string_view kOpen = "<size=";
constexpr std::string_view kClose = "</size>";

// The size of a well-formed opening tag at the start of `rest`, and the tag's length.
bool ReadOpenTag(std::string_view rest, int& size, size_t& length) {
    if (!rest.starts_with(kOpen)) return false;
    const size_t end = rest.find('>');
    if (end == std::string_view::npos) return false;
    const std::string_view digits = rest.substr(kOpen.size(), end - kOpen.size());
    int value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number has to fill the tag: "55px" stops short of the end and is refused, as are an
    // empty, zero, negative or overflowing size.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || value <= 0) return false;
    size = value;
    length = end + 1;
    return true;
}

void Append(std::vector<TextRun>& runs, std::string_view text, int size) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().size == size)
        runs.back().text.append(text);
    else
        runs.push_back({std::string(text), size});
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, int baseSize) {
    std::vector<TextRun> runs;
    // The base size at the bottom is never popped, since a closing tag counts only with more than
    // one entry, so back() stays valid.
    std::vector<int> open{baseSize};  // sizes in force, innermost last
    size_t start = 0;                 // first character not yet appended
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        const std::string_view rest = text.substr(i);
        int size = 0;
        size_t length = 0;
        if (ReadOpenTag(rest, size, length)) {
            Append(runs, text.substr(start, i - start), open.back());
            open.push_back(size);
        } else if (rest.starts_with(kClose) && open.size() > 1) {
            Append(runs, text.substr(start, i - start), open.back());
            open.pop_back();
            length = kClose.size();
        } else {
            // Steps over this '<' alone and leaves `start`, so it stays in the pending text and a
            // tag right behind it, as in "<<size=9>", is still found.
            ++i;
            continue;
        }
        i += length;
        start = i;
    }
    Append(runs, text.substr(start), open.back());
    return runs;
}

}  // namespace engine
