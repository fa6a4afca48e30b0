// PCBoard colour codes: reading lines into a real console, writing pictures through the real
// writer frame, and files that go both ways.
#include "support/CodeFormatTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace codeformat;

// Checks a line reader and a picture writer for codes built as @X, a background digit, a
// foreground digit and @. The read tests feed lines to a console and compare cells, final colours
// and cursor row, the write tests compare the bytes produced, and the round trip chains both and
// expects the same cells back. The load test uses a second fixture, as it works on whole file
// contents instead of single lines.
class PCBoardFormat : public CodeFormatTest {};

TEST_F(PCBoardFormat, ReadsLines) {
    // After the input and the expected runs come the foreground, background and cursor row left
    // behind. @X1E@AB gives cells of 0x1E and leaves 14, 1 and row 2, as the line end was written.
    // With a lower-case e only the background is taken, so the foreground stays 7 and the cells
    // are 0x17.
    const std::vector<TReadCase> cases = {
        {"code then text", {"@X1E@AB"}, {{1, {{"AB", 0x1E}}}}, 14, 1, 2},
        {"code alone writes only the line end", {"@X1E@"}, {}, 14, 1, 2},
        {"lower-case x opens no code", {"@x1E@"}, {{1, {{"@x1E@", 0x07}}}}, 7, 0, 2},
        {"lower-case foreground: background set, whole code consumed",
         {"@X1e@AB"},
         {{1, {{"AB", 0x17}}}},
         7,
         1,
         2},
        {"two codes in a row, the second stays", {"@X1E@@X20@A"}, {{1, {{"A", 0x20}}}}, 0, 2, 2},
        {"colours carry to a line without codes",
         {"@X4F@A", "B"},
         {{1, {{"A", 0x4F}}}, {2, {{"B", 0x4F}}}},
         15,
         4,
         3},
        {"background 8 and 9 show as 0 and 1",
         {"@X8E@A@X9C@B"},
         {{1, {{"A", 0x0E}, {"B", 0x1C}}}},
         12,
         9,
         2},
        {"codes cut by the line end are text",
         {"A@X1", "B@X1E", "C@X"},
         {{1, {{"A@X1", 0x07}}}, {2, {{"B@X1E", 0x07}}}, {3, {{"C@X", 0x07}}}},
         7,
         0,
         4},
        {"no closing @ is text", {"@X1E#A"}, {{1, {{"@X1E#A", 0x07}}}}, 7, 0, 2},
        {"an @ before a code is text", {"@@X1E@A"}, {{1, {{"@", 0x07}, {"A", 0x1E}}}}, 14, 1, 2},
        {"text without codes goes to the interpreter",
         {"\x1b[31mA", "B\bC"},
         {{1, {{"A", 0x04}}}, {2, {{"C", 0x04}}}},
         4,
         0,
         3},
    };
    RunReadCases(ReadPCBoardLine, cases);
}

TEST_F(PCBoardFormat, BadBackgroundDigitStopsWithTheConversionError) {
    // The background must be a decimal digit, so even A fails there, although the foreground takes
    // A to F. The 0x82 literal is split because a hex escape would swallow the 1 that follows.
    RunBadLineCases(ReadPCBoardLine, "@X1E@ok",
                    {
                        {"AB@XA1@", "'A' is not a valid integer value"},
                        {"AB@X 1@", "' ' is not a valid integer value"},
                        {"AB@X$1@", "'$' is not a valid integer value"},
                        {"AB@X\x82"
                         "1@",
                         "'\u00e9' is not a valid integer value"},
                    });
}

TEST_F(PCBoardFormat, WritesCodes) {
    // The first cell is compared with black on black, so 0x00 needs no code and 0x07 does. For
    // 0xAF the background is written as decimal 10 and the foreground as F, which makes @X10F@ one
    // character longer than usual.
    const std::vector<TWriteCase> cases = {
        {"empty picture", {}, ""},
        {"light grey on black gets one code",
         {{1, 1, "AB", 0x07}, {2, 1, "C", 0x07}},
         "@X07@AB\r\nC\r\n"},
        {"black on black first gets none", {{1, 1, "AB", 0x00}, {1, 3, "C", 0x1E}}, "AB@X1E@C\r\n"},
        {"both colours even when one changes",
         {{1, 1, "A", 0x17}, {1, 2, "B", 0x1F}, {1, 3, "C", 0x4F}},
         "@X17@A@X1F@B@X4F@C\r\n"},
        {"colours carry over the row end and empty rows",
         {{1, 1, "A", 0x2A}, {3, 1, "B", 0x2A}},
         "@X2A@A\r\n\r\nB\r\n"},
        {"an empty cell is a blank in its own colours",
         {{1, 1, "A", 0x07}, {1, 2, std::string(1, '\0'), 0x70}, {1, 3, "B", 0x07}},
         "@X07@A@X70@ @X07@B\r\n"},
        {"high background numbers in decimal, six characters long",
         {{1, 1, "A", 0xAF}, {1, 2, "B", 0x9E}},
         "@X10F@A@X9E@B\r\n"},
        {"a full row has no line end",
         {{1, 1, std::string(80, 'x'), 0x07}, {2, 1, "y", 0x07}},
         "@X07@" + std::string(80, 'x') + "y\r\n"},
    };
    RunWriteCases(MakePCBoardCodes, cases);
}

TEST_F(PCBoardFormat, RoundTripKeepsCharactersAndColours) {
    TMConsole pic;
    LetterRunsPicture(pic);
    // These near misses must survive as text: in "@X @x" the fifth character is x and not the
    // closing @, so the blank is never converted as a digit.
    Put(pic, 21, 1, "\xb0\xb1\xb2\xdb `@#%|~ @X @x12@", 0x1E);
    RoundTrip(pic, MakePCBoardCodes, ReadPCBoardLine);
    ExpectSameCells(Con, pic);
}

TEST_F(PCBoardFormat, RoundTripExceptions) {
    ExpectHexRoundTripExceptions(MakePCBoardCodes, ReadPCBoardLine, "@X2E@");
}

class PCBoardLoad : public CodeFormatLoad {};

TEST_F(PCBoardLoad, ABadDigitEndsTheLoadKeepingTheLinesBefore) {
    // The second line has X where the background digit belongs. AB from the first line must
    // remain, and the line with E is not reached.
    ExpectLoadEndsAtBadDigit("@X1E@AB\r\nC@XX1@D\r\nE\r\n", 6);
}

} // namespace
