#pragma once
// Shared pieces of the colour-code format tests: lines read into a real console and checked
// cell by cell, pictures written through the real writer frame into a temporary folder, and
// files read back through the real line cutter.

#include "ConsoleTestUtil.h"
#include "formats/Formats.h"
#include "formats/LineSource.h"
#include "formats/TextWriter.h"
#include "platform/Application.h"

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
        consoletest::ResetInterpreter();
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
        consoletest::ResetInterpreter();
        ASSERT_TRUE(Dir.isValid());
        StartLoad(Con);
    }
    void TearDown() override { platform::SetMessageHook(nullptr); }

    // Saves `pic` through the frame and returns the file's bytes.
    std::string Save(const TMConsole& pic, const TCodesMaker& make) {
        const QString path = Dir.filePath("picture.txt");
        auto codes = make();
        EXPECT_TRUE(RunTextWriter(pic, 25, path, *codes));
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
        for (const std::string& line : FileLines(Save(pic, make))) reader(Con, line, true);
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

} // namespace codeformat
