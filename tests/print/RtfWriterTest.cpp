#include "print/core/RtfWriter.h"

#include <gtest/gtest.h>

TEST(RtfWriter, EscapesWhatRichTextWouldReadAsControlWords)
{
    const std::pair<const char*, const char*> cases[] = {
        { "a{b}c\\d", "a\\{b\\}c\\\\d" }, { "\xC3\xBC", "\\u252?" }, // ü
        { "\xE2\x82\xAC", "\\u8364?" }, // euro sign
        { "\xE2\x88\x92", "\\u8722?" }, // minus sign
        { "\xEF\xBF\xBF", "\\u-1?" }, // above 0x7FFF the number is negative
        { "\xF0\x9D\x84\x9E", "\\u-10188?\\u-8930?" }, // outside the basic plane: a surrogate pair
        { "line\nnext", "line\\line next" },
        { "\xFF", "\\u-3?" }, // malformed UTF-8 becomes the replacement character
        { "\xC3", "\\u-3?" }, // a truncated sequence too
    };
    for (const auto& [text, expected] : cases) {
        std::string out;
        RtfWriter::AppendEscaped(out, text);
        EXPECT_EQ(out, expected) << text;
    }
}

TEST(RtfWriter, TableRowsSpanTheirCellsAcrossColumns)
{
    RtfWriter rtf;
    rtf.BeginTable({ 1000, 500, 500, 500 });
    rtf.Row({ { "a" }, { "b", false, RtfWriter::Colour::Text, 3 } });
    rtf.EndTable();
    const std::string doc = rtf.Finish();
    EXPECT_NE(doc.find("\\cellx1000"), std::string::npos);
    EXPECT_NE(doc.find("\\cellx2500"), std::string::npos);
    EXPECT_EQ(doc.find("\\cellx1500"), std::string::npos);
    EXPECT_EQ(doc.back(), '\n');
}
