/*
 * Checks the splitting of text with size tags into runs, each a string with its font size. The
 * parser is tested directly against a table first, then through a Text component, whose font size
 * serves as the base for untagged text.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

struct RichCase {
    const char* text;
    std::vector<TextRun> runs;
};

TEST(RichText, SizeTagsSplitTheTextIntoRuns) {
    const RichCase cases[] = {
        {"plain", {{"plain", 14}}},
        {"", {}},
        {"<size=55>2</size><size=9> </size>nd", {{"2", 55}, {" ", 9}, {"nd", 14}}},
        {"a<size=20>b<size=30>c</size>d</size>e", {{"a", 14}, {"b", 20}, {"c", 30}, {"d", 20}, {"e", 14}}},
        {"<size=20>open to the end", {{"open to the end", 20}}},
        {"<size=14>same</size> size", {{"same size", 14}}},
        {"<size=20></size>x", {{"x", 14}}},
        // Not size tags: shown as written.
        {"</size>x", {{"</size>x", 14}}},
        {"<size=x>y</size>", {{"<size=x>y</size>", 14}}},
        {"<size=0>z", {{"<size=0>z", 14}}},
        {"<size=-3>z", {{"<size=-3>z", 14}}},
        {"<size=12", {{"<size=12", 14}}},
        {"<b>bold</b> 1 < 2", {{"<b>bold</b> 1 < 2", 14}}},
        {"<<size=30>x", {{"<", 14}, {"x", 30}}},
    };
    // Sizes nest, so a closing tag restores the enclosing size: "d" returns to 20, not 14.
    // Neighbouring runs of equal size merge, and empty ones are dropped.
    for (const RichCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRichText(c.text, 14), c.runs);
    }
}

TEST(RichText, ATextShowsItsTagsAsWrittenWhenRichTextIsOff) {
    test::TestWorld w;
    Text& text = w.scene().CreateObject("Label").AddComponent<Text>();
    text.fontSize = 30;
    text.SetText("<size=55>1</size>st");
    EXPECT_EQ(text.runs(), (std::vector<TextRun>{{"1", 55}, {"st", 30}}));
    // SetText is not called again: the flag alone must change what runs() returns.
    text.richText = false;
    EXPECT_EQ(text.runs(), (std::vector<TextRun>{{"<size=55>1</size>st", 30}}));
}

}  // namespace
}  // namespace engine
