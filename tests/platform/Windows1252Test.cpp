/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions, including input
 * that has no counterpart.
 */
#include "platform/core/Windows1252.h"

#include <gtest/gtest.h>

using platform::utf8ToWindows1252;
using platform::windows1252ToUtf8;

TEST(Windows1252, DecodesTheBlockThatDiffersFromLatin1)
{
    EXPECT_EQ(windows1252ToUtf8("\x83"), "\u0192");
    EXPECT_EQ(windows1252ToUtf8("\xBA"), "\u00BA");
    EXPECT_EQ(windows1252ToUtf8("\x80 5"), "\u20AC 5");
    EXPECT_EQ(windows1252ToUtf8("L1(V)"), "L1(V)");
}

TEST(Windows1252, EveryByteSurvivesARoundTrip)
{
    // Includes the bytes Windows-1252 leaves undefined, such as 0x81, which decoding must
    // therefore keep distinct.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8ToWindows1252(windows1252ToUtf8(all)), all);
}

TEST(Windows1252, UnencodableAndMalformedInputBecomesTheReplacement)
{
    EXPECT_EQ(utf8ToWindows1252("a\u4E2Db"), "a?b");
    // A cut-off sequence gives one replacement per byte, whereas the complete character above
    // gives a single one.
    EXPECT_EQ(utf8ToWindows1252("a\xE2\x82"), "a??");
    EXPECT_EQ(utf8ToWindows1252("\xFF"), "?");
}
