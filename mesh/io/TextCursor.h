#pragma once
// Reads a text format token by token, line by line, with every fault naming the file and the line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace meshx {

/// A float in the C locale's form with an optional leading '+'; values out of the float range round as a
/// float literal does (to infinity or towards zero). Nothing for anything else.
std::optional<float> ParseFloat(std::string_view token);

/// A cursor over text split into lines and whitespace-separated tokens. `comment` starts a comment that
/// runs to the end of the line (0 for none).
class TextCursor {
public:
    TextCursor(std::string_view text, const std::string& file, char comment);

    /// Moves to the next line that holds a token; false at the end of the text.
    bool NextLine();
    /// The next token of the current line, or empty at its end.
    std::string_view Token();
    /// The token Token would return, left unread.
    std::string_view Peek() const;
    /// The next token, which must be there; `what` names it in the error.
    std::string_view Required(const char* what);
    /// True when the current line has no more tokens.
    bool AtLineEnd() const;
    /// The rest of the current line, trimmed.
    std::string_view Rest();
    /// The next token as a finite float.
    float Float(const char* what);
    /// The next token as a whole number in [0, limit].
    std::int64_t Count(const char* what, std::int64_t limit);
    int line() const { return lineNumber; }

    [[noreturn]] void Fail(const std::string& what) const;

private:
    std::string_view text;
    const std::string& file;
    char comment;
    std::string_view current;  // the unread part of the current line
    size_t next = 0;           // offset of the next line
    int lineNumber = 0;
};

}  // namespace meshx
