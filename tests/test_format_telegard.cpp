// Telegard colour codes: reading lines into a real console, writing pictures through the real
// writer frame, and files that go both ways.
#include "support/CodeFormatTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace codeformat;

// Checks a reader and a writer for codes made of a backquote, a background digit and a foreground
// digit, with no closing mark. Without one the reader cannot tell a code from plain text, so every
// backquote opens a code and a wrong background digit is an error. The tests cover lines read into
// a console, bytes written from pictures, both in a chain, and a whole load that breaks off in the
// middle.
class TelegardFormat : public CodeFormatTest {};

TEST_F(TelegardFormat, ReadsLines) {
    // The background takes effect before the foreground is looked at. A line ending after "`1"
    // therefore leaves 0x17 for the next line, and in "`1eXY" the e is consumed without changing
    // the foreground. Background 9 shows as 1 in the cells, but the console still reports 9.
    const std::vector<TReadCase> cases = {
        {"code then text", {"`1EAB"}, {{1, {{"AB", 0x1E}}}}, 14, 1, 2},
        {"code alone writes only the line end", {"`1E"}, {}, 14, 1, 2},
        {"code cut after its background carries to the next line",
         {"`1", "AB"},
         {{2, {{"AB", 0x17}}}},
         7,
         1,
         3},
        {"lower-case foreground is skipped, background still set",
         {"`1eXY"},
         {{1, {{"XY", 0x17}}}},
         7,
         1,
         2},
        {"any other foreground character is skipped too", {"`2ZA"}, {{1, {{"A", 0x27}}}}, 7, 2, 2},
        {"colours carry to a line without codes",
         {"`4FA", "B"},
         {{1, {{"A", 0x4F}}}, {2, {{"B", 0x4F}}}},
         15,
         4,
         3},
        {"codes inside the text",
         {"A`1BB`70C"},
         {{1, {{"A", 0x07}, {"B", 0x1B}, {"C", 0x70}}}},
         0,
         7,
         2},
        {"background 8 and 9 show as 0 and 1",
         {"`8EA`9CB"},
         {{1, {{"A", 0x0E}, {"B", 0x1C}}}},
         12,
         9,
         2},
        {"text without codes goes to the interpreter",
         {"\x1b[31mA", "B\bC"},
         {{1, {{"A", 0x04}}}, {2, {{"C", 0x04}}}},
         4,
         0,
         3},
        {"empty line", {""}, {}, 7, 0, 2},
    };
    RunReadCases(ReadTelegardLine, cases);
}

TEST_F(TelegardFormat, BadBackgroundDigitStopsWithTheConversionError) {
    // A backquote at the very end leaves an empty string to convert, which fails, whereas a line
    // cut one character later is accepted. The 0x82 literal is split so that the 1 is not read as
    // part of the hex escape.
    RunBadLineCases(ReadTelegardLine, "`1Eok",
                    {
                        {"AB`", "'' is not a valid integer value"},
                        {"AB`X1", "'X' is not a valid integer value"},
                        {"AB` 1", "' ' is not a valid integer value"},
                        {"AB`-1", "'-' is not a valid integer value"},
                        {"AB`\x82"
                         "1",
                         "'\u00e9' is not a valid integer value"},
                    });
}

TEST_F(TelegardFormat, WritesCodes) {
    // The first comparison is with black on black, so even 0x07 gets a code. A code always carries
    // both colours: 0x17 to 0x1F writes `1F in full. Background 10 comes out as two decimal
    // digits, which makes 0xAF `10F.
    const std::vector<TWriteCase> cases = {
        {"empty picture", {}, ""},
        {"light grey on black gets one code",
         {{1, 1, "AB", 0x07}, {2, 1, "C", 0x07}},
         "`07AB\r\nC\r\n"},
        {"black on black first gets none", {{1, 1, "AB", 0x00}, {1, 3, "C", 0x1E}}, "AB`1EC\r\n"},
        {"both colours even when one changes",
         {{1, 1, "A", 0x17}, {1, 2, "B", 0x1F}, {1, 3, "C", 0x4F}},
         "`17A`1FB`4FC\r\n"},
        {"colours carry over the row end and empty rows",
         {{1, 1, "A", 0x2A}, {3, 1, "B", 0x2A}},
         "`2AA\r\n\r\nB\r\n"},
        {"an empty cell is a blank in its own colours",
         {{1, 1, "A", 0x07}, {1, 2, std::string(1, '\0'), 0x70}, {1, 3, "B", 0x07}},
         "`07A`70 `07B\r\n"},
        {"high background numbers in decimal",
         {{1, 1, "A", 0xAF}, {1, 2, "B", 0x9E}},
         "`10FA`9EB\r\n"},
        {"a backquote in the picture is written as it is", {{1, 1, "`1", 0x07}}, "`07`1\r\n"},
        {"a full row has no line end",
         {{1, 1, std::string(80, 'x'), 0x07}, {2, 1, "y", 0x07}},
         "`07" + std::string(80, 'x') + "y\r\n"},
    };
    RunWriteCases(MakeTelegardCodes, cases);
}

TEST_F(TelegardFormat, RoundTripKeepsCharactersAndColours) {
    TMConsole pic;
    LetterRunsPicture(pic);
    // This text has no backquote, because the writer would not escape it and the reader would take
    // it for the start of a code.
    Put(pic, 21, 1, "\xb0\xb1\xb2\xdb @#%|~", 0x1E);
    RoundTrip(pic, MakeTelegardCodes, ReadTelegardLine);
    ExpectSameCells(Con, pic);
}

TEST_F(TelegardFormat, RoundTripExceptions) {
    ExpectHexRoundTripExceptions(MakeTelegardCodes, ReadTelegardLine, "`2E");
}

class TelegardLoad : public CodeFormatLoad {};

TEST_F(TelegardLoad, ABadDigitEndsTheLoadKeepingTheLinesBefore) {
    // X is not a digit, so the load ends inside the second line. AB must still be there
    // afterwards, and E is never read.
    ExpectLoadEndsAtBadDigit("`1EAB\r\nC`X1D\r\nE\r\n", 5);
}

} // namespace
