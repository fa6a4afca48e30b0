// The ANSI interpreter: text and control bytes, the control sequences and their parameters,
// sequences split over writes, the wrap at the last column, the R Z CR watch, the cursor
// report, and the box for a sequence it does not know.
//
// The interpreter's state is the program's, not a console's: every test starts with
// ResetInterpreterState() so that an unfinished sequence cannot leak in.
#include "console/MConsole.h"
#include "platform/Application.h"
#include "tests/support/ConsoleTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using consoletest::CellShows;
using consoletest::SameImage;

namespace {

struct Chunks {
    std::vector<std::string> Parts;
    Chunks(const char* s) : Parts{s} {}
    Chunks(std::string s) : Parts{std::move(s)} {}
    Chunks(std::initializer_list<std::string> parts) : Parts(parts) {}
};

std::string Visible(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += " | ";
        for (unsigned char ch : p)
            if (ch == 27)
                out += "ESC";
            else if (ch < 32 || ch >= 127)
                out += "<" + std::to_string(ch) + ">";
            else
                out += char(ch);
    }
    return out;
}

// A console as the editor has it after a load: 25 rows shown.
std::unique_ptr<TMConsole> NewConsole(int rows = 25) {
    auto c = std::make_unique<TMConsole>();
    c->FDispLines = 25;
    c->Rows = rows;
    return c;
}

class InterpreterTest : public ::testing::Test {
protected:
    void SetUp() override { ResetInterpreterState(); }
    void TearDown() override {
        platform::SetMessageHook({});
        ResetInterpreterState();
    }
};

} // namespace

// Each case starts from a fresh console with the cursor at (x, y) and TextAttr attr, with
// FForeColor and FBackColor 99 so that a change to them shows. Glyphs, when given, are expected
// from the start cell rightwards in the final attribute; every other cell stays untouched.
TEST_F(InterpreterTest, TextControlBytesAndSequences) {
    struct Case {
        Chunks input;
        int x = 5, y = 5;
        std::uint8_t attr = 7;
        int rows = 25;
        int ex = 5, ey = 5;
        std::uint8_t eattr = 7;
        int efore = 99, eback = 99;
        std::string glyphs = {};
        int beeps = 0;
    };
    const std::string blank;
    const Case cases[] = {
        // Colours.
        {.input = "\x1b[1;33;44m", .eattr = 0x1E, .efore = 14, .eback = 1},
        {.input = "\x1b[1;33;44m\x1b[31m", .eattr = 0x1C, .efore = 12, .eback = 1},
        {.input = "\x1b[1;33;44m\x1b[31m\x1b[0m", .eattr = 0x07, .efore = 12, .eback = 1},
        {.input = "\x1b[5m\x1b[4m\x1b[38m\x1b[39m\x1b[48m\x1b[49m\x1b[2m",
         .attr = 0x1E,
         .eattr = 0x1E},
        {.input = "\x1b[m", .attr = 0x1E, .eattr = 0x07},
        {.input = "\x1b[7m", .attr = 0x1F, .eattr = 0x71},
        {.input = "\x1b[7m", .attr = 0x09, .eattr = 0x10}, // bright foreground, dim background
        {.input = "\x1b[8m", .attr = 0x1F, .eattr = 0x00},
        {.input = "\x1b[32m", .attr = 0x0C, .eattr = 0x0A, .efore = 10},
        {.input = "\x1b[47;30m", .eattr = 0x70, .efore = 0, .eback = 7},
        {.input = {"\x1b[3", "1m"}, .eattr = 0x04, .efore = 4},
        {.input = {"\x1b", "[", "3", "1", "m"}, .eattr = 0x04, .efore = 4},
        {.input = "\x1b[ =3?1>< m", .eattr = 0x04, .efore = 4},
        {.input = "\x1b\x1b[31m", .eattr = 0x04, .efore = 4},
        {.input = "\x1b[3\x1b[32m", .eattr = 0x02, .efore = 2},
        // Positions 1..9 keep the first nine, position 10 ends with the twelfth (31): the
        // backgrounds 44 and 45 were overwritten and never run.
        {.input = "\x1b[33;34;35;36;37;40;41;42;43;44;45;31m",
         .eattr = 0x64,
         .efore = 4,
         .eback = 6},
        // Parameter text beyond the signed 32-bit range reads as 0.
        {.input = "\x1b[4294967297m", .attr = 0x13, .eattr = 0x07},
        {.input = "\x1b[2147483648C", .ex = 6},
        {.input = "\x1b[2147483647C", .ex = 80},
        {.input = "\x1b[99999999999999999999;3H", .ex = 3, .ey = 1},
        // Moves and their bounds.
        {.input = "\x1b[10;20H", .ex = 20, .ey = 10},
        {.input = "\x1b[25;80f", .ex = 80, .ey = 25},
        {.input = "\x1b[H", .ex = 1, .ey = 1},
        {.input = "\x1b[0;0H", .ex = 1, .ey = 1},
        {.input = "\x1b[30;1H"},
        {.input = "\x1b[1;300H"},
        {.input = "\x1b[30;1H", .rows = 1000, .ex = 1, .ey = 30},
        {.input = "\x1b[99A", .ey = 1},
        {.input = "\x1b[A", .ey = 4},
        {.input = "\x1b[0A", .ey = 4},
        {.input = "\x1b[3B", .y = 24, .ey = 25},
        {.input = "\x1b[3B", .y = 24, .rows = 1000, .ey = 27},
        {.input = "\x1b[2C", .ex = 7},
        {.input = "\x1b[99C", .ex = 80},
        {.input = "\x1b[3D", .ex = 2},
        {.input = "\x1b[99D", .ex = 1},
        {.input = "\x1b[s\x1b[20;30H\x1b[2A\x1b[u"},
        {.input = "\x1b[?25h\x1b[6n\x1b[5n"},
        // Control bytes.
        {.input = "\n", .y = 25, .ey = 25},
        {.input = "\n", .ey = 6},
        {.input = "\b", .x = 1, .ex = 1},
        {.input = "ab\b", .ex = 6, .glyphs = "ab"}, // back one, nothing erased
        {.input = "\r", .ex = 1},
        {.input = "\a", .beeps = 1},
        // Glyphs.
        {.input = "\x1bx[31m", .ex = 10, .glyphs = "x[31m"},
        {.input = "\x1b[3\x1bx", .ex = 6, .glyphs = "x"},
        {.input = std::string("\0\t\f\x1a\x7f\x80\xc8\xff", 8),
         .ex = 13,
         .glyphs = std::string("\0\t\f\x1a\x7f\x80\xc8\xff", 8)},
        {.input = "\x1b[1;31;42mAB",
         .ex = 7,
         .eattr = 0x2C,
         .efore = 12,
         .eback = 2,
         .glyphs = "AB"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(Visible(k.input.Parts));
        ResetInterpreterState();
        auto c = NewConsole(k.rows);
        c->MoveCursor(k.x, k.y);
        c->SetTextAttr(k.attr);
        c->FForeColor = 99;
        c->FBackColor = 99;
        const int beeps = platform::BeepCount();

        for (const std::string& part : k.input.Parts) c->WriteText(part);

        EXPECT_EQ(c->CursorX(), k.ex);
        EXPECT_EQ(c->CursorY(), k.ey);
        EXPECT_EQ(c->TextAttr(), k.eattr);
        EXPECT_EQ(c->FForeColor, k.efore);
        EXPECT_EQ(c->FBackColor, k.eback);
        EXPECT_EQ(platform::BeepCount() - beeps, k.beeps);
        int written = 0;
        for (int l = 1; l <= KMaxLines; ++l) {
            const bool glyphLine = l == k.y && !k.glyphs.empty();
            EXPECT_EQ(c->FBuffer[l].Used, glyphLine ? 1 : 0) << "line " << l;
            for (int x = 1; x <= 80; ++x) {
                const int i = x - k.x;
                if (glyphLine && i >= 0 && i < int(k.glyphs.size())) {
                    const TScreenCell want{std::uint8_t(k.glyphs[i]), k.eattr, 0};
                    EXPECT_EQ(c->FBuffer[l].Cells[x], want) << "column " << x;
                    EXPECT_TRUE(
                        CellShows(c->Surface(), x, l, want.Ch, want.Attr % 16, want.Attr / 16));
                } else if (c->FBuffer[l].Cells[x].Ch != 0) {
                    ++written;
                }
            }
        }
        EXPECT_EQ(written, 0) << "cells written besides the glyphs";
    }
}

TEST_F(InterpreterTest, EraseCodesRunTheirEraseOperation) {
    using Op = void (TMConsole::*)();
    const std::pair<const char*, Op> cases[] = {
        {"\x1b[J", &TMConsole::ClearToScreenEnd},
        {"\x1b[0J", &TMConsole::ClearToScreenEnd},
        {"\x1b[1J", &TMConsole::ClearToScreenStart},
        {"\x1b[2J", &TMConsole::ClearScreen},
        {"\x1b[3J", nullptr},
        {"\x1b[K", &TMConsole::ClearToLineEnd},
        {"\x1b[0K", &TMConsole::ClearToLineEnd},
        {"\x1b[1K", &TMConsole::ClearToLineStart},
        {"\x1b[2K", &TMConsole::ClearLine},
        {"\x1b[5K", nullptr},
        {"\x1b[4294967298J", &TMConsole::ClearToScreenEnd},
    };
    for (const auto& [input, op] : cases) {
        SCOPED_TRACE(Visible({input}));
        ResetInterpreterState();
        auto c = NewConsole(), twin = NewConsole();
        for (TMConsole* t : {c.get(), twin.get()}) {
            consoletest::FillPicture(*t);
            t->Redraw();
            t->SetTextAttr(0x4E);
            t->MoveCursor(5, 3);
        }
        c->WriteText(input);
        if (op) (twin.get()->*op)();
        EXPECT_TRUE(SameImage(c->Surface(), twin->Surface()));
        EXPECT_EQ(c->CursorX(), twin->CursorX());
        EXPECT_EQ(c->CursorY(), twin->CursorY());
        int differ = 0;
        for (int l = 1; l <= KMaxLines; ++l) {
            differ += c->FBuffer[l].Used != twin->FBuffer[l].Used;
            for (int x = 1; x <= KMaxColumns; ++x)
                differ += !(c->FBuffer[l].Cells[x] == twin->FBuffer[l].Cells[x]);
        }
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(InterpreterTest, SavedCursorOutOfRangeIsIgnored) {
    auto c = NewConsole(1000);
    c->WriteText("\x1b[30;7H\x1b[s\x1b[H");
    c->Rows = 25;
    c->WriteText("\x1b[u");
    EXPECT_EQ(c->CursorX(), 1);
    EXPECT_EQ(c->CursorY(), 1);
    c->Rows = 1000;
    c->WriteText("\x1b[u");
    EXPECT_EQ(c->CursorX(), 7);
    EXPECT_EQ(c->CursorY(), 30);
}

// A glyph in the last column: a scroll of the view by one line on its last row while the
// document goes on below it (the limit counts 25 lines whatever is shown, and the view never
// passes the document's last line), else the next row while the next line is the
// document's, or staying put on the document's last line.
TEST_F(InterpreterTest, WrapAtTheLastColumn) {
    struct Case {
        int rows, shown, top, y;
        int etop, ex, ey;
    };
    const Case cases[] = {
        {25, 25, 1, 10, 1, 1, 11},
        {25, 25, 1, 25, 1, 80, 25},
        {1000, 25, 1, 25, 2, 1, 25},
        {1000, 25, 974, 25, 975, 1, 25},
        {1000, 25, 975, 25, 975, 1, 26},
        {1000, 25, 976, 25, 976, 80, 25},
        {1000, 50, 950, 50, 951, 1, 50},
        {1000, 50, 951, 50, 951, 80, 50},
        // Below the rows shown the cursor wraps while the next line is the document's.
        {1000, 25, 1, 30, 1, 1, 31},
        {1000, 25, 1, 999, 1, 1, 1000},
        {1000, 25, 1, 1000, 1, 80, 1000},
        {100, 25, 1, 99, 1, 1, 100},
        {100, 25, 1, 100, 1, 80, 100},
        // With 50 rows shown the view still ends on the document's last line.
        {100, 50, 50, 50, 51, 1, 50},
        {100, 50, 51, 50, 51, 80, 50},
        {50, 50, 1, 50, 1, 80, 50},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.rows << " rows, " << k.shown << " shown, FTopLine "
                                          << k.top << ", row " << k.y);
        ResetInterpreterState();
        TMConsole c;
        c.SetScreenSize(80, k.shown);
        c.FDispLines = k.shown;
        c.Rows = k.rows;
        c.FTopLine = k.top;
        c.MoveCursor(80, k.y);
        c.WriteText("P");
        EXPECT_EQ(c.FBuffer[k.top + k.y - 1].Cells[80].Ch, 'P');
        EXPECT_EQ(c.FTopLine, k.etop);
        EXPECT_EQ(c.CursorX(), k.ex);
        EXPECT_EQ(c.CursorY(), k.ey);
        c.WriteText("Q");
        EXPECT_EQ(c.FBuffer[k.etop + k.ey - 1].Cells[k.ex].Ch, 'Q');
    }
}

// Lines wider than the screen, written as the loader writes them, up to the one that starts
// on the document's last line: below the rows shown they wrap as they do above them.
TEST_F(InterpreterTest, WideLinesWrapBelowTheRowsShown) {
    for (const int rows : {1000, 25}) {
        SCOPED_TRACE(::testing::Message() << rows << " lines");
        ResetInterpreterState();
        auto c = NewConsole(rows);
        c->ClearScreen(); // as a load starts
        consoletest::MarkBeyondWideLines(*c, rows);
        for (int k = 1; k <= (rows - 1) / 3 + 1; ++k) c->WriteLine(consoletest::WideLine(k));
        EXPECT_TRUE(consoletest::HoldsWideLines(*c, rows));
    }
}

// However a text is cut into writes, the console ends the same: a whole picture written at
// once (where runs of glyphs and whole colour sequences are read in one go) against the same
// bytes one at a time and in pieces of every length up to 7, with the R Z CR watch listening.
TEST_F(InterpreterTest, HowATextIsCutChangesNothing) {
    std::uint32_t seed = 12345;
    const auto next = [&](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    const char* const pieces[] = {"rz\r",
                                  "RZ",
                                  "\r\n",
                                  "\x1b[",
                                  "\x1b",
                                  "\x1b[?7h",
                                  "\x1b[0m",
                                  "\x1b[1;33;44m",
                                  "\x1b[ 3 1m",
                                  "\x1b[99C",
                                  "\x1b[3A",
                                  "\x1b[5;70H",
                                  "\x1b[K",
                                  "\x1b[s",
                                  "\x1b[u",
                                  "\x1b[4294967297;41m",
                                  "\x1b[1;2;3;4;5;6;7;8;9;10;11;35m",
                                  "\b"};
    std::string text;
    while (text.size() < 20000) {
        if (next(3) == 0) {
            text += pieces[next(std::size(pieces))];
        } else {
            for (int run = 1 + int(next(90)); run > 0; --run)
                text.push_back(char(" .:oO#@Az\xb0\xb1\xdb\xdc\xdf\xfe"[next(15)]));
        }
    }
    struct Run {
        std::unique_ptr<TMConsole> Con;
        int Raised = 0;
        int Boxes = 0;
    };
    const auto write = [&](int cut) {
        ResetInterpreterState();
        Run r{NewConsole(1000)};
        r.Con->OnRZ = [&r](TMConsole*) { ++r.Raised; };
        platform::SetMessageHook([&r](const platform::TMessageRequest&) {
            ++r.Boxes;
            return platform::TMsgResult::Ok;
        });
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t n = cut == 0 ? text.size() : std::size_t(1 + (i * 7 + 3) % cut);
            r.Con->WriteText(std::string_view(text).substr(i, n));
            i += n;
        }
        return r;
    };
    const Run whole = write(0);
    EXPECT_GT(whole.Raised, 0);
    EXPECT_GT(whole.Boxes, 0);
    for (const int cut : {1, 7}) {
        SCOPED_TRACE(::testing::Message() << "pieces up to " << cut);
        const Run cutUp = write(cut);
        EXPECT_EQ(cutUp.Raised, whole.Raised);
        EXPECT_EQ(cutUp.Boxes, whole.Boxes);
        EXPECT_EQ(cutUp.Con->CursorX(), whole.Con->CursorX());
        EXPECT_EQ(cutUp.Con->CursorY(), whole.Con->CursorY());
        EXPECT_EQ(cutUp.Con->FTopLine, whole.Con->FTopLine);
        EXPECT_EQ(cutUp.Con->TextAttr(), whole.Con->TextAttr());
        int differ = 0;
        for (int l = 1; l <= KMaxLines; ++l) {
            differ += cutUp.Con->FBuffer[l].Used != whole.Con->FBuffer[l].Used;
            for (int x = 1; x <= KMaxColumns; ++x)
                differ += !(cutUp.Con->FBuffer[l].Cells[x] == whole.Con->FBuffer[l].Cells[x]);
        }
        EXPECT_EQ(differ, 0);
        EXPECT_TRUE(SameImage(cutUp.Con->Surface(), whole.Con->Surface()));
    }
}

TEST_F(InterpreterTest, RZThenCRDeletesTheLineWhenSomeoneListens) {
    struct Case {
        Chunks input;
        bool listening;
        int raised;
    };
    const Case cases[] = {
        {"rz\r", true, 1},  {"RZ\r", true, 1},  {{"r", "Z", "\r"}, true, 1},
        {"rz\r", false, 0}, {"rzz\r", true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message()
                     << Visible(k.input.Parts) << (k.listening ? " with OnRZ" : " without OnRZ"));
        ResetInterpreterState();
        auto c = NewConsole();
        consoletest::FillPicture(*c, 25);
        c->MoveCursor(5, 3);
        const TScreenLine line4 = c->FBuffer[4];
        int raised = 0;
        if (k.listening)
            c->OnRZ = [&](TMConsole* sender) {
                ++raised;
                EXPECT_EQ(sender, c.get());
                // The line has gone before the event.
                EXPECT_EQ(sender->CursorX(), 1);
                EXPECT_EQ(sender->FBuffer[3].Cells[5], line4.Cells[5]);
            };
        for (const std::string& part : k.input.Parts) c->WriteText(part);
        EXPECT_EQ(raised, k.raised);
        EXPECT_EQ(c->CursorX(), 1);
        EXPECT_EQ(c->CursorY(), 3);
        if (k.raised) {
            for (int x = 1; x <= 80; ++x) EXPECT_EQ(c->FBuffer[3].Cells[x], line4.Cells[x]);
        } else {
            EXPECT_EQ(c->FBuffer[3].Cells[5].Ch, 'r');
        }
    }
}

// With the R in the last column the wrap comes between R and Z, by the next row or by the
// view's scroll: the three bytes never meet.
TEST_F(InterpreterTest, RZSplitByTheWrapRaisesNothing) {
    for (const int rows : {25, 1000}) {
        SCOPED_TRACE(::testing::Message() << rows << " rows");
        ResetInterpreterState();
        auto c = NewConsole(rows);
        int raised = 0;
        c->OnRZ = [&](TMConsole*) { ++raised; };
        c->MoveCursor(80, rows == 25 ? 10 : 25);
        c->WriteText("rz\r");
        EXPECT_EQ(raised, 0);
        EXPECT_EQ(c->CursorX(), 1);
    }
}

TEST_F(InterpreterTest, CursorReport) {
    auto c = NewConsole();
    c->FTopLine = 3; // the report gives the screen row
    c->MoveCursor(12, 5);
    c->WriteText("\x1b[6n"); // nobody listens: nothing happens
    std::vector<std::string> replies;
    c->OnESC6n = [&](const std::string& reply) { replies.push_back(reply); };
    c->WriteText("\x1b[5n\x1b[6n");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], "\x1b[5;12R");
    EXPECT_EQ(c->CursorX(), 12);
    EXPECT_EQ(c->CursorY(), 5);
}

TEST_F(InterpreterTest, UnknownFinalByteShowsABoxAndTheWriteGoesOn) {
    struct Case {
        std::string input;
        QString shown; // the byte quoted in the box
        std::string glyphs;
        int ex, ey;
    };
    const Case cases[] = {
        {"\x1b[X", "X", "", 1, 1},
        {"\x1b[!p", "!", "p", 2, 1},
        {"\x1b[Xab5", "X", "ab5", 4, 1},
        {"\x1b[\xdb", QString(QChar(0x2588)), "", 1, 1},
        // A line ending inside a sequence: the CR ends it, the LF is plain text again.
        {"\x1b[1;3\r\n", "\r", "", 1, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(Visible({k.input}));
        ResetInterpreterState();
        auto c = NewConsole();
        std::vector<platform::TMessageRequest> boxes;
        platform::SetMessageHook([&](const platform::TMessageRequest& request) {
            boxes.push_back(request);
            return platform::TMsgResult::Ok;
        });
        c->WriteText(k.input);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text, "Unknown ansi command: " + k.shown);
        EXPECT_EQ(boxes[0].Caption, "Hi");
        EXPECT_EQ(boxes[0].Buttons, platform::TMsgButtons::Ok);
        for (std::size_t i = 0; i < k.glyphs.size(); ++i)
            EXPECT_EQ(c->CellChar(std::uint8_t(1 + i), 1), std::uint8_t(k.glyphs[i]));
        EXPECT_EQ(c->CellChar(std::uint8_t(1 + k.glyphs.size()), 1), 0);
        EXPECT_EQ(c->CursorX(), k.ex);
        EXPECT_EQ(c->CursorY(), k.ey);
    }
}

TEST_F(InterpreterTest, WriteLineEndsWithCarriageReturnAndLineFeed) {
    auto c = NewConsole();
    c->MoveCursor(3, 4);
    c->WriteLine("ab");
    EXPECT_EQ(c->CellChar(3, 4), 'a');
    EXPECT_EQ(c->CellChar(4, 4), 'b');
    EXPECT_EQ(c->CursorX(), 1);
    EXPECT_EQ(c->CursorY(), 5);
}
