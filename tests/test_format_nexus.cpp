// Nexus colour codes: reading lines into a real console, writing pictures through the real
// writer frame, and files that go both ways.
#include "support/CodeFormatTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace codeformat;

// Checks a colour code of fixed width: a percent, two foreground digits, one background digit and
// a closing percent. Tables drive the reader and the writer separately, and round trips then feed
// the writer's output to the reader. Unlike a plain text check, these also fix what happens when
// the two disagree, since some pictures come back changed. A last test covers a whole load that
// stops at a digit it cannot convert.
class NexusFormat : public CodeFormatTest {};

TEST_F(NexusFormat, ReadsLines) {
    // The closing percent must stand four places after the opening one, so "%12%A" stays text. In
    // "%163%" the foreground 16 is out of range and is dropped, while the 3 still sets the
    // background. "%129%" leaves 9 as the current background although the cell shows 1, giving
    // 0x1C.
    const std::vector<TReadCase> cases = {
        {"code then text", {"%141%AB"}, {{1, {{"AB", 0x1E}}}}, 14, 1, 2},
        {"code alone writes only the line end", {"%141%"}, {}, 14, 1, 2},
        {"foreground 16: foreground kept, background from the fourth character",
         {"%163%A"},
         {{1, {{"A", 0x37}}}},
         7,
         3,
         2},
        {"tens neither 0 nor 1: background from the third character, fourth hidden",
         {"%234%A"},
         {{1, {{"A", 0x37}}}},
         7,
         3,
         2},
        {"foreground units not a digit keep the foreground",
         {"%0A1%B"},
         {{1, {{"B", 0x17}}}},
         7,
         1,
         2},
        {"two codes in a row, the second stays", {"%141%%042%A"}, {{1, {{"A", 0x24}}}}, 4, 2, 2},
        {"colours carry to a line without codes",
         {"%154%A", "B"},
         {{1, {{"A", 0x4F}}}, {2, {{"B", 0x4F}}}},
         15,
         4,
         3},
        {"background 8 and 9 show as 0 and 1",
         {"%148%A%129%B"},
         {{1, {{"A", 0x0E}, {"B", 0x1C}}}},
         12,
         9,
         2},
        {"a percent without another four places on is text",
         {"50% off", "%12%A", "A%14"},
         {{1, {{"50% off", 0x07}}}, {2, {{"%12%A", 0x07}}}, {3, {{"A%14", 0x07}}}},
         7,
         0,
         4},
        {"text without codes goes to the interpreter",
         {"\x1b[31mA", "B\bC"},
         {{1, {{"A", 0x04}}}, {2, {{"C", 0x04}}}},
         4,
         0,
         3},
    };
    RunReadCases(ReadNexusLine, cases);
}

// The foreground is set before the background digit is converted. "%12A%" therefore leaves
// foreground 12 with the earlier background 1, while "%2X4%" fails on its third character and
// keeps foreground 14.
TEST_F(NexusFormat, BadBackgroundDigitStopsWithTheConversionError) {
    // The foreground is the one the failing code has already set.
    RunBadLineCases(ReadNexusLine, "%141%ok",
                    {
                        {"AB%12A%", "'A' is not a valid integer value", 12, 1},
                        {"AB%0A %", "' ' is not a valid integer value", 14, 1},
                        {"AB%2X4%", "'X' is not a valid integer value", 14, 1},
                        {"AB%0A\x82%", "'\u00e9' is not a valid integer value", 14, 1},
                    });
}

TEST_F(NexusFormat, WritesCodes) {
    // The writer starts from black on black, so a first cell of 0x07 does get a code. Each code
    // carries both colours: 0x17 gives "%071%", then 0x1F gives "%151%".
    const std::vector<TWriteCase> cases = {
        {"empty picture", {}, ""},
        {"light grey on black gets one code",
         {{1, 1, "AB", 0x07}, {2, 1, "C", 0x07}},
         "%070%AB\r\nC\r\n"},
        {"black on black first gets none", {{1, 1, "AB", 0x00}, {1, 3, "C", 0x1E}}, "AB%141%C\r\n"},
        {"both colours even when one changes",
         {{1, 1, "A", 0x17}, {1, 2, "B", 0x1F}, {1, 3, "C", 0x40}},
         "%071%A%151%B%004%C\r\n"},
        {"colours carry over the row end and empty rows",
         {{1, 1, "A", 0x2A}, {3, 1, "B", 0x2A}},
         "%102%A\r\n\r\nB\r\n"},
        {"an empty cell is a blank in its own colours",
         {{1, 1, "A", 0x07}, {1, 2, std::string(1, '\0'), 0x70}, {1, 3, "B", 0x07}},
         "%070%A%007% %070%B\r\n"},
        {"a background above 7 has no digit",
         {{1, 1, "A", 0x8F}, {1, 2, "B", 0xF0}},
         "%15%A%00%B\r\n"},
        {"a full row has no line end",
         {{1, 1, std::string(80, 'x'), 0x07}, {2, 1, "y", 0x07}},
         "%070%" + std::string(80, 'x') + "y\r\n"},
    };
    RunWriteCases(MakeNexusCodes, cases);
}

TEST_F(NexusFormat, RoundTripKeepsCharactersAndColours) {
    TMConsole pic;
    LetterRunsPicture(pic);
    // The percents here stand two, three and five places apart, not four, so none of them opens a
    // code and the text survives.
    Put(pic, 21, 1, "\xb0\xb1\xb2\xdb `@#|~ 50% %12%", 0x1E);
    RoundTrip(pic, MakeNexusCodes, ReadNexusLine);
    ExpectSameCells(Con, pic);
}

TEST_F(NexusFormat, RoundTripExceptions) {
    TMConsole pic;
    pic.FDispLines = 25;
    Put(pic, 1, 1, "ab", 0x00); // before the first code: comes back grey
    Put(pic, 1, 3, "c", 0x1C);
    Put(pic, 1, 4, std::string(1, '\0'), 0x1C); // an empty cell: comes back as a blank
    // The writer remembers 0x9C although its short code sets nothing in the reader, so the rows
    // below in the same colours get no further code.
    Put(pic, 1, 5, "de", 0x9C);                 // background 9: its short code shows as text
    Put(pic, 2, 1, "%142%x", 0x9C);             // text shaped like a code: read as one
    Put(pic, 3, 1, std::string(80, 'f'), 0x9C); // a full row: no empty row below it
    Put(pic, 4, 1, "g", 0x9C);
    RoundTrip(pic, MakeNexusCodes, ReadNexusLine);
    // The text "%142%" in row 2 sets foreground 14 on background 2, and with no later code that
    // 0x2E carries through rows 3 and 4.
    ExpectScreen(Con, {{1, {{"ab", 0x07}, {"c ", 0x1C}, {"%12%de", 0x1C}}},
                       {2, {{"x", 0x2E}}},
                       {3, {{std::string(80, 'f'), 0x2E}}},
                       {4, {{"g", 0x2E}}}});
}

class NexusLoad : public CodeFormatLoad {};

TEST_F(NexusLoad, ABadDigitEndsTheLoadKeepingTheLinesBefore) {
    // The first line is complete, nine characters with its line end. The second fails at the X,
    // where the background digit belongs.
    ExpectLoadEndsAtBadDigit("%141%AB\r\nC%14X%D\r\nE\r\n", 9);
}

} // namespace
