// Sansi colour codes: reading lines into a real console, writing pictures through the real
// writer frame, and files that go both ways.
#include "support/CodeFormatTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace codeformat;

// Checks a reader and a writer for codes that start with a backtick, where one further character
// picks the foreground, or r and a digit from 0 to 7 the background. The read tests run lines
// through a console and compare cells, colours and cursor, while the write tests compare bytes.
// The round trips save a picture and read it into the fixture's console. Besides the pictures that
// survive unchanged, one test pins down which cells come back different.
class SansiFormat : public CodeFormatTest {};

TEST_F(SansiFormat, ReadsLines) {
    // The foreground characters are not hex digits: 1 to 9 stand for themselves, 0 means 10, the
    // signs ! @ # $ % mean 11 to 15, and ~ means black. A backtick that opens no code is written
    // as text, and reading goes on with the very next character. That is why "``1A" shows one
    // backtick and then an A in colour 1, and why "`r`1X" still finds its code after the r.
    RunReadCases(
        ReadSansiLine,
        {
            {"foreground, text, background, text",
             {"`4Hi`r1!"},
             {{1, {{"Hi", 0x04}, {"!", 0x14}}}},
             4,
             1,
             2},
            {"every foreground code",
             {"`~a`1b`2c`3d`4e`5f`6g`7h`8i`9j`0k`!l`@m`#n`$o`%p"},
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
            {"every background code",
             {"`r1a`r2b`r3c`r4d`r5e`r6f`r7g`r0h"},
             {{1,
               {{"a", 0x17},
                {"b", 0x27},
                {"c", 0x37},
                {"d", 0x47},
                {"e", 0x57},
                {"f", 0x67},
                {"g", 0x77},
                {"h", 0x07}}}},
             7,
             0,
             2},
            {"a backtick before anything else is text", {"`x"}, {{1, {{"`x", 0x07}}}}, 7, 0, 2},
            {"the character after a lone backtick is read again",
             {"``1A"},
             {{1, {{"`", 0x07}, {"A", 0x01}}}},
             1,
             0,
             2},
            {"a background code needs r and a digit 0 to 7",
             {"`r8`r9`R1"},
             {{1, {{"`r8`r9`R1", 0x07}}}},
             7,
             0,
             2},
            {"after a backtick and r that are text, a code still starts",
             {"`r`1X"},
             {{1, {{"`r", 0x07}, {"X", 0x01}}}},
             1,
             0,
             2},
            {"codes cut off by the line's end are text",
             {"A`", "B`r"},
             {{1, {{"A`", 0x07}}}, {2, {{"B`r", 0x07}}}},
             7,
             0,
             3},
            {"colours carry to a line without codes",
             {"`r2`$A", "B"},
             {{1, {{"A", 0x2E}}}, {2, {{"B", 0x2E}}}},
             14,
             2,
             3},
            {"text goes to the interpreter a character at a time",
             {"\x1b[31mA", "B\bC"},
             {{1, {{"A", 0x04}}}, {2, {{"C", 0x04}}}},
             4,
             0,
             3},
            {"an empty line writes only the line end", {""}, {}, 7, 0, 2},
            {"without the line end the cursor stays after the text",
             {"`1AB"},
             {{1, {{"AB", 0x01}}}},
             1,
             0,
             1,
             3,
             false},
        });
}

TEST_F(SansiFormat, WritesCodes) {
    // Only the changed half gets a code, measured from 0x07 at the start. A in 0x17 needs just
    // `r1, B in 0x1A just `0, C in 0x4A just `r4 and D in 0x40 just `~. A background above 7 is
    // remembered without a code, so the step from 0x9F to 0x1F still writes `r1.
    RunWriteCases(
        MakeSansiCodes,
        {
            {"empty picture", {}, ""},
            {"light grey on black first gets none: a load starts in it",
             {{1, 1, "AB", 0x07}, {2, 1, "C", 0x07}},
             "AB\r\nC\r\n"},
            {"black on black first gets the black code",
             {{1, 1, "AB", 0x00}, {1, 3, "C", 0x1E}},
             "`~AB`$`r1C\r\n"},
            {"foreground before background, only what changed",
             {{1, 1, "A", 0x17}, {1, 2, "B", 0x1A}, {1, 3, "C", 0x4A}, {1, 4, "D", 0x40}},
             "`r1A`0B`r4C`~D\r\n"},
            {"background 8 to 15 gets no code but is remembered",
             {{1, 1, "A", 0x07}, {1, 2, "B", 0x9F}, {1, 3, "C", 0x9F}, {1, 4, "D", 0x1F}},
             "A`%BC`r1D\r\n"},
            {"blanks get codes like any other character",
             {{1, 1, "  ", 0x10}, {1, 3, " ", 0x20}},
             "`~`r1  `r2 \r\n"},
            {"colours carry over the row end and empty rows",
             {{1, 1, "A", 0x2A}, {3, 1, "B", 0x2A}},
             "`0`r2A\r\n\r\nB\r\n"},
            {"an empty cell is a blank in its own colours",
             {{1, 1, "A", 0x07}, {1, 2, std::string(1, '\0'), 0x70}, {1, 3, "B", 0x07}},
             "A`~`r7 `7`r0B\r\n"},
            {"a backtick in the picture is written as it is", {{1, 1, "`1", 0x07}}, "`1\r\n"},
            {"a full row has no line end",
             {{1, 1, std::string(80, 'x'), 0x07}, {2, 1, "y", 0x07}},
             std::string(80, 'x') + "y\r\n"},
        });
}

TEST_F(SansiFormat, RoundTripKeepsCharactersAndColours) {
    TMConsole pic;
    VariedPicture(pic);
    RoundTrip(pic, MakeSansiCodes, ReadSansiLine);
    // The identity function means no colour change is allowed for any cell of this picture.
    ExpectCells(Con, pic, [](std::uint8_t attr) { return attr; });
}

TEST_F(SansiFormat, RoundTripExceptions) {
    TMConsole pic;
    pic.FDispLines = 25;
    Put(pic, 1, 1, "ab", 0x00); // black on black: coded against the grey a load starts in
    // Both halves differ from the black before it, so this cell brings a foreground and a
    // background code, and the cells after it build on them.
    Put(pic, 1, 3, "c", 0x1C);
    Put(pic, 1, 4, "d", 0x9C);                  // background 9 has no code: stays 1
    Put(pic, 1, 5, std::string(1, '\0'), 0x1C); // an empty cell: comes back as a blank
    Put(pic, 1, 6, "e", 0x1C);
    // On reading, `$ sets foreground 14 and takes up no cells, so x moves to column 1 in 0x1E. The
    // writer still counts on 0x1C and sees no reason for a new code, so the wrong foreground
    // carries on into rows 3 and 4.
    Put(pic, 2, 1, "`$x", 0x1C);                // a backtick and a code character: a code
    Put(pic, 3, 1, std::string(80, 'f'), 0x1C); // a full row: no empty row below it
    // This character follows the 80 f's directly in the file, and the console's wrap at the last
    // column is what puts it on row 4.
    Put(pic, 4, 1, "g", 0x1C);
    RoundTrip(pic, MakeSansiCodes, ReadSansiLine);
    // The blank in "cd e" is the former empty cell, and d has 0x1C because the console still had
    // background 1 when it was read.
    ExpectScreen(Con, {{1, {{"ab", 0x00}, {"cd e", 0x1C}}},
                       {2, {{"x", 0x1E}}},
                       {3, {{std::string(80, 'f'), 0x1E}}},
                       {4, {{"g", 0x1E}}}});
}

} // namespace
