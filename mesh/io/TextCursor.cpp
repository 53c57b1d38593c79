#include "mesh/io/TextCursor.h"
#include <charconv>
#include <cmath>
#include <cstdlib>
#include "mesh/io/FileError.h"

namespace meshx {
namespace {

// Carriage return counts as space, so lines ending in CR LF need no special care.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// The file name is kept by reference, so the string must outlive the cursor.
TextCursor::TextCursor(std::string_view t, const std::string& f, char c) : text(t), file(f), comment(c) {}

bool TextCursor::NextLine() {
    while (next <= text.size() && next != std::string_view::npos) {
        size_t end = text.find('\n', next);
        if (end == std::string_view::npos) end = text.size();
        current = text.substr(next, end - next);
        // On a last line without a newline this lands one past the text's size, which ends the
        // search on the next call.
        next = end + 1;
        ++lineNumber;
        if (comment != 0)
            if (size_t at = current.find(comment); at != std::string_view::npos) current = current.substr(0, at);
        size_t b = 0;
        while (b < current.size() && IsSpace(current[b])) ++b;
        current.remove_prefix(b);
        if (!current.empty()) return true;
        if (next > text.size()) break;
    }
    current = {};
    return false;
}

std::string_view TextCursor::Token() {
    std::string_view token = Peek();
    current.remove_prefix(static_cast<size_t>(token.data() + token.size() - current.data()));
    return token;
}

std::string_view TextCursor::Peek() const {
    size_t b = 0;
    while (b < current.size() && IsSpace(current[b])) ++b;
    size_t e = b;
    while (e < current.size() && !IsSpace(current[e])) ++e;
    return current.substr(b, e - b);
}

std::string_view TextCursor::Required(const char* what) {
    std::string_view token = Token();
    if (token.empty()) Fail(std::string("missing ") + what);
    return token;
}

bool TextCursor::AtLineEnd() const {
    for (char c : current)
        if (!IsSpace(c)) return false;
    return true;
}

std::string_view TextCursor::Rest() {
    std::string_view rest = current;
    while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
    current = {};
    return rest;
}

std::optional<float> ParseFloat(std::string_view token) {
    std::string_view digits = token;
    // from_chars accepts a minus sign but no plus.
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    float value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole token must be consumed, so 1.5x gives nothing.
    if (digits.empty() || ptr != digits.data() + digits.size() ||
        (ec != std::errc() && ec != std::errc::result_out_of_range))
        return std::nullopt;
    // from_chars leaves the value alone when it overflows or underflows; strtof rounds it to infinity
    // or towards zero, as a float literal would.
    if (ec == std::errc::result_out_of_range) value = std::strtof(std::string(digits).c_str(), nullptr);
    return value;
}

float TextCursor::Float(const char* what) {
    std::string_view token = Required(what);
    std::optional<float> value = ParseFloat(token);
    if (!value) Fail("bad number '" + Quoted(token) + "'");
    if (!std::isfinite(*value)) Fail("coordinate is not finite");
    return *value;
}

std::int64_t TextCursor::Count(const char* what, std::int64_t limit) {
    std::string_view token = Required(what);
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || ptr != token.data() + token.size() || value < 0)
        Fail(std::string("bad ") + what + " '" + Quoted(token) + "'");
    if (value > limit) Fail(std::string(what) + " " + Quoted(token) + " is out of range (at most " +
                            std::to_string(limit) + ")");
    return value;
}

void TextCursor::Fail(const std::string& what) const { throw FileError(file, lineNumber, what); }

}  // namespace meshx
