// Pipe colour codes: reading lines into a real console, writing pictures through the real
// writer frame, and files that go both ways, with the writer's background codes one place
// off the reader's.
#include "support/CodeFormatTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace codeformat;

// Checks a reader and a writer for codes made of a bar and a two-digit number, where 00 to 15 set
// the foreground and 16 to 23 the background. The read tests compare the cells, colours and cursor
// a console ends up with, and the write tests compare the exact bytes. The later tests save a
// picture, read the bytes into another console and compare the two, so they hold only while both
// sides agree on the numbers. Unlike a code that names both colours at once, each code here
// changes one and leaves the other alone.
class PipeFormat : public CodeFormatTest {};

TEST_F(PipeFormat, ReadsLines) {
    // A case ends with the foreground, background and cursor row, and the last one adds a column
    // and a flag that turns the line end off, so the cursor stays at column 3 of row 1. In
    // "|04Hi|17!" the 17 means background 17 - 16 = 1, which gives 0x14 with the foreground kept.
    // The reader drops a bar whatever follows it: "||07" loses the first bar and shows the second
    // as text, and "|0x" swallows the x as well, because the 0 has already opened a code.
    RunReadCases(ReadPipeLine,
                 {
                     {"foreground, text, background, text",
                      {"|04Hi|17!"},
                      {{1, {{"Hi", 0x04}, {"!", 0x14}}}},
                      4,
                      1,
                      2},
                     {"every foreground code",
                      {"|00a|01b|02c|03d|04e|05f|06g|07h|08i|09j|10k|11l|12m|13n|14o|15p"},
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
                      {"|17a|18b|19c|20d|21e|22f|23g|16h"},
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
                     {"24 to 29 are consumed and change nothing",
                      {"|24A|25|26|27|28|29B"},
                      {{1, {{"AB", 0x07}}}},
                      7,
                      0,
                      2},
                     {"a code without its second digit takes the character with it",
                      {"|0xA|1yB|2zC"},
                      {{1, {{"ABC", 0x07}}}},
                      7,
                      0,
                      2},
                     {"only 0, 1 and 2 start a code: the bar is dropped",
                      {"|xA|35"},
                      {{1, {{"xA35", 0x07}}}},
                      7,
                      0,
                      2},
                     {"the bar after a bar is text and starts no code",
                      {"||07"},
                      {{1, {{"|07", 0x07}}}},
                      7,
                      0,
                      2},
                     {"a bar, or a bar and one digit, at the line's end write nothing",
                      {"A|", "B|1", "C|2"},
                      {{1, {{"A", 0x07}}}, {2, {{"B", 0x07}}}, {3, {{"C", 0x07}}}},
                      7,
                      0,
                      4},
                     {"colours carry to a line without codes",
                      {"|18|14A", "B"},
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
                      {"|01AB"},
                      {{1, {{"AB", 0x01}}}},
                      1,
                      0,
                      1,
                      3,
                      false},
                 });
}

TEST_F(PipeFormat, WritesCodes) {
    // The writer starts from 0x07, the colours a load starts in, and writes a code only for the
    // half that differs, foreground first. Going from 0x1A to 0x4A gives just |20, and from there
    // to 0x40 just |00. Background 9 in 0x9F has no code, yet it becomes the remembered value: C
    // in the same colours gets nothing, and D in 0x1F gets |17 because 1 differs from 9. The bar
    // in "|12" is not escaped, so such text reads back as a code.
    RunWriteCases(
        MakePipeCodes,
        {
            {"empty picture", {}, ""},
            {"light grey on black first gets none: a load starts in it",
             {{1, 1, "AB", 0x07}, {2, 1, "C", 0x07}},
             "AB\r\nC\r\n"},
            {"black on black first gets the black code",
             {{1, 1, "AB", 0x00}, {1, 3, "C", 0x1E}},
             "|00AB|14|17C\r\n"},
            {"backgrounds as 16 + n, as the reader takes them",
             {{1, 1, "a", 0x17},
              {1, 2, "b", 0x27},
              {1, 3, "c", 0x37},
              {1, 4, "d", 0x47},
              {1, 5, "e", 0x57},
              {1, 6, "f", 0x67},
              {1, 7, "g", 0x77},
              {1, 8, "h", 0x07}},
             "|17a|18b|19c|20d|21e|22f|23g|16h\r\n"},
            {"foreground before background, only what changed",
             {{1, 1, "A", 0x1A}, {1, 2, "B", 0x4A}, {1, 3, "C", 0x40}},
             "|10|17A|20B|00C\r\n"},
            {"background 8 to 15 gets no code but is remembered",
             {{1, 1, "A", 0x07}, {1, 2, "B", 0x9F}, {1, 3, "C", 0x9F}, {1, 4, "D", 0x1F}},
             "A|15BC|17D\r\n"},
            {"blanks get codes like any other character",
             {{1, 1, "  ", 0x10}, {1, 3, " ", 0x20}},
             "|00|17  |18 \r\n"},
            {"colours carry over the row end and empty rows",
             {{1, 1, "A", 0x2A}, {3, 1, "B", 0x2A}},
             "|10|18A\r\n\r\nB\r\n"},
            {"an empty cell is a blank in its own colours",
             {{1, 1, "A", 0x07}, {1, 2, std::string(1, '\0'), 0x70}, {1, 3, "B", 0x07}},
             "A|00|23 |07|16B\r\n"},
            {"a bar in the picture is written as it is", {{1, 1, "|12", 0x07}}, "|12\r\n"},
            {"a full row has no line end",
             {{1, 1, std::string(80, 'x'), 0x07}, {2, 1, "y", 0x07}},
             std::string(80, 'x') + "y\r\n"},
        });
}

TEST_F(PipeFormat, SavedBackgroundsComeBackAsTheyWere) {
    // Both sides count backgrounds from 16. Background 3, for example, is saved as |19 and read as
    // 19 - 16 = 3. A change to the numbering on one side alone would shift the colours here, even
    // if the tables above were adjusted to match it.
    ExpectBackgroundsComeBack(MakePipeCodes, ReadPipeLine);
}

TEST_F(PipeFormat, RoundTripKeepsCharactersAndColours) {
    // The source picture is a console of its own, because the bytes are read back into the
    // fixture's Con and the two are compared afterwards.
    TMConsole pic;
    VariedPicture(pic);
    RoundTrip(pic, MakePipeCodes, ReadPipeLine);
    // The function maps a saved attribute to the one expected after reading. Returning it
    // unchanged demands that both colours of a cell survive exactly.
    ExpectCells(Con, pic, [](std::uint8_t attr) { return attr; });
}

TEST_F(PipeFormat, RoundTripExceptions) {
    // The last argument is a complete foreground code in this format. As the writer leaves bars
    // unescaped, |14 standing in a picture as plain characters is consumed on reading and turns
    // the following text to foreground 14.
    ExpectChangedColoursRoundTripExceptions(MakePipeCodes, ReadPipeLine, "|14");
}

} // namespace
