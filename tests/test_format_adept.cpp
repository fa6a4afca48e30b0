// Adept colour codes: reading lines into a real console, writing pictures through the real
// writer frame, and files that go both ways, with the writer's background codes one place
// off the reader's.
#include "support/CodeFormatTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace codeformat;

// Pins down one brace-coded colour format from both ends and then joins the ends. The read table
// gives the reader lines and compares the cells, colours and cursor they leave behind; the write
// table places coloured text and compares the exact string the writer makes of it. The remaining
// tests hand the writer and the reader together to shared round-trip helpers, so a change to one
// code table must be matched in the other. Colours are written as their number plus one, on the
// scale 1 to 9 and then A to G.
class AdeptFormat : public CodeFormatTest {};

// After the name, the lines and the expected runs, each case gives the foreground, the background
// and the cursor row left at the end. One line moves the cursor to row 2, three lines to row 4.
// The last case adds a column and false for the line end: "AB" without it leaves the cursor in row
// 1, column 3.
TEST_F(AdeptFormat, ReadsLines) {
    // An attribute holds the background in its high digit and the foreground in its low one. In
    // "{F5Hi{B2!" the 5 gives foreground 4, so "Hi" is 0x04; the 2 then gives background 1 and
    // leaves the foreground alone, so "!" is 0x14. Once F or B follows the brace, the next
    // character is used up even when it names no colour, as the H in "{FHB".
    RunReadCases(
        ReadAdeptLine,
        {
            {"foreground, text, background, text",
             {"{F5Hi{B2!"},
             {{1, {{"Hi", 0x04}, {"!", 0x14}}}},
             4,
             1,
             2},
            {"every foreground code",
             {"{F1a{F2b{F3c{F4d{F5e{F6f{F7g{F8h{F9i{FAj{FBk{FCl{FDm{FEn{FFo{FGp"},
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
             {"{B2a{B3b{B4c{B5d{B6e{B7f{B8g{B1h"},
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
            {"a brace before anything else is text", {"{x"}, {{1, {{"{x", 0x07}}}}, 7, 0, 2},
            {"the character after a lone brace is read again",
             {"{{F1A"},
             {{1, {{"{", 0x07}, {"A", 0x00}}}},
             0,
             0,
             2},
            {"characters outside the tables are consumed and change nothing",
             {"{F0A{FHB{FaC{F.D{B9E{B0F{BAG"},
             {{1, {{"ABCDEFG", 0x07}}}},
             7,
             0,
             2},
            {"only upper-case F and B start a code",
             {"{f1{b2"},
             {{1, {{"{f1{b2", 0x07}}}},
             7,
             0,
             2},
            {"a brace at the line's end is text; a brace and F or B are not",
             {"A{", "B{F", "C{B"},
             {{1, {{"A{", 0x07}}}, {2, {{"B", 0x07}}}, {3, {{"C", 0x07}}}},
             7,
             0,
             4},
            {"colours carry to a line without codes",
             {"{B3{FFA", "B"},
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
             {"{F2AB"},
             {{1, {{"AB", 0x01}}}},
             1,
             0,
             1,
             3,
             false},
        });
}

// The expected strings depend on the colours the writer remembers from the cell before, starting
// at light grey on black. A first cell of 0x00 therefore needs only "{F1", because its background
// is already 0.
TEST_F(AdeptFormat, WritesCodes) {
    // Each half of the attribute is compared by itself: 0x1A gives "{FB{B2", then 0x4A only "{B5",
    // then 0x40 only "{F1". Remembering a background that has no code matters afterwards: after
    // 0x9F, a cell of 0x1F still needs "{B2", since 1 differs from the remembered 9. Row 1 filled
    // to column 80 gets no line end.
    RunWriteCases(
        MakeAdeptCodes,
        {
            {"empty picture", {}, ""},
            {"light grey on black first gets none: a load starts in it",
             {{1, 1, "AB", 0x07}, {2, 1, "C", 0x07}},
             "AB\r\nC\r\n"},
            {"black on black first gets the black code",
             {{1, 1, "AB", 0x00}, {1, 3, "C", 0x1E}},
             "{F1AB{FF{B2C\r\n"},
            {"backgrounds as their number plus one, as the reader takes them",
             {{1, 1, "a", 0x17},
              {1, 2, "b", 0x27},
              {1, 3, "c", 0x37},
              {1, 4, "d", 0x47},
              {1, 5, "e", 0x57},
              {1, 6, "f", 0x67},
              {1, 7, "g", 0x77},
              {1, 8, "h", 0x07}},
             "{B2a{B3b{B4c{B5d{B6e{B7f{B8g{B1h\r\n"},
            {"every foreground",
             {{1, 1, "a", 0x00},
              {1, 2, "b", 0x01},
              {1, 3, "c", 0x02},
              {1, 4, "d", 0x03},
              {1, 5, "e", 0x04},
              {1, 6, "f", 0x05},
              {1, 7, "g", 0x06},
              {1, 8, "h", 0x07},
              {1, 9, "i", 0x08},
              {1, 10, "j", 0x09},
              {1, 11, "k", 0x0A},
              {1, 12, "l", 0x0B},
              {1, 13, "m", 0x0C},
              {1, 14, "n", 0x0D},
              {1, 15, "o", 0x0E},
              {1, 16, "p", 0x0F},
              {1, 17, "q", 0x00}},
             "{F1a{F2b{F3c{F4d{F5e{F6f{F7g{F8h{F9i{FAj{FBk{FCl{FDm{FEn{FFo{FGp{F1q\r\n"},
            {"foreground before background, only what changed",
             {{1, 1, "A", 0x1A}, {1, 2, "B", 0x4A}, {1, 3, "C", 0x40}},
             "{FB{B2A{B5B{F1C\r\n"},
            {"background 8 to 15 gets no code but is remembered",
             {{1, 1, "A", 0x07}, {1, 2, "B", 0x9F}, {1, 3, "C", 0x9F}, {1, 4, "D", 0x1F}},
             "A{FGBC{B2D\r\n"},
            {"blanks get codes like any other character",
             {{1, 1, "  ", 0x10}, {1, 3, " ", 0x20}},
             "{F1{B2  {B3 \r\n"},
            {"colours carry over the row end and empty rows",
             {{1, 1, "A", 0x2A}, {3, 1, "B", 0x2A}},
             "{FB{B3A\r\n\r\nB\r\n"},
            {"an empty cell is a blank in its own colours",
             {{1, 1, "A", 0x07}, {1, 2, std::string(1, '\0'), 0x70}, {1, 3, "B", 0x07}},
             "A{F1{B8 {F8{B1B\r\n"},
            {"a brace in the picture is written as it is", {{1, 1, "{F1", 0x07}}, "{F1\r\n"},
            {"a full row has no line end",
             {{1, 1, std::string(80, 'x'), 0x07}, {2, 1, "y", 0x07}},
             std::string(80, 'x') + "y\r\n"},
        });
}

// Background 1 goes out as "{B2", and the reader turns that 2 back into 1. Shifting the table on
// one side only would bring pictures back in neighbouring colours.
TEST_F(AdeptFormat, SavedBackgroundsComeBackAsTheyWere) {
    ExpectBackgroundsComeBack(MakeAdeptCodes, ReadAdeptLine);
}

TEST_F(AdeptFormat, RoundTripKeepsCharactersAndColours) {
    TMConsole pic;
    VariedPicture(pic);
    RoundTrip(pic, MakeAdeptCodes, ReadAdeptLine);
    // The function maps an attribute in the picture to the one expected on the console. Returning
    // it unchanged demands that both foreground and background survive.
    ExpectCells(Con, pic, [](std::uint8_t attr) { return attr; });
}

// The writer does not escape braces, so picture text that spells a code cannot be told from a real
// one when read back. The text passed here, "{FF", is what the reader takes as foreground 14.
TEST_F(AdeptFormat, RoundTripExceptions) {
    ExpectChangedColoursRoundTripExceptions(MakeAdeptCodes, ReadAdeptLine, "{FF");
}

} // namespace
