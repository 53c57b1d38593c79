#include "engine/render/gl/TextLayout.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include "tests/support/TempDir.h"

namespace engine::gl {
namespace {

struct Utf8Case {
    const char* text;
    std::vector<uint32_t> codepoints;
};

TEST(TextLayout, DecodesUtf8AndReplacesMalformedBytes) {
    const Utf8Case cases[] = {
        {"Hi", {'H', 'i'}},
        {"\xc3\xa9", {0xE9}},               // e acute
        {"\xe2\x86\xbb", {0x21BB}},         // the restart arrow
        {"\xf0\x9f\x99\x82", {0x1F642}},    // four bytes
        {"a\xffz", {'a', 0xFFFD, 'z'}},     // not a lead byte
        {"\xe2\x86", {0xFFFD, 0xFFFD}},     // cut short
        {"\xc3(", {0xFFFD, '('}},           // continuation missing
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecodeUtf8(c.text), c.codepoints);
    }
}

class TextLayoutTest : public ::testing::Test {
protected:
    TextLayoutTest() : font(FontAtlas::FromFile(FontAtlas::kDefaultFile)) {}

    // The bounds of all glyph quads.
    static Rect Bounds(const std::vector<PlacedGlyph>& glyphs) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const PlacedGlyph& g : glyphs) {
            x0 = std::min(x0, g.quad.x);
            y0 = std::min(y0, g.quad.y);
            x1 = std::max(x1, g.quad.xMax());
            y1 = std::max(y1, g.quad.yMax());
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    std::unique_ptr<FontAtlas> font;
};

TEST_F(TextLayoutTest, AlignsTheLineInItsRectangle) {
    const Rect box{0, 0, 200, 100};
    const std::vector<TextRun> runs{{"HOH", 20}};
    const Rect left = Bounds(LayoutText(*font, runs, TextAnchor::UpperLeft, box));
    const Rect centre = Bounds(LayoutText(*font, runs, TextAnchor::MiddleCenter, box));
    const Rect right = Bounds(LayoutText(*font, runs, TextAnchor::LowerRight, box));
    // Capitals H and O sit close to the pen at both ends, within a couple of pixels of bearing.
    EXPECT_NEAR(left.x, 0, 3);
    EXPECT_NEAR(right.xMax(), 200, 3);
    EXPECT_NEAR(centre.center().x, 100, 2);
    // Upper: the capitals' tops come just under the top; lower: the baseline sits above the bottom by
    // the descent, so the capitals' feet are a few pixels up; middle: about the centre.
    EXPECT_LE(left.yMax(), 100);
    EXPECT_GT(left.yMax(), 90);
    EXPECT_GT(right.y, 0);
    EXPECT_LT(right.y, 10);
    EXPECT_NEAR(centre.center().y, 50, 4);
    EXPECT_NEAR(left.width, centre.width, 1e-3f);
}

TEST_F(TextLayoutTest, EachRunHasItsOwnSizeOnOneBaseline) {
    const auto glyphs = LayoutText(*font, {{"H", 40}, {"H", 10}}, TextAnchor::LowerLeft, {0, 0, 300, 100});
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].face->size(), 40);
    EXPECT_EQ(glyphs[1].face->size(), 10);
    EXPECT_NEAR(glyphs[0].quad.height / glyphs[1].quad.height, 4, 0.6);
    EXPECT_NEAR(glyphs[0].quad.y, glyphs[1].quad.y, 1.0f);  // both capitals stand on the baseline
    EXPECT_GT(glyphs[1].quad.x, glyphs[0].quad.xMax());     // the second follows the first
}

TEST_F(TextLayoutTest, BlanksTakeRoomButGetNoGlyph) {
    const auto spaced = LayoutText(*font, {{"H H", 20}}, TextAnchor::UpperLeft, {0, 0, 300, 100});
    const auto tight = LayoutText(*font, {{"HH", 20}}, TextAnchor::UpperLeft, {0, 0, 300, 100});
    ASSERT_EQ(spaced.size(), 2u);
    EXPECT_GT(spaced[1].quad.x, tight[1].quad.x);
}

// A font path that is no font file is named with its fault at once: none is waited on or read without end.
TEST(FontAtlas, APathThatIsNoFontFileIsNamedWithItsFault) {
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    std::ofstream(dir / "notes.ttf") << "a note, not a font";
    ASSERT_EQ(mkfifo((dir / "pipe.ttf").c_str(), 0600), 0);
    std::ofstream(dir / "huge.ttf").close();
    fs::resize_file(dir / "huge.ttf", FontAtlas::kMaxFileBytes + 1);
    const std::pair<fs::path, std::string> cases[] = {
        {"/no/such/font.ttf", "cannot be read: No such file or directory"},
        {dir.path(), "is a folder"},
        {dir / "pipe.ttf", "is a FIFO, not a file"},
        {"/dev/zero", "is a device, not a file"},
        {dir / "huge.ttf", "longer than 32 MiB, too long for a font file"},
        {dir / "notes.ttf", "not a TrueType font"},
    };
    for (const auto& [file, fault] : cases) {
        SCOPED_TRACE(file.string());
        try {
            FontAtlas::FromFile(file);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), file.string() + ": " + fault);
        }
    }
}

}  // namespace
}  // namespace engine::gl
