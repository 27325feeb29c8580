// The closing screen's settings: sections, comments, the end of the file
// inside a section, the log lines, and the settings refused.
#include "effects/theend/end_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "base/services.h"
#include "test_util.h"

namespace {

// Feeds the raw bytes of the text to LineList::FromBytes and hands the lines to ParseEndSettings,
// so each case below is just the file's text.
sEndSettings Parse(const std::string& text) {
    LineList lines = LineList::FromBytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), true);
    return ParseEndSettings(lines);
}

TEST(EndSettings, SectionsCommentsAndLogs) {
    ClearLog();
    // The text mixes a comment, an upper-case keyword, a trailing word after blue's value, an
    // unknown keyword (purple), a line outside any section and a text section with an indented
    // line; the values below must still come through.
    const sEndSettings s = Parse(
        "; the closing words\n"
        "color {\n red 250\n GREEN 200\n blue 100 extra\n purple 3\n}\n"
        "stray line\n"
        "factor {\n div 12.5\n}\n"
        "text {\nThe First Line\n  indented  line\n}\n");
    EXPECT_EQ(s.red, 250);
    EXPECT_EQ(s.green, 200);  // keywords are matched lower-cased
    EXPECT_EQ(s.blue, 100);
    EXPECT_EQ(s.div, 12.5f);
    // Both lines of the text section are kept, the indented one included.
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0], String("the first line"));  // every reader lower-cases
    // The log lists each line read, the end of each section and every text line.
    const std::string& log = LogText();
    EXPECT_NE(log.find("line: color {"), std::string::npos);
    EXPECT_NE(log.find("color is done"), std::string::npos);
    EXPECT_NE(log.find("factor is done"), std::string::npos);
    EXPECT_NE(log.find("text found"), std::string::npos);
    EXPECT_NE(log.find("text: the first line"), std::string::npos);
    EXPECT_EQ(log.find("the closing words"), std::string::npos);  // comments are not listed

    // The file may end inside a section.
    EXPECT_EQ(Parse("factor {\ndiv 3\n}\ntext {\nlast words\n").lines.size(), 1u);
}

// Each case must stop with its message; a file with no factor section is refused like div 0.
TEST(EndSettings, RefusesWhatWouldDivideByZeroOrIndexPastTheLines) {
    struct {
        std::string text, message;
    } cases[] = {
        {"color {\nred 1\n}\nfactor {\ndiv 5\n}\n", "no text lines"},
        {"factor {\ndiv 0\n}\ntext {\na\n}\n", "div must be"},
        {"factor {\ndiv -2\n}\ntext {\na\n}\n", "div must be"},
        {"text {\na\n}\n", "div must be"},
        {"color {\nred 300\n}\nfactor {\ndiv 5\n}\ntext {\na\n}\n", "outside 0..255"},
        {"color {\nblue -1\n}\nfactor {\ndiv 5\n}\ntext {\na\n}\n", "outside 0..255"},
    };
    for (const auto& c : cases) ExpectFatal([&] { Parse(c.text); }, c.message);
    // One more text line than allowed: the message gives the count of 101.
    std::string many = "factor {\ndiv 5\n}\ntext {\n";
    for (int i = 0; i < 101; ++i) many += "line " + std::to_string(i) + "\n";
    ExpectFatal([&] { Parse(many + "}\n"); }, "101 text lines");
    // Every refusal also names the settings file.
    for (const auto& c : cases) ExpectFatal([&] { Parse(c.text); }, "end.ini");
}

}  // namespace
