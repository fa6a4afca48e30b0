// Synchronet codes: reading lines into a real console, writing pictures through the real writer
// frame, and files that go both ways.
#include "support/CodeFormatTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace codeformat;

// Checks a reader and a writer for codes made of the byte 1 and one more character, which can set
// a colour, change the intensity, move the cursor or clear cells. The read tests compare the
// resulting console, the write tests the exact bytes, and the round trips join the two. Intensity
// is a state of its own that starts normal on each file line, so reader and writer must agree on
// where a file line begins. A full row has no line end and therefore carries its intensity into
// the next row.
class SynchronetFormat : public CodeFormatTest {};

// Test texts write the code mark Ctrl-A as "^".
std::string Sx(std::string s) {
    // Every ^ is replaced, so a text passed through here cannot contain a real one. The string is
    // taken by value and changed in place.
    for (char& c : s)
        if (c == '^') c = '\x01';
    return s;
}

TEST_F(SynchronetFormat, ReadsLines) {
    // Digits use the ANSI order, so 4 is console background 1 and 1 is background 4. N drops the
    // intensity and the background but keeps the letter's colour: 0x1E becomes 0x06. H on a line
    // without a letter brightens grey, hence 0x1F after a red line. A byte above 127 writes its
    // value minus 127 blanks: octal 202 is 130 and gives 3, and 255 gives 128, that is 80 and 48.
    // The octal form also keeps the B that follows out of the escape.
    const std::vector<TReadCase> cases = {
        {"colour letter", {Sx("^YAB")}, {{1, {{"AB", 0x06}}}}, 6, 0, 2},
        {"high intensity, then back to normal on black",
         {Sx("^4^H^YA^NB")},
         {{1, {{"A", 0x1E}, {"B", 0x06}}}},
         6,
         0,
         2},
        {"H brightens the colour at once, a second H changes nothing",
         {Sx("^YA^HB^HC")},
         {{1, {{"A", 0x06}, {"BC", 0x0E}}}},
         14,
         0,
         2},
        {"background digits follow the ANSI order",
         {Sx("^4A^1B^6C")},
         {{1, {{"A", 0x17}, {"B", 0x47}, {"C", 0x37}}}},
         7,
         3,
         2},
        {"intensity starts normal on every line, console colours carry",
         {Sx("^4^H^YA"), Sx("^RB"), Sx("^HC")},
         {{1, {{"A", 0x1E}}}, {2, {{"B", 0x14}}}, {3, {{"C", 0x1F}}}},
         15,
         1,
         4},
        {"N synonyms and lower case",
         {Sx("^4^hA^-B^4^H^_C^4^H^nD^gE")},
         {{1, {{"A", 0x1F}, {"B", 0x07}, {"C", 0x07}, {"D", 0x07}, {"E", 0x02}}}},
         2,
         0,
         2},
        {"a byte above 127 sets black and writes blanks",
         {Sx("^4A^\202B")},
         {{1, {{"A", 0x17}, {"   B", 0x07}}}},
         7,
         0,
         2},
        {"255 writes 128 blanks, wrapping at the last column",
         {Sx("^\377")},
         {{1, {{std::string(80, ' '), 0x07}}}, {2, {{std::string(48, ' '), 0x07}}}},
         7,
         0,
         3},
        {"date and time placeholders",
         {Sx("^DX^tY")},
         {{1, {{"MM-DD-YYYYXHH:MM apmY", 0x07}}}},
         7,
         0,
         2},
        {"S and codes without a meaning show nothing",
         {Sx("A^SB^ZC^?D^ E")},
         {{1, {{"ABCDE", 0x07}}}},
         7,
         0,
         2},
        {"two code marks write the character 1", {Sx("^^A")}, {{1, {{Sx("^A"), 0x07}}}}, 7, 0, 2},
        {"a code mark at the line end is dropped", {Sx("A^")}, {{1, {{"A", 0x07}}}}, 7, 0, 2},
        {"a tab is eight blanks",
         {"A\tB", "\t"},
         {{1, {{"A        B", 0x07}}}, {2, {{"        ", 0x07}}}},
         7,
         0,
         3},
        {"L clears everything read so far", {"AB", Sx("CD^LE")}, {{1, {{"E", 0x07}}}}, 7, 0, 2},
        {"< steps back one column", {Sx("ABCD^<^<X")}, {{1, {{"ABXD", 0x07}}}}, 7, 0, 2},
        {"[ goes to the start of the row", {Sx("ABC^[X")}, {{1, {{"XBC", 0x07}}}}, 7, 0, 2},
        {"] goes one row down in the same column",
         {Sx("AB^]C")},
         {{1, {{"AB", 0x07}}}, {2, {{std::string("\0\0C", 3), 0x07}}}},
         7,
         0,
         3},
        {"> clears to the line end", {Sx("ABCDEF^<^<^<^>X")}, {{1, {{"ABCX", 0x07}}}}, 7, 0, 2},
        {"other text goes to the interpreter",
         {"\x1b[31mA", "B\bC"},
         {{1, {{"A", 0x04}}}, {2, {{"C", 0x04}}}},
         4,
         0,
         3},
    };
    RunReadCases(ReadSynchronetLine, cases);
}

TEST_F(SynchronetFormat, MovesOutsideTheConsoleAreIgnored) {
    TMConsole fresh;
    StartLoad(fresh);
    fresh.MoveCursor(3, 25);
    // Each refused move shows in where the letters land: A stays on row 25 because there is no row
    // below, and B lands in column 1 because < cannot step further left. The line end is turned
    // off so that the cursor can be checked right after B.
    ReadSynchronetLine(fresh, Sx("^]A^[^<^<B"), false);
    EXPECT_EQ(fresh.CellChar(3, 25), 'A');
    EXPECT_EQ(fresh.CellChar(1, 25), 'B');
    EXPECT_EQ(fresh.CursorX(), 2);
    EXPECT_EQ(fresh.CursorY(), 25);
}

TEST_F(SynchronetFormat, WritesCodes) {
    // Only N lowers the intensity, and it also resets the background, so the digit has to follow
    // even when the background stays: 0x1E to 0x16 gives N, Y and 4. Any colour change repeats the
    // letter. Backgrounds above 7 have no digit, so 0x87 gets the letter alone. After a line end H
    // is written again, as the reader starts over in normal intensity, but after a full row it is
    // not.
    const std::vector<TWriteCase> cases = {
        {"empty picture", {}, ""},
        {"to yellow on blue and back",
         {{1, 1, "A", 0x07}, {1, 2, "B", 0x1E}, {1, 3, "C", 0x07}},
         Sx("^WA^H^Y^4B^N^W^0C\r\n")},
        {"a change of background alone repeats the letter",
         {{1, 1, "A", 0x07}, {1, 2, "B", 0x17}},
         Sx("^WA^W^4B\r\n")},
        {"black on black first gets no code",
         {{1, 1, "A", 0x00}, {1, 2, "B", 0x07}},
         Sx("A^WB\r\n")},
        {"after N the background is written even when it stays",
         {{1, 1, "A", 0x07}, {1, 2, "B", 0x1E}, {1, 3, "C", 0x16}},
         Sx("^WA^H^Y^4B^N^Y^4C\r\n")},
        {"a background above 7 has no digit",
         {{1, 1, "A", 0x07}, {1, 2, "B", 0x87}, {2, 1, "C", 0x0F}, {2, 2, "D", 0x97}},
         Sx("^WA^WB\r\n^H^W^0C^N^WD\r\n")},
        {"a full row runs on into the next",
         {{1, 1, std::string(80, 'x'), 0x07}, {2, 1, "B", 0x07}},
         Sx("^W") + std::string(80, 'x') + "B\r\n"},
        {"a full last row ends the file without a line end",
         {{1, 1, "A", 0x07}, {2, 1, std::string(80, 'x'), 0x07}},
         Sx("^WA\r\n") + std::string(80, 'x')},
        {"empty rows get a line end",
         {{1, 1, "A", 0x07}, {3, 1, "B", 0x07}},
         Sx("^WA\r\n\r\nB\r\n")},
        {"a file line starts in normal intensity, as the reader takes it",
         {{1, 1, "A", 0x0E}, {2, 1, "B", 0x0C}},
         Sx("^H^YA\r\n^H^RB\r\n")},
        {"a full row keeps its intensity into the next",
         {{1, 1, std::string(80, 'x'), 0x0E}, {2, 1, "B", 0x0C}},
         Sx("^H^Y") + std::string(80, 'x') + Sx("^RB\r\n")},
        {"the characters 1 and 9 are written bare", {{1, 1, "\x01\t", 0x07}}, Sx("^W^\t\r\n")},
    };
    RunWriteCases(MakeSynchronetCodes, cases);
}

TEST_F(SynchronetFormat, EverySaveStartsInNormalIntensity) {
    TMConsole pic;
    pic.FDispLines = 25;
    Put(pic, 1, 1, "A", 0x0E);
    // One object serves both saves on purpose. If the colours or the intensity of the first save
    // were still remembered, the second would leave out its codes.
    const auto codes = MakeSynchronetCodes();
    EXPECT_EQ(Save(pic, *codes), Sx("^H^YA\r\n"));
    EXPECT_EQ(Save(pic, *codes), Sx("^H^YA\r\n"));
}

TEST_F(SynchronetFormat, RoundTripKeepsCharactersAndColours) {
    TMConsole pic;
    pic.FDispLines = 25;
    // Every colour the console keeps, on rows of varied length, some of them full; each row
    // ends in normal intensity, so no file line starts in high intensity.
    for (int line = 1; line <= 20; ++line) {
        int x = 1;
        for (int run = 0; x <= 80; ++run) {
            const auto attr = std::uint8_t(((line + run) % 8) << 4 | ((line * 3 + run * 5) % 16));
            std::string text(std::size_t(1 + (line + run) % 9), char('A' + (line + run) % 26));
            // Cuts the last run so that it ends at column 80 and does not go past the row.
            text.resize(std::min<std::size_t>(text.size(), std::size_t(81 - x)));
            Put(pic, line, x, text, attr == 0 ? 0x07 : attr);
            x += int(text.size());
            // Rows divisible by 3 run on to column 80. The others stop at the first run that
            // passes column 60, and with runs of at most 9 characters they cannot become full.
            if (line % 3 != 0 && x > 60) break;
        }
        const int end = LineLength(pic, line);
        // Clears bit 3, the intensity of the foreground, in the last used cell: 0x1E would become
        // 0x16, with the background untouched.
        pic.FBuffer[line].Cells[end].Attr &= 0xF7;
    }
    Put(pic, 21, 1, "\xb0\xb1\xb2\xdb `@#%|~ 50% %12%", 0x1E);
    // The text before it is 20 characters long, so this cell follows it directly and ends the row
    // in normal intensity.
    Put(pic, 21, 21, "z", 0x07);
    const std::string bytes = Save(pic, MakeSynchronetCodes);
    ASSERT_LT(FileLines(bytes).size(), 21u); // the full rows did run on

    ReadBack(bytes, ReadSynchronetLine);
    ExpectSameCells(Con, pic);
}

TEST_F(SynchronetFormat, RoundTripExceptions) {
    TMConsole pic;
    pic.FDispLines = 25;
    Put(pic, 1, 1, "ab", 0x00); // before the first code: comes back grey
    Put(pic, 1, 3, "c", 0x1C);
    Put(pic, 1, 4, std::string(1, '\0'), 0x1C); // an empty cell: comes back as a blank
    Put(pic, 1, 5, "d", 0x1C);
    Put(pic, 2, 1, "e", 0x1E);       // a line starting in high intensity keeps it ...
    // These are three cells holding the byte 1, Y and f. Reading takes the first two as the code
    // for the colour already in force, so nothing changes except that f moves up to column 2 and g
    // to column 3.
    Put(pic, 2, 2, Sx("^Yf"), 0x1E); // ... but the character 1 is read as a code
    Put(pic, 2, 5, "g", 0x1D);
    Put(pic, 3, 1, "h\ti", 0x1D); // a tab comes back as eight blanks
    RoundTrip(pic, MakeSynchronetCodes, ReadSynchronetLine);
    // The tab took one cell in the picture but eight when read, so i moves from column 3 to column
    // 10.
    ExpectScreen(Con, {{1, {{"ab", 0x07}, {"c d", 0x1C}}},
                       {2, {{"ef", 0x1E}, {"g", 0x1D}}},
                       {3, {{"h        i", 0x1D}}}});
}

} // namespace
