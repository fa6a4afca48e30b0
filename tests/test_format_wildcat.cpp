// WildCat colour codes: reading lines into a real console, writing pictures through the real
// writer frame, files that go both ways, and the conversion error of a bad background digit.
#include "support/CodeFormatTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace codeformat;

// Adds nothing to its base. GoogleTest names a suite after its fixture class, so the empty
// subclass gives the line-level cases below a suite of their own on the shared helpers.
class WildcatFormat : public CodeFormatTest {};

// A code is an @ with another @ exactly three places on; the two characters between are the
// background, then the foreground. In "@1E#A" that place holds #, so all of it stays text. Each
// case ends with the foreground and background left in force, then the cursor. The background
// number is kept even where the cell cannot show it: "@9C@" leaves 9 in force, but its cell has
// 0x1C. In "B\bC" the backspace steps back over B, so C replaces it.
TEST_F(WildcatFormat, ReadsLines) {
    RunReadCases(
        ReadWildcatLine,
        {
            {"code then text", {"@1E@AB"}, {{1, {{"AB", 0x1E}}}}, 14, 1, 2},
            {"a code alone writes only the line end", {"@1E@"}, {}, 14, 1, 2},
            {"every foreground digit",
             {"@00@a@01@b@02@c@03@d@04@e@05@f@06@g@07@h@08@i@09@j@0A@k@0B@l@0C@m@0D@n@0E@o@0F@p"},
             {{1,
               {{"a", 0x00},
                {"b", 0x01},
                {"c", 0x02},
                {"d", 0x03},
                {"e", 0x04},
                {"f", 0x05},
                {"g", 0x06},
                {"h", 0x07},
                {"i", 0x08},
                {"j", 0x09},
                {"k", 0x0A},
                {"l", 0x0B},
                {"m", 0x0C},
                {"n", 0x0D},
                {"o", 0x0E},
                {"p", 0x0F}}}},
             15,
             0,
             2},
            {"a foreground that is not an upper-case hex digit leaves it, the background is set",
             {"@1e@XY@2G@Z"},
             {{1, {{"XY", 0x17}, {"Z", 0x27}}}},
             7,
             2,
             2},
            {"background 8 and 9 show as 0 and 1",
             {"@8E@A@9C@B"},
             {{1, {{"A", 0x0E}, {"B", 0x1C}}}},
             12,
             9,
             2},
            {"an @ without another three places on is text",
             {"@1E#A", "B@1E", "C@1", "@"},
             {{1, {{"@1E#A", 0x07}}},
              {2, {{"B@1E", 0x07}}},
              {3, {{"C@1", 0x07}}},
              {4, {{"@", 0x07}}}},
             7,
             0,
             5},
            {"two codes in a row, the second stays", {"@1E@@20@X"}, {{1, {{"X", 0x20}}}}, 0, 2, 2},
            {"colours carry to a line without codes",
             {"@4F@A", "B"},
             {{1, {{"A", 0x4F}}}, {2, {{"B", 0x4F}}}},
             15,
             4,
             3},
            {"text goes to the interpreter a character at a time",
             {"\x1b[31mA", "B\bC"},
             {{1, {{"A", 0x04}}}, {2, {{"C", 0x04}}}},
             4,
             0,
             3},
            {"an empty line writes only the line end", {""}, {}, 7, 0, 2},
            {"without the line end the cursor stays after the text",
             {"@01@AB"},
             {{1, {{"AB", 0x01}}}},
             1,
             0,
             1,
             3,
             false},
        });
}

// Unlike a bad foreground, which is skipped, a bad background digit raises an error. One character
// is converted alone, so "-1" fails at '-' and is not read as a negative number. The literals
// after \x82 and \xdb are split because a hex escape would otherwise swallow the following 1.
TEST_F(WildcatFormat, BadBackgroundDigitStopsWithTheConversionError) {
    RunBadLineCases(ReadWildcatLine, "@1E@ok",
                    {
                        {"AB@X1@", "'X' is not a valid integer value"},
                        {"AB@ 1@", "' ' is not a valid integer value"},
                        {"AB@-1@", "'-' is not a valid integer value"},
                        {"AB@$1@", "'$' is not a valid integer value"},
                        {"AB@@@@", "'@' is not a valid integer value"},
                        // The byte is named as the picture shows it, in code page 437.
                        {"AB@\x82"
                         "1@",
                         "'\u00e9' is not a valid integer value"},
                        {"AB@\xdb"
                         "1@",
                         "'\u2588' is not a valid integer value"},
                    });
}

// A code is written only when the attribute differs from the one before, starting from 0x00, which
// is why black on black needs none at first. Backgrounds above 9 take two decimal digits: 0xAF
// gives 10 and F, so "@10F@" has its closing @ four places on, where the reader does not look for
// it.
TEST_F(WildcatFormat, WritesCodes) {
    RunWriteCases(
        MakeWildcatCodes,
        {
            {"empty picture", {}, ""},
            {"light grey on black gets one code",
             {{1, 1, "AB", 0x07}, {2, 1, "C", 0x07}},
             "@07@AB\r\nC\r\n"},
            {"black on black first gets none",
             {{1, 1, "AB", 0x00}, {1, 3, "C", 0x1E}},
             "AB@1E@C\r\n"},
            {"both colours even when one changes",
             {{1, 1, "A", 0x17}, {1, 2, "B", 0x1F}, {1, 3, "C", 0x4F}},
             "@17@A@1F@B@4F@C\r\n"},
            {"colours carry over the row end and empty rows",
             {{1, 1, "A", 0x2A}, {3, 1, "B", 0x2A}},
             "@2A@A\r\n\r\nB\r\n"},
            {"an empty cell is a blank in its own colours",
             {{1, 1, "A", 0x07}, {1, 2, std::string(1, '\0'), 0x70}, {1, 3, "B", 0x07}},
             "@07@A@70@ @07@B\r\n"},
            {"high background numbers in decimal",
             {{1, 1, "A", 0x9E}, {1, 2, "B", 0xAF}, {1, 3, "C", 0xF0}},
             "@9E@A@10F@B@150@C\r\n"},
            {"an @ in the picture is written as it is", {{1, 1, "@1E@", 0x07}}, "@07@@1E@\r\n"},
            {"a full row has no line end",
             {{1, 1, std::string(80, 'x'), 0x07}, {2, 1, "y", 0x07}},
             "@07@" + std::string(80, 'x') + "y\r\n"},
        });
}

// The lambda maps a picture's attribute to the one expected after the trip; returning it unchanged
// demands exact colours.
TEST_F(WildcatFormat, RoundTripKeepsCharactersAndColours) {
    TMConsole pic;
    VariedPicture(pic);
    RoundTrip(pic, MakeWildcatCodes, ReadWildcatLine);
    ExpectCells(Con, pic, [](std::uint8_t attr) { return attr; });
}

// The last argument is this format's code for background 2 and foreground E. The writer does not
// escape @, so a picture holding the text "@1E@" reads back as a colour change.
TEST_F(WildcatFormat, RoundTripExceptions) {
    ExpectHexRoundTripExceptions(MakeWildcatCodes, ReadWildcatLine, "@2E@");
}

// A separate suite because these tests load a whole file through the window, not single lines.
class WildcatLoad : public CodeFormatLoad {};

// The bad digit sits in the middle line, with a good line before it and another after, so both
// what is kept and where loading stops can be seen. The filter index is read after the failed load
// and must be 5.
TEST_F(WildcatLoad, ABadDigitEndsTheLoadKeepingTheLinesBefore) {
    ExpectLoadEndsAtBadDigit("@1E@AB\r\nC@X1@D\r\nE\r\n", 3);
    EXPECT_EQ(W().OpenDialog.FilterIndex, 5);
}

} // namespace
