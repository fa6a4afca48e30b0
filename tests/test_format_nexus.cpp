// Nexus colour codes: reading lines into a real console, writing pictures through the real
// writer frame, and files that go both ways.
#include "formats/Formats.h"
#include "formats/TextWriter.h"
#include "platform/Application.h"
#include "platform/SysUtils.h"
#include "support/EditorFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Runs of text and the attribute each run should show in.
using TRuns = std::vector<std::pair<std::string, std::uint8_t>>;
struct TRowExpect {
    int Line;
    TRuns Runs;
};

constexpr int KCheckedLines = 6;

// Every listed line holds exactly its runs and nothing after them; every other line of the
// first few is untouched.
void ExpectScreen(const TMConsole& con, const std::vector<TRowExpect>& rows) {
    for (int line = 1; line <= KCheckedLines; ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        TRuns runs;
        for (const TRowExpect& r : rows)
            if (r.Line == line) runs = r.Runs;
        int x = 1;
        for (const auto& [text, attr] : runs)
            for (const char c : text) {
                EXPECT_EQ(con.CellChar(std::uint8_t(x), line), std::uint8_t(c)) << "column " << x;
                EXPECT_EQ(con.CellAttr(std::uint8_t(x), line), attr) << "column " << x;
                ++x;
            }
        for (; x <= con.Columns(); ++x)
            EXPECT_EQ(con.CellChar(std::uint8_t(x), line), 0) << "column " << x;
    }
}

// A console as a load leaves it before the first line: light grey on black.
void StartLoad(TMConsole& con) {
    con.FDispLines = 25;
    con.SetBackground(0);
    con.SetForeground(7);
}

void Feed(TMConsole& con, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) ReadNexusLine(con, line, true);
}

// Puts picture cells straight into the buffer, as the editor's pens do.
void Put(TMConsole& con, int line, int x, const std::string& text, std::uint8_t attr) {
    for (const char c : text) {
        con.FBuffer[line].Cells[x].Ch = std::uint8_t(c);
        con.FBuffer[line].Cells[x].Attr = attr;
        ++x;
    }
    con.FBuffer[line].Used = 1;
}

// Cuts bytes into lines at CR LF, CR and LF, as a load does.
std::vector<std::string> CutLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line.push_back(c);
            open = true;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

class NexusFormat : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetMessageHook(
            [](const platform::TMessageRequest&) { return platform::TMsgResult::Ok; });
        StartLoad(con);
    }
    void TearDown() override { platform::SetMessageHook(nullptr); }

    // Saves `pic` through the frame and returns the file's bytes.
    std::string Save(const TMConsole& pic) {
        const QString path = dir.filePath("picture.bbs");
        EXPECT_TRUE(RunTextWriter(pic, 25, path, *MakeNexusCodes()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }

    TMConsole con;
    QTemporaryDir dir;
};

struct TReadCase {
    const char* Name;
    std::vector<std::string> Lines;
    std::vector<TRowExpect> Rows;
    int Fore, Back; // the console's colour numbers afterwards
    int CursorY;    // the row the cursor ends on, at column 1
};

TEST_F(NexusFormat, ReadsLines) {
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
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMConsole fresh;
        StartLoad(fresh);
        Feed(fresh, c.Lines);
        ExpectScreen(fresh, c.Rows);
        EXPECT_EQ(fresh.FForeColor, c.Fore);
        EXPECT_EQ(fresh.FBackColor, c.Back);
        EXPECT_EQ(fresh.CursorX(), 1);
        EXPECT_EQ(fresh.CursorY(), c.CursorY);
    }
}

TEST_F(NexusFormat, BadBackgroundDigitStopsWithTheConversionError) {
    struct TBad {
        std::string Line, Message;
        int Fore; // the foreground the failing code has already set
    };
    const std::vector<TBad> cases = {
        {"AB%12A%", "'A' is not a valid integer value", 12},
        {"AB%0A %", "' ' is not a valid integer value", 14},
        {"AB%2X4%", "'X' is not a valid integer value", 14},
    };
    for (const TBad& c : cases) {
        SCOPED_TRACE(c.Line);
        TMConsole fresh;
        StartLoad(fresh);
        ReadNexusLine(fresh, "%141%ok", true);
        try {
            ReadNexusLine(fresh, c.Line, true);
            ADD_FAILURE() << "no error";
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
        // What was read before the bad code stays, and the caret bracket is closed again.
        ExpectScreen(fresh, {{1, {{"ok", 0x1E}}}, {2, {{"AB", 0x1E}}}});
        EXPECT_EQ(fresh.FForeColor, c.Fore);
        EXPECT_EQ(fresh.FBackColor, 1);
        EXPECT_EQ(fresh.FCaretHideCount, 0);
    }
}

TEST_F(NexusFormat, WritesCodes) {
    struct TCell {
        int Line, X;
        std::string Text;
        std::uint8_t Attr;
    };
    struct TWriteCase {
        const char* Name;
        std::vector<TCell> Cells;
        std::string Bytes;
    };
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
        {"a full row still ends with CR LF",
         {{1, 1, std::string(80, 'x'), 0x07}},
         "%070%" + std::string(80, 'x') + "\r\n"},
    };
    for (const TWriteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMConsole pic;
        pic.FDispLines = 25;
        for (const TCell& cell : c.Cells) Put(pic, cell.Line, cell.X, cell.Text, cell.Attr);
        EXPECT_EQ(Save(pic), c.Bytes);
    }
}

TEST_F(NexusFormat, RoundTripKeepsCharactersAndColours) {
    TMConsole pic;
    pic.FDispLines = 25;
    // Every background the console keeps and most foregrounds, on rows of varied length.
    for (int line = 1; line <= 20; ++line) {
        int x = 1;
        for (int run = 0; run < 6 && x < 70; ++run) {
            const auto attr = std::uint8_t(((line + run) % 8) << 4 | ((line * 3 + run * 5) % 16));
            const std::string text(std::size_t(1 + (line + run) % 9),
                                   char('A' + (line + run) % 26));
            Put(pic, line, x, text, attr == 0 ? 0x07 : attr);
            x += int(text.size());
        }
    }
    Put(pic, 21, 1, "\xb0\xb1\xb2\xdb `@#|~ 50% %12%", 0x1E);
    const std::string bytes = Save(pic);

    for (const std::string& line : CutLines(bytes)) ReadNexusLine(con, line, true);
    for (int line = 1; line <= 25; ++line)
        for (int x = 1; x <= 80; ++x) {
            SCOPED_TRACE("line " + std::to_string(line) + " column " + std::to_string(x));
            ASSERT_EQ(con.CellChar(std::uint8_t(x), line), pic.CellChar(std::uint8_t(x), line));
            ASSERT_EQ(con.CellAttr(std::uint8_t(x), line), pic.CellAttr(std::uint8_t(x), line));
        }
}

TEST_F(NexusFormat, RoundTripExceptions) {
    TMConsole pic;
    pic.FDispLines = 25;
    Put(pic, 1, 1, "ab", 0x00); // before the first code: comes back grey
    Put(pic, 1, 3, "c", 0x1C);
    Put(pic, 1, 4, std::string(1, '\0'), 0x1C); // an empty cell: comes back as a blank
    Put(pic, 1, 5, "de", 0x9C);                 // background 9: its short code shows as text
    Put(pic, 2, 1, "%142%x", 0x9C);             // text shaped like a code: read as one
    Put(pic, 3, 1, std::string(80, 'f'), 0x9C); // a full row: an empty row below it
    Put(pic, 4, 1, "g", 0x9C);
    for (const std::string& line : CutLines(Save(pic))) ReadNexusLine(con, line, true);
    ExpectScreen(con, {{1, {{"ab", 0x07}, {"c ", 0x1C}, {"%12%de", 0x1C}}},
                       {2, {{"x", 0x2E}}},
                       {3, {{std::string(80, 'f'), 0x2E}}},
                       {5, {{"g", 0x2E}}}});
}

class NexusLoad : public EditorFixture {};

TEST_F(NexusLoad, ABadDigitEndsTheLoadKeepingTheLinesBefore) {
    QTemporaryDir folder;
    const QString path = folder.filePath("bad.bbs");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%141%AB\r\nC%14X%D\r\nE\r\n");
    }
    const auto names = HistoryNames;
    W().SetScreenInUse(false);
    W().OpenDialog.FilterIndex = 9;
    W().OpenDialog.FileName = path;
    try {
        W().LoadScreen(path);
        FAIL() << "the bad digit must end the load";
    } catch (const platform::EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'X' is not a valid integer value");
    }
    ExpectScreen(Con(), {{1, {{"AB", 0x1E}}}, {2, {{"C", 0x1E}}}});
    EXPECT_FALSE(ScreenInUse);
    EXPECT_EQ(HistoryNames, names);
}

} // namespace
