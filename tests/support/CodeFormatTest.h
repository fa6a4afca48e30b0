#pragma once
// Shared pieces of the colour-code format tests: lines read into a real console and checked
// cell by cell, pictures written through the real writer frame into a temporary folder, files
// read back through the real line cutter, and loads through the real main window.

#include "ConsoleTestUtil.h"
#include "EditorFixture.h"
#include "formats/Formats.h"
#include "formats/LineSource.h"
#include "formats/TextWriter.h"
#include "platform/Application.h"
#include "platform/SysUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace codeformat {

// Runs of text and the attribute each run should show in.
using TRuns = std::vector<std::pair<std::string, std::uint8_t>>;
struct TRowExpect {
    int Line;
    TRuns Runs;
};

constexpr int KCheckedLines = 6;

// Every listed line holds exactly its runs from column 1 and nothing after them; every other
// line of the first few is untouched.
inline void ExpectScreen(const TMConsole& con, const std::vector<TRowExpect>& rows) {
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
inline void StartLoad(TMConsole& con) {
    con.FDispLines = 25;
    con.SetBackground(0);
    con.SetForeground(7);
}

// Puts picture cells straight into the buffer, as the editor's pens do.
inline void Put(TMConsole& con, int line, int x, const std::string& text, std::uint8_t attr) {
    for (const char c : text) {
        con.FBuffer[line].Cells[x].Ch = std::uint8_t(c);
        con.FBuffer[line].Cells[x].Attr = attr;
        ++x;
    }
    con.FBuffer[line].Used = 1;
}

// A file's bytes as a load cuts them into lines.
inline std::vector<std::string> FileLines(const std::string& bytes) {
    TLineSource source{std::string_view(bytes)};
    std::vector<std::string> lines;
    std::string line;
    while (source.NextLine(line)) lines.push_back(line);
    return lines;
}

struct TReadCase {
    const char* Name;
    std::vector<std::string> Lines;
    std::vector<TRowExpect> Rows;
    int Fore, Back;      // the console's colour numbers afterwards
    int CursorY;         // the row the cursor ends on
    int CursorX = 1;     // and its column
    bool NewLine = true; // passed with every line
};

// Feeds each case's lines to the reader on a fresh console that starts as a load does.
inline void RunReadCases(TLineReader reader, const std::vector<TReadCase>& cases) {
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetInterpreterState();
        TMConsole con;
        StartLoad(con);
        for (const std::string& line : c.Lines) reader(con, line, c.NewLine);
        ExpectScreen(con, c.Rows);
        EXPECT_EQ(con.FForeColor, c.Fore);
        EXPECT_EQ(con.FBackColor, c.Back);
        EXPECT_EQ(con.CursorX(), c.CursorX);
        EXPECT_EQ(con.CursorY(), c.CursorY);
        EXPECT_EQ(con.FCaretHideCount, 0);
    }
}

// A line that ends its read with the conversion error of a bad background digit, the error's
// message, and the console's colour numbers afterwards (-1: not looked at).
struct TBadLineCase {
    std::string Line, Message;
    int Fore = -1, Back = -1;
};

// Reads `okLine`, which must show "ok" in yellow on blue, and then each case's line, which
// must show "AB" before its bad code, on a fresh console each time. What was read before the
// bad code stays, and the caret is given back.
inline void RunBadLineCases(TLineReader reader, const std::string& okLine,
                            const std::vector<TBadLineCase>& cases) {
    for (const TBadLineCase& c : cases) {
        SCOPED_TRACE(c.Line);
        ResetInterpreterState();
        TMConsole con;
        StartLoad(con);
        reader(con, okLine, true);
        try {
            reader(con, c.Line, true);
            ADD_FAILURE() << "no error";
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
        ExpectScreen(con, {{1, {{"ok", 0x1E}}}, {2, {{"AB", 0x1E}}}});
        if (c.Fore >= 0) {
            EXPECT_EQ(con.FForeColor, c.Fore);
        }
        if (c.Back >= 0) {
            EXPECT_EQ(con.FBackColor, c.Back);
        }
        EXPECT_EQ(con.FCaretHideCount, 0);
    }
}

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

using TCodesMaker = std::function<std::unique_ptr<TTextCodes>()>;

class CodeFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetMessageHook(
            [](const platform::TMessageRequest&) { return platform::TMsgResult::Ok; });
        ResetInterpreterState();
        ASSERT_TRUE(Dir.isValid());
        StartLoad(Con);
    }
    void TearDown() override { platform::SetMessageHook(nullptr); }

    // Saves `pic` through the frame and returns the file's bytes.
    std::string Save(const TMConsole& pic, const TCodesMaker& make) {
        auto codes = make();
        return Save(pic, *codes);
    }
    // The same with codes that live on, for writers that keep state from one save to the next.
    std::string Save(const TMConsole& pic, TTextCodes& codes) {
        const QString path = Dir.filePath("picture.txt");
        EXPECT_TRUE(RunTextWriter(pic, 25, path, codes));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }

    void RunWriteCases(const TCodesMaker& make, const std::vector<TWriteCase>& cases) {
        for (const TWriteCase& c : cases) {
            SCOPED_TRACE(c.Name);
            TMConsole pic;
            pic.FDispLines = 25;
            for (const TCell& cell : c.Cells) Put(pic, cell.Line, cell.X, cell.Text, cell.Attr);
            EXPECT_EQ(Save(pic, make), c.Bytes);
        }
    }

    // Saves `pic` and reads the file back into Con, a line at a time as a load does.
    void RoundTrip(const TMConsole& pic, const TCodesMaker& make, TLineReader reader) {
        ReadBack(Save(pic, make), reader);
    }
    void ReadBack(const std::string& bytes, TLineReader reader) {
        for (const std::string& line : FileLines(bytes)) reader(Con, line, true);
    }

    // For the codes that write only the colours that changed: every background comes back as
    // it was written, black after a coloured one included.
    void ExpectBackgroundsComeBack(const TCodesMaker& make, TLineReader reader) {
        TMConsole pic;
        pic.FDispLines = 25;
        const std::uint8_t attrs[] = {0x07, 0x17, 0x07, 0x27, 0x37, 0x47, 0x57, 0x67, 0x77};
        TRuns expected;
        for (int i = 0; i < 9; ++i) {
            Put(pic, 1, i + 1, std::string(1, char('a' + i)), attrs[i]);
            expected.emplace_back(std::string(1, char('a' + i)), attrs[i]);
        }
        RoundTrip(pic, make, reader);
        ExpectScreen(Con, {{1, expected}});
        EXPECT_EQ(Con.FBackColor, 7);
    }

    // What does not come back as it was saved, for the same codes; `yellowCode` is the code
    // that sets the foreground to yellow, written into the picture as text.
    void ExpectChangedColoursRoundTripExceptions(const TCodesMaker& make, TLineReader reader,
                                                 const std::string& yellowCode) {
        TMConsole pic;
        pic.FDispLines = 25;
        Put(pic, 1, 1, "ab", 0x00); // black on black first: coded, comes back
        Put(pic, 1, 3, "c", 0x2C);
        Put(pic, 1, 4, "d", 0xAC);                  // background 10 has no code: stays 2
        Put(pic, 1, 5, std::string(1, '\0'), 0x2C); // an empty cell: comes back as a blank
        Put(pic, 1, 6, "e", 0x2C);
        Put(pic, 2, 1, yellowCode + "x", 0x2C);     // text in the shape of a code: a code
        Put(pic, 3, 1, std::string(80, 'f'), 0x2C); // a full row: no empty row below it
        Put(pic, 4, 1, "g", 0x2C);
        RoundTrip(pic, make, reader);
        ExpectScreen(Con, {{1, {{"ab", 0x00}, {"cd e", 0x2C}}},
                           {2, {{"x", 0x2E}}},
                           {3, {{std::string(80, 'f'), 0x2E}}},
                           {4, {{"g", 0x2E}}}});
    }

    // What does not come back as it was saved, for the codes that write both colours of every
    // change, the background as a decimal number and the foreground as a hex digit;
    // `yellowOnGreen` is the code for yellow on green, written into the picture as text.
    void ExpectHexRoundTripExceptions(const TCodesMaker& make, TLineReader reader,
                                      const std::string& yellowOnGreen) {
        TMConsole pic;
        pic.FDispLines = 25;
        Put(pic, 1, 1, "ab", 0x00);                 // before the first code: comes back grey
        Put(pic, 1, 3, "c", 0x9C);                  // background 9: comes back as 1
        Put(pic, 1, 4, std::string(1, '\0'), 0x1C); // an empty cell: comes back as a blank
        Put(pic, 1, 5, "d", 0x1C);
        Put(pic, 2, 1, yellowOnGreen + "x", 0x1C);  // text in the shape of a code: a code
        Put(pic, 3, 1, std::string(80, 'f'), 0x1C); // a full row: no empty row below it
        Put(pic, 4, 1, "g", 0x1C);
        RoundTrip(pic, make, reader);
        ExpectScreen(Con, {{1, {{"ab", 0x07}, {"c", 0x1C}, {" d", 0x1C}}},
                           {2, {{"x", 0x2E}}},
                           {3, {{std::string(80, 'f'), 0x2E}}},
                           {4, {{"g", 0x2E}}}});
    }

    TMConsole Con;
    QTemporaryDir Dir;
};

// Rows of varied length in every foreground and every background the console keeps, of text
// that holds no character a code starts with. The first cell has a background other than
// black, so that every later cell comes after a background code.
inline void VariedPicture(TMConsole& pic) {
    static const std::string alphabet = "AZaz09 .,;:!#$%&*()\xb0\xb1\xb2\xdb\xdc\xdf\xfe";
    pic.FDispLines = 25;
    int k = 0;
    for (int line = 1; line <= 20; ++line) {
        int x = 1;
        for (int run = 0; run < 7 && x < 70; ++run, ++k) {
            const auto attr =
                std::uint8_t(((line + run + 1) % 8) << 4 | ((line * 3 + run * 5) % 16));
            std::string text(std::size_t(1 + (line + run) % 9), ' ');
            for (std::size_t i = 0; i < text.size(); ++i)
                text[i] = alphabet[(std::size_t(k) * 7 + i) % alphabet.size()];
            Put(pic, line, x, text, attr);
            x += int(text.size());
        }
    }
}

// Rows 1 to 20 of runs of one letter each, of varied length, in colours that go through every
// background; light grey on black stands in for black on black, which a writer leaves without
// a code.
inline void LetterRunsPicture(TMConsole& pic) {
    pic.FDispLines = 25;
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
}

// Every cell of the first 25 lines of `con`, empty ones included, equals that of `pic`.
inline void ExpectSameCells(const TMConsole& con, const TMConsole& pic) {
    for (int line = 1; line <= 25; ++line)
        for (int x = 1; x <= 80; ++x) {
            SCOPED_TRACE("line " + std::to_string(line) + " column " + std::to_string(x));
            ASSERT_EQ(con.CellChar(std::uint8_t(x), line), pic.CellChar(std::uint8_t(x), line));
            ASSERT_EQ(con.CellAttr(std::uint8_t(x), line), pic.CellAttr(std::uint8_t(x), line));
        }
}

// Every cell of the first 25 lines of `con` equals that of `pic` after `expect` maps its
// attribute.
inline void ExpectCells(const TMConsole& con, const TMConsole& pic,
                        const std::function<std::uint8_t(std::uint8_t)>& expect) {
    for (int line = 1; line <= 25; ++line)
        for (int x = 1; x <= 80; ++x) {
            SCOPED_TRACE("line " + std::to_string(line) + " column " + std::to_string(x));
            const auto ch = pic.CellChar(std::uint8_t(x), line);
            ASSERT_EQ(con.CellChar(std::uint8_t(x), line), ch);
            if (ch != 0) {
                ASSERT_EQ(con.CellAttr(std::uint8_t(x), line),
                          expect(pic.CellAttr(std::uint8_t(x), line)));
            }
        }
}

// A real load through the main window of a file whose second line holds a bad background digit.
class CodeFormatLoad : public EditorFixture {
protected:
    // Loads `bytes` with open list entry `filterIndex`. The first line must show "AB" in yellow
    // on blue and the second "C" before a code whose background is "X": the load ends with the
    // conversion error, keeps the lines before it, and leaves the picture unused and the
    // recent files as they were.
    void ExpectLoadEndsAtBadDigit(const char* bytes, int filterIndex) {
        ResetInterpreterState();
        QTemporaryDir folder;
        const QString path = folder.filePath("bad.bbs");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const auto names = HistoryNames;
        W().SetScreenInUse(false);
        W().OpenDialog.FilterIndex = filterIndex;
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
};

} // namespace codeformat
