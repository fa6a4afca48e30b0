// Blocks on the real main window, offscreen, with real mouse and key events: selections dragged
// in every direction and their highlight (pixels), the block menu's Erase and colour
// replacements with what the writers then save, and the floating block of Move and Copy pushed
// with the arrow keys, placed with Enter and taken back with Esc. No rectangle, however odd its
// corners, reaches a cell off the screen or a line out of use.
#include "support/ConsoleTestUtil.h"
#include "support/EditorFixture.h"
#include "support/FileTestUtil.h"
#include "support/MouseTestUtil.h"

#include "tools/Blocks.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using consoletest::CellShows;
using mousetest::Centre;

using Buffer = std::vector<TScreenLine>;

bool SameLine(const TScreenLine& a, const TScreenLine& b) {
    return std::memcmp(&a, &b, sizeof(TScreenLine)) == 0;
}

// How a screen cell should look.
enum class Look { Normal, Highlighted, BlankOnBlack };

class BlockTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Mouse = std::make_unique<mousetest::TMouse>(Con());
        W().BlockMode1->trigger();
        consoletest::FillPicture(Con());
        Con().Redraw();
    }
    void TearDown() override {
        Mouse.reset();
        EditorFixture::TearDown();
    }

    // A block-mode drag from one cell to another, released there.
    void Select(int x1, int y1, int x2, int y2) {
        Mouse->Press(Centre(x1, y1));
        Mouse->Move(Centre(x2, y2));
        Mouse->Release(Centre(x2, y2));
    }
    // A right press on the selection and `item` chosen from the block menu it opens.
    void Choose(QAction* item) {
        int opened = 0;
        mousetest::AnswerNextPopup(
            &FContext, [item] { item->trigger(); }, &opened);
        Mouse->Press(Centre(W().FSelX2, W().FSelY2), Qt::RightButton);
        Mouse->ReleasedElsewhere(Qt::RightButton);
        EXPECT_EQ(opened, 1) << "the block menu did not open";
    }
    void Key(Qt::Key key) { QTest::keyClick(W().Con, key); }

    TScreenCell& Cell(int x, int line) { return Con().FBuffer[line].Cells[x]; }
    Buffer Snapshot() { return Buffer(Con().FBuffer, Con().FBuffer + KMaxLines + 1); }

    // Screen cell (x, y) as `look` says, from the buffer's cell there (or `cell` when given).
    ::testing::AssertionResult Shows(int x, int y, Look look, const TScreenCell* cell = nullptr) {
        const TScreenCell& c = cell ? *cell : Cell(x, y + Con().FTopLine - 1);
        const QImage& surface = Con().Surface();
        switch (look) {
        case Look::Normal:
            return CellShows(surface, x, y, c.Ch, c.Attr & 15, c.Attr >> 4);
        case Look::Highlighted:
            return CellShows(surface, x, y, c.Ch, HighlightFore(c.Attr & 15),
                             HighlightBack(c.Attr >> 4));
        case Look::BlankOnBlack:
            return CellShows(surface, x, y, ' ', 0, 0);
        }
        return ::testing::AssertionFailure();
    }
    // Every cell of the shown screen as `look` says, each showing the buffer cell `source`
    // names (its own when there is none); the first few misses are reported.
    using Source = std::function<const TScreenCell*(int, int)>;
    ::testing::AssertionResult ScreenShows(const std::function<Look(int, int)>& look,
                                           const Source& source = nullptr) {
        int misses = 0;
        ::testing::AssertionResult result = ::testing::AssertionSuccess();
        for (int y = 1; y <= Con().FDispLines; ++y)
            for (int x = 1; x <= Con().Columns(); ++x) {
                ::testing::AssertionResult one =
                    Shows(x, y, look(x, y), source ? source(x, y) : nullptr);
                if (one) continue;
                if (misses++ == 0) result = ::testing::AssertionFailure();
                if (misses <= 3) result << one.message() << "\n";
            }
        if (misses > 3) result << "and " << misses - 3 << " more cells";
        return result;
    }
    static std::function<Look(int, int)> Inside(int left, int top, int right, int bottom, Look in) {
        return [=](int x, int y) {
            return x >= left && x <= right && y >= top && y <= bottom ? in : Look::Normal;
        };
    }

    // Saves the picture as `format` (a save-list number) and returns the file's bytes.
    std::string Saved(int format) {
        const QString path = FDir.filePath("block.pic");
        W().OpenDialog.FileName = path;
        W().OpenDialog.FilterIndex = format;
        W().SaveDialog.FileName = path;
        W().SaveScreen();
        return filetest::ReadAll(path).toStdString();
    }
    static constexpr int KAscii = 12;

    std::unique_ptr<mousetest::TMouse> Mouse;

private:
    QObject FContext;
    QTemporaryDir FDir;
};

// ---------------------------------------------------------------------------------------------
// Highlight and the block edits

TEST_F(BlockTest, HighlightColoursByTheTable) {
    // Light grey on black shows as dark cyan on dark grey, white on dark blue as white on light
    // blue; a blink-bit background shows bright when drawn normally and dark when highlighted.
    const struct {
        std::uint8_t Attr;
        int NormalBack, Fore, Back;
    } cases[] = {{0x07, 0, 3, 8},  {0x1F, 1, 15, 9}, {0x40, 4, 4, 12},
                 {0x65, 6, 1, 14}, {0x9E, 9, 14, 1}, {0xF5, 15, 1, 7}};
    for (int i = 0; i < int(std::size(cases)); ++i) Cell(10 + i, 3) = {'A', cases[i].Attr, 0};
    Select(10, 3, 10 + int(std::size(cases)) - 1, 3);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_TRUE(CellShows(Con().Surface(), 10 + i, 3, 'A', cases[i].Fore, cases[i].Back))
            << "attribute " << int(cases[i].Attr);
    // A left press takes the highlight away again.
    Mouse->Press(Centre(40, 20));
    Mouse->Release(Centre(40, 20));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_TRUE(
            CellShows(Con().Surface(), 10 + i, 3, 'A', cases[i].Attr & 15, cases[i].NormalBack));
    EXPECT_EQ(HighlightFore(200), 200);
    EXPECT_EQ(HighlightBack(16), 16);
}

TEST_F(BlockTest, DragsInEveryDirectionHighlightRestoreAndEditTheSameCells) {
    const struct {
        const char* Name;
        int X1, Y1, X2, Y2;
    } drags[] = {{"down and right", 10, 5, 14, 8},
                 {"down and left", 14, 5, 10, 8},
                 {"up and right", 10, 8, 14, 5},
                 {"up and left", 14, 8, 10, 5}};
    const Buffer picture = Snapshot();
    for (const auto& d : drags) {
        SCOPED_TRACE(d.Name);
        std::memcpy(Con().FBuffer, picture.data(), sizeof(TScreenLine) * picture.size());
        Con().Redraw();
        Select(d.X1, d.Y1, d.X2, d.Y2);
        EXPECT_TRUE(ScreenShows(Inside(10, 5, 14, 8, Look::Highlighted)));
        EXPECT_EQ((std::vector{W().FSelX1, W().FSelY1, W().FSelX2, W().FSelY2}),
                  (std::vector{d.X1, d.Y1, d.X2, d.Y2}))
            << "the corners are kept as dragged";

        Choose(W().Erase1);
        for (int line = 1; line <= 25; ++line)
            for (int x = 1; x <= KMaxColumns; ++x) {
                const bool in = x >= 10 && x <= 14 && line >= 5 && line <= 8;
                TScreenCell expected = picture[std::size_t(line)].Cells[x];
                if (in) expected = {0, 7, expected.Reserved};
                ASSERT_EQ(Cell(x, line), expected) << "column " << x << ", line " << line;
            }
        EXPECT_TRUE(ScreenShows([](int, int) { return Look::Normal; }));
        EXPECT_TRUE(W().FSelected) << "the block menu opens again for the same rectangle";

        // Drawn back normally by the next left press.
        Select(d.X1, d.Y1, d.X2, d.Y2);
        Mouse->Press(Centre(60, 20));
        Mouse->Release(Centre(60, 20));
        EXPECT_TRUE(ScreenShows([](int, int) { return Look::Normal; }));
    }
}

TEST_F(BlockTest, ShrinkingADragLeavesNoHighlightOutside) {
    Mouse->Press(Centre(20, 10));
    const struct {
        int X, Y;
    } corners[] = {{30, 15}, {25, 12}, {15, 8}, {22, 11}, {20, 10}, {1, 1}, {80, 25}};
    for (const auto& c : corners) {
        SCOPED_TRACE("corner " + std::to_string(c.X) + ", " + std::to_string(c.Y));
        Mouse->Move(Centre(c.X, c.Y));
        EXPECT_TRUE(ScreenShows(Inside(std::min(20, c.X), std::min(10, c.Y), std::max(20, c.X),
                                       std::max(10, c.Y), Look::Highlighted)));
    }
    Mouse->Release(Centre(80, 25));
}

TEST_F(BlockTest, RunsOfOneAttributeHighlightAndRestoreEveryCell) {
    // Runs of one to nine cells sharing an attribute, each cell its own character: drags that
    // start and end inside runs, and across whole rows.
    for (int l = 1; l <= 25; ++l) {
        int x = 1;
        for (int run = 0; x <= KMaxColumns; ++run) {
            const int length = 1 + (run + l) % 9;
            std::uint8_t attr = std::uint8_t((run * 37 + l * 5) % 128);
            if ((attr & 15) == (attr >> 4)) attr ^= 8;
            for (int i = 0; i < length && x <= KMaxColumns; ++i, ++x)
                Cell(x, l) = {std::uint8_t('A' + (x + l) % 26), attr, 0};
        }
    }
    Con().Redraw();
    const struct {
        int X1, Y1, X2, Y2;
    } drags[] = {{3, 2, 17, 6}, {40, 9, 12, 20}, {1, 25, 80, 22}, {66, 1, 64, 24}};
    for (const auto& d : drags) {
        SCOPED_TRACE("drag from " + std::to_string(d.X1) + ", " + std::to_string(d.Y1));
        Select(d.X1, d.Y1, d.X2, d.Y2);
        EXPECT_TRUE(
            ScreenShows(Inside(std::min(d.X1, d.X2), std::min(d.Y1, d.Y2), std::max(d.X1, d.X2),
                               std::max(d.Y1, d.Y2), Look::Highlighted)));
        Mouse->Press(Centre(80, 1));
        Mouse->Release(Centre(80, 1));
        EXPECT_TRUE(ScreenShows([](int, int) { return Look::Normal; }));
    }
}

TEST_F(BlockTest, EraseLeavesEmptyCellsInLightGreyOnBlack) {
    Con().ClearScreen();
    for (int x = 1; x <= 6; ++x) Cell(x, 2) = {'x', 0x1E, 0};
    Con().FBuffer[2].Used = 1;
    Con().Redraw();
    Con().SetForeground(14);
    Con().SetBackground(4);
    Select(1, 2, 6, 2);
    Choose(W().Erase1);
    for (int x = 1; x <= 6; ++x) EXPECT_EQ(Cell(x, 2), (TScreenCell{0, 7, 0})) << x;
    EXPECT_EQ(Con().FBuffer[2].Used, 1) << "Erase leaves Used";
    EXPECT_TRUE(ScreenShows([](int, int) { return Look::Normal; }));
    EXPECT_EQ(Saved(KAscii), "") << "a line of empty cells is empty for the writers";
}

TEST_F(BlockTest, AScrolledViewEditsTheLinesItShows) {
    Geometry(100, 11, 1, 1);
    Con().Redraw();
    const Buffer before = Snapshot();
    Select(2, 3, 4, 3);
    EXPECT_TRUE(Shows(3, 3, Look::Highlighted, &before[13].Cells[3]));
    Choose(W().Erase1);
    for (int x = 2; x <= 4; ++x) EXPECT_EQ(Cell(x, 13), (TScreenCell{0, 7, 1})) << x;
    EXPECT_TRUE(SameLine(Con().FBuffer[3], before[3])) << "line 3 is not on the screen";
    EXPECT_TRUE(ScreenShows([](int, int) { return Look::Normal; }));
}

TEST_F(BlockTest, ReplacingColoursKeepsTheOtherHalfAndMarksLinesForTheBackground) {
    Con().ClearScreen();
    // Line 3 holds a word; line 4 was never used.
    for (int x = 1; x <= 4; ++x) Cell(x, 3) = {std::uint8_t("word"[x - 1]), 0x1E, 0};
    Con().FBuffer[3].Used = 1;
    Con().Redraw();
    Select(2, 3, 5, 4);

    // The current foreground over each cell's background; empty cells turn into blanks.
    Con().SetForeground(12);
    Choose(W().FillwithForeground1);
    EXPECT_EQ(Cell(2, 3), (TScreenCell{'o', 0x1C, 0}));
    EXPECT_EQ(Cell(5, 3), (TScreenCell{' ', 0x0C, 0}));
    EXPECT_EQ(Cell(2, 4), (TScreenCell{' ', 0x0C, 0}));
    EXPECT_EQ(Con().FBuffer[4].Used, 0) << "Replace Foreground leaves Used";
    EXPECT_EQ(Cell(1, 3), (TScreenCell{'w', 0x1E, 0})) << "outside the selection";

    // Background 9 sets the blink bit.
    Con().SetBackground(9);
    Choose(W().FillwithBackground1);
    EXPECT_EQ(Cell(2, 3), (TScreenCell{'o', 0x9C, 0}));
    EXPECT_EQ(Cell(5, 4), (TScreenCell{' ', 0x9C, 0}));
    EXPECT_EQ(Con().FBuffer[4].Used, 1);
    // Drawn as the console draws, which shows background 9 as 1.
    EXPECT_TRUE(CellShows(Con().Surface(), 2, 3, 'o', 12, 1));
    EXPECT_TRUE(CellShows(Con().Surface(), 5, 4, ' ', 12, 1));

    // Erase, then a background on what was the never-used line: its blanks are saved.
    Select(1, 4, 3, 4);
    Choose(W().Erase1);
    Con().SetBackground(4);
    Choose(W().FillwithBackground1);
    EXPECT_EQ(Cell(1, 4), (TScreenCell{' ', 0x47, 0}));
    EXPECT_TRUE(CellShows(Con().Surface(), 1, 4, ' ', 7, 4));
    EXPECT_EQ(Saved(KAscii), "\r\n\r\nword \r\n     \r\n");
}

TEST_F(BlockTest, TypingAfterAHighlightDrawsInTheCellsOwnColours) {
    // Background 9 keeps only 1 in TextAttr: the canvas must follow TextAttr, not the number.
    Con().SetForeground(14);
    Con().SetBackground(9);
    ASSERT_EQ(Con().TextAttr(), 0x1E);
    ASSERT_TRUE(RunLoop({
        [&] {
            Select(3, 3, 9, 6);
            EXPECT_EQ(Con().Canvas().FontColor, ConsolePalette[14]);
            EXPECT_EQ(Con().Canvas().BrushColor, ConsolePalette[1]);
            Choose(W().FillwithForeground1);
            Con().MoveCursor(20, 10);
            Keys("ab");
        },
        [&] {
            EXPECT_EQ(Cell(20, 10), (TScreenCell{'a', 0x1E, 1}));
            EXPECT_TRUE(CellShows(Con().Surface(), 20, 10, 'a', 14, 1));
            EXPECT_TRUE(CellShows(Con().Surface(), 21, 10, 'b', 14, 1));
        },
    }));
}

TEST_F(BlockTest, AOneCellSelectionIsEditedAgainAndAgainByTheSameMenu) {
    const Buffer before = Snapshot();
    // The smallest move within the pressed cell selects that one cell.
    Select(12, 4, 12, 4);
    EXPECT_TRUE(ScreenShows(Inside(12, 4, 12, 4, Look::Highlighted)));
    // Each edit leaves the selection, so the menu opened again acts on the same cell.
    const TScreenCell old = Cell(12, 4);
    Con().SetForeground(10);
    Con().SetBackground(2);
    const struct {
        QAction* TfrmDavoVavu::*Item;
        TScreenCell After;
    } edits[] = {
        {&TfrmDavoVavu::FillwithForeground1, {old.Ch, std::uint8_t((old.Attr & 0xF0) | 10), 1}},
        {&TfrmDavoVavu::FillwithBackground1, {old.Ch, 0x2A, 1}},
        {&TfrmDavoVavu::Erase1, {0, 7, 1}},
        {&TfrmDavoVavu::FillwithForeground1, {' ', 0x0A, 1}},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE((W().*e.Item)->text().toStdString());
        Choose(W().*e.Item);
        EXPECT_EQ(Cell(12, 4), e.After);
        EXPECT_TRUE(ScreenShows([](int, int) { return Look::Normal; }));
        EXPECT_EQ((std::vector{W().FSelX1, W().FSelY1, W().FSelX2, W().FSelY2}),
                  (std::vector{12, 4, 12, 4}));
    }
    for (int l = 1; l <= KMaxLines; ++l)
        for (int x = 1; x <= KMaxColumns; ++x) {
            if (l == 4 && x == 12) continue;
            ASSERT_EQ(Cell(x, l), before[std::size_t(l)].Cells[x])
                << "column " << x << ", line " << l;
        }
}

TEST_F(BlockTest, EscWithoutAFloatDrawsSelectionAndLastTargetBackFromTheBuffer) {
    const Buffer before = Snapshot();
    int beeps = 0;
    ASSERT_TRUE(RunLoop({
        [&] {
            // Before the first float the target lies off the screen: Esc draws nothing there.
            Select(5, 5, 9, 7);
            beeps = platform::BeepCount();
            Key(Qt::Key_Escape);
        },
        [&] {
            EXPECT_TRUE(ScreenShows([](int, int) { return Look::Normal; }));
            // A copy pushed on and cancelled leaves its last target; stray highlights there
            // and on a new selection go with the next Esc.
            Select(30, 10, 35, 12);
            Choose(W().Copy1);
            Key(Qt::Key_Right);
            Key(Qt::Key_Escape);
        },
        [&] {
            EXPECT_FALSE(W().FBlockMoving);
            EXPECT_TRUE(ScreenShows([](int, int) { return Look::Normal; }));
            W().HighlightRect(31, 10, 36, 12);
            Select(50, 20, 40, 15);
            Key(Qt::Key_Escape);
        },
        [&] {
            EXPECT_TRUE(ScreenShows([](int, int) { return Look::Normal; }));
            EXPECT_FALSE(W().FBlockMoving);
            EXPECT_FALSE(W().blockmovelabel->isVisibleTo(&W()));
            EXPECT_TRUE(W().PenTypes1->menuAction()->isEnabled())
                << "leaving the floating state enables all five menus, whatever the mode";
            EXPECT_EQ((std::vector{W().FSelX1, W().FSelY1, W().FSelX2, W().FSelY2}),
                      (std::vector{50, 20, 40, 15}))
                << "the corners stay as dragged";
            EXPECT_EQ((std::vector{W().FDestX1, W().FDestY1, W().FDestX2, W().FDestY2}),
                      (std::vector{31, 10, 36, 12}));
            EXPECT_EQ(platform::BeepCount(), beeps);
            for (int l = 1; l <= KMaxLines; ++l)
                ASSERT_TRUE(SameLine(Con().FBuffer[l], before[std::size_t(l)])) << l;
            // The selection is still there for the block menu.
            EXPECT_TRUE(W().FSelected);
            Choose(W().Erase1);
            EXPECT_EQ(Cell(40, 15), (TScreenCell{0, 7, 1}));
            EXPECT_EQ(Cell(50, 20), (TScreenCell{0, 7, 1}));
            EXPECT_EQ(Cell(51, 20), before[20].Cells[51]);
        },
    }));
}

// ---------------------------------------------------------------------------------------------
// The floating block

TEST_F(BlockTest, MoveOrCopyAndEnterWithoutArrowsChangeNothing) {
    const Buffer before = Snapshot();
    std::vector<Step> steps;
    for (QAction* item : {W().Move1, W().Copy1}) {
        steps.push_back([&, item] {
            SCOPED_TRACE(item->text().toStdString());
            // Dragged up and to the left: stored in order, the target equal to it.
            Select(30, 12, 21, 7);
            Choose(item);
            EXPECT_EQ((std::vector{W().FSelX1, W().FSelY1, W().FSelX2, W().FSelY2}),
                      (std::vector{21, 7, 30, 12}));
            EXPECT_EQ((std::vector{W().FDestX1, W().FDestY1, W().FDestX2, W().FDestY2}),
                      (std::vector{21, 7, 30, 12}));
            EXPECT_TRUE(W().FBlockMoving);
            EXPECT_EQ(W().FCopyBlock, item == W().Copy1);
            EXPECT_TRUE(ScreenShows(Inside(21, 7, 30, 12, Look::Highlighted)))
                << "nothing is drawn until the first step";
            Key(Qt::Key_Return);
        });
        steps.push_back([&, item] {
            SCOPED_TRACE(item->text().toStdString());
            EXPECT_FALSE(W().FBlockMoving);
            EXPECT_FALSE(W().FCopyBlock);
            for (int l = 1; l <= KMaxLines; ++l)
                ASSERT_TRUE(SameLine(Con().FBuffer[l], before[std::size_t(l)])) << l;
            EXPECT_TRUE(ScreenShows([](int, int) { return Look::Normal; }));
            EXPECT_TRUE(W().FSelected);
        });
    }
    ASSERT_TRUE(RunLoop(steps));
}

TEST_F(BlockTest, AMoveOneRightBlanksTheOldColumn) {
    const Buffer before = Snapshot();
    ASSERT_TRUE(RunLoop({
        [&] {
            Select(5, 3, 8, 6);
            Choose(W().Move1);
            Key(Qt::Key_Right);
        },
        [&] {
            // The preview: the block highlighted one column on, the source's uncovered column
            // blank on black, the buffer untouched.
            auto block = [](int x, int y) { return x >= 6 && x <= 9 && y >= 3 && y <= 6; };
            EXPECT_TRUE(ScreenShows(
                [&](int x, int y) {
                    if (block(x, y)) return Look::Highlighted;
                    return x == 5 && y >= 3 && y <= 6 ? Look::BlankOnBlack : Look::Normal;
                },
                [&](int x, int y) { return block(x, y) ? &Cell(x - 1, y) : nullptr; }));
            EXPECT_EQ(Con().CursorX(), 6);
            EXPECT_EQ(Con().CursorY(), 6);
            EXPECT_EQ(W().XYEdit->text(), "6 / 6");
            Key(Qt::Key_Return);
        },
        [&] {
            for (int line = 1; line <= 25; ++line)
                for (int x = 1; x <= KMaxColumns; ++x) {
                    TScreenCell expected = before[std::size_t(line)].Cells[x];
                    if (line >= 3 && line <= 6) {
                        if (x == 5) expected = {' ', 7, expected.Reserved};
                        if (x >= 6 && x <= 9) {
                            expected.Ch = before[std::size_t(line)].Cells[x - 1].Ch;
                            expected.Attr = before[std::size_t(line)].Cells[x - 1].Attr;
                        }
                    }
                    ASSERT_EQ(Cell(x, line), expected) << "column " << x << ", line " << line;
                }
            EXPECT_TRUE(ScreenShows([](int, int) { return Look::Normal; }));
        },
    }));
}

TEST_F(BlockTest, ABlockMovedDownOverItsSourcePlacesAnExactCopy) {
    // With the view scrolled: screen rows show lines 41 on.
    Geometry(100, 41, 1, 1);
    Con().Redraw();
    const Buffer before = Snapshot();
    ASSERT_TRUE(RunLoop({
        [&] {
            Select(10, 4, 19, 9);
            Choose(W().Move1);
            Key(Qt::Key_Down);
        },
        [&] {
            // The preview reads the lines on the screen: row 5 (line 45) shows the block's first
            // row, line 44; row 4 is the source's uncovered row.
            auto block = [](int x, int y) { return x >= 10 && x <= 19 && y >= 5 && y <= 10; };
            EXPECT_TRUE(ScreenShows(
                [&](int x, int y) {
                    if (block(x, y)) return Look::Highlighted;
                    return x >= 10 && x <= 19 && y == 4 ? Look::BlankOnBlack : Look::Normal;
                },
                [&](int x, int y) { return block(x, y) ? &Cell(x, y - 1 + 40) : nullptr; }));
            Key(Qt::Key_Return);
        },
        [&] {
            EXPECT_EQ(Con().FTopLine, 41);
            for (int row = 1; row <= 25; ++row)
                for (int x = 1; x <= 80; ++x) {
                    const int line = row + 40;
                    TScreenCell expected = before[std::size_t(line)].Cells[x];
                    if (x >= 10 && x <= 19 && row >= 5 && row <= 10) {
                        expected.Ch = before[std::size_t(line - 1)].Cells[x].Ch;
                        expected.Attr = before[std::size_t(line - 1)].Cells[x].Attr;
                    } else if (x >= 10 && x <= 19 && row == 4) {
                        expected = {' ', 7, expected.Reserved};
                    }
                    ASSERT_EQ(Cell(x, line), expected) << "column " << x << ", row " << row;
                }
        },
    }));
}

TEST_F(BlockTest, ArrowsAtTheEdgesDoNothingAndMakeNoSound) {
    // A 50-line document: the view must not scroll either.
    Geometry(50, 1, 1, 1);
    struct Case {
        int X1, Y1, X2, Y2;
        Qt::Key Key;
    };
    static const Case cases[] = {{1, 5, 4, 7, Qt::Key_Left},
                                 {10, 1, 14, 3, Qt::Key_Up},
                                 {77, 5, 80, 7, Qt::Key_Right},
                                 {10, 23, 14, 25, Qt::Key_Down}};
    int beeps = 0;
    QImage shown;
    std::vector<Step> steps;
    for (const Case& c : cases) {
        steps.push_back([&] {
            Select(c.X1, c.Y1, c.X2, c.Y2);
            Choose(W().Copy1);
            beeps = platform::BeepCount();
            shown = Con().Surface().copy();
            Key(c.Key);
        });
        steps.push_back([&] {
            SCOPED_TRACE("block at " + std::to_string(c.X1) + ", " + std::to_string(c.Y1));
            EXPECT_EQ(platform::BeepCount(), beeps);
            EXPECT_TRUE(consoletest::SameImage(Con().Surface(), shown)) << "nothing drawn";
            EXPECT_EQ((std::vector{W().FDestX1, W().FDestY1, W().FDestX2, W().FDestY2}),
                      (std::vector{c.X1, c.Y1, c.X2, c.Y2}));
            EXPECT_EQ(Con().FTopLine, 1);
            EXPECT_TRUE(W().FBlockMoving);
            Key(Qt::Key_Escape);
        });
    }
    ASSERT_TRUE(RunLoop(steps));
}

TEST_F(BlockTest, AFloatDisablesTheFiveMenusAndFiltersTheKeys) {
    const Buffer before = Snapshot();
    QString position;
    auto menus = [&] {
        std::vector<bool> enabled;
        for (QMenu* m : {W().mnuFile, W().Image1, W().Modes1, W().PenTypes1, W().About1})
            enabled.push_back(m->menuAction()->isEnabled());
        return enabled;
    };
    ASSERT_TRUE(RunLoop({
        [&] {
            EXPECT_FALSE(W().PenTypes1->menuAction()->isEnabled()) << "block mode";
            Select(5, 5, 9, 7);
            Choose(W().Move1);
            EXPECT_EQ(menus(), std::vector<bool>(5, false));
            EXPECT_TRUE(W().blockmovelabel->isVisibleTo(&W()));
            EXPECT_EQ(W().blockmovelabel->text(),
                      "Block Movement: Arrows to move, Enter to set ESC to cancel");
            position = W().XYEdit->text();
            // Letters, Backspace, F1, Home, End, PgUp, PgDn, Alt+U: all dropped.
            Key(Qt::Key_A);
            Key(Qt::Key_Backspace);
            Key(Qt::Key_F1);
            Key(Qt::Key_Home);
            Key(Qt::Key_End);
            Key(Qt::Key_PageUp);
            Key(Qt::Key_PageDown);
            QTest::keyClick(W().Con, Qt::Key_U, Qt::AltModifier);
            // Neither the access letter nor a click on a title opens a menu, so line counts,
            // modes, transforms and the Info windows cannot be reached; no item has a key of
            // its own either.
            QTest::keyClick(W().Con, Qt::Key_F, Qt::AltModifier);
            QMenuBar* bar = W().menuBar();
            for (QMenu* m : {W().mnuFile, W().Image1, W().Modes1, W().PenTypes1, W().About1}) {
                QTest::mouseClick(bar, Qt::LeftButton, {},
                                  bar->actionGeometry(m->menuAction()).center());
                EXPECT_FALSE(m->isVisible()) << m->title().toStdString();
                for (QAction* item : m->actions())
                    EXPECT_TRUE(item->shortcut().isEmpty()) << item->text().toStdString();
            }
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        },
        [&] {
            for (int l = 1; l <= KMaxLines; ++l)
                ASSERT_TRUE(SameLine(Con().FBuffer[l], before[std::size_t(l)])) << l;
            EXPECT_EQ(W().XYEdit->text(), position);
            EXPECT_TRUE(W().FBlockMoving);
            EXPECT_FALSE(W().mnuFile->isVisible());
            Key(Qt::Key_Escape);
        },
        [&] {
            EXPECT_FALSE(W().FBlockMoving);
            EXPECT_FALSE(W().blockmovelabel->isVisibleTo(&W()));
            EXPECT_EQ(menus(), std::vector<bool>(5, true)) << "Pen Types too, in block mode";
            // The same letter opens the File menu again once the float has ended.
            QTest::keyClick(W().Con, Qt::Key_F, Qt::AltModifier);
            EXPECT_TRUE(W().mnuFile->isVisible());
            W().mnuFile->close();
        },
    }));
}

TEST_F(BlockTest, EscRestoresSourceAndTarget) {
    const Buffer before = Snapshot();
    std::vector<Step> steps;
    // A copy and a move look alike until Enter; Esc takes either back.
    for (QAction* TfrmDavoVavu::*item : {&TfrmDavoVavu::Move1, &TfrmDavoVavu::Copy1}) {
        steps.push_back([&, item] {
            Select(20, 5, 29, 9);
            Choose(W().*item);
            for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}) Key(k);
        });
        steps.push_back([&, item] {
            SCOPED_TRACE((W().*item)->text().toStdString());
            // During the float the source shows blanks on black even for a copy.
            auto block = [](int x, int y) { return x >= 23 && x <= 32 && y >= 6 && y <= 10; };
            EXPECT_TRUE(ScreenShows(
                [&](int x, int y) {
                    if (block(x, y)) return Look::Highlighted;
                    if (x >= 20 && x <= 29 && y >= 5 && y <= 9) return Look::BlankOnBlack;
                    return Look::Normal;
                },
                [&](int x, int y) { return block(x, y) ? &Cell(x - 3, y - 1) : nullptr; }));
            Key(Qt::Key_Escape);
        });
        steps.push_back([&, item] {
            SCOPED_TRACE((W().*item)->text().toStdString());
            EXPECT_TRUE(ScreenShows([](int, int) { return Look::Normal; }));
            for (int l = 1; l <= KMaxLines; ++l)
                ASSERT_TRUE(SameLine(Con().FBuffer[l], before[std::size_t(l)])) << l;
            EXPECT_EQ(W().FCopyBlock, item == &TfrmDavoVavu::Copy1)
                << "kept until the next Move or Copy";
            EXPECT_EQ((std::vector{W().FDestX1, W().FDestY1, W().FDestX2, W().FDestY2}),
                      (std::vector{23, 6, 32, 10}));
            EXPECT_TRUE(W().FSelected);
        });
    }
    steps.push_back([&] {
        // After the cancelled copy, a Move of another selection: that block moves.
        Select(50, 15, 52, 16);
        Choose(W().Move1);
        Key(Qt::Key_Left);
        Key(Qt::Key_Return);
    });
    steps.push_back([&] {
        EXPECT_EQ(Cell(52, 15), (TScreenCell{' ', 7, 1}));
        EXPECT_EQ(Cell(49, 16).Ch, before[16].Cells[50].Ch);
    });
    ASSERT_TRUE(RunLoop(steps));
}

TEST_F(BlockTest, ABlockPlacedOnLinesNeverUsedIsSaved) {
    Con().ClearScreen();
    for (int x = 1; x <= 3; ++x) Cell(x, 1) = {std::uint8_t('a' + x - 1), 7, 0};
    Con().FBuffer[1].Used = 1;
    Con().Redraw();
    ASSERT_TRUE(RunLoop({
        [&] {
            Select(1, 1, 3, 1);
            Choose(W().Copy1);
            for (int i = 0; i < 4; ++i) Key(Qt::Key_Down);
            Key(Qt::Key_Right);
            Key(Qt::Key_Return);
        },
        [&] {
            EXPECT_EQ(Con().FBuffer[5].Used, 1);
            EXPECT_EQ(Saved(KAscii), "abc\r\n\r\n\r\n\r\n abc\r\n");
        },
    }));
}

TEST_F(BlockTest, AMovesVacatedCellsAreBlanksThatTheWritersSave) {
    // "abc" in columns 3..5 of line 1, moved two columns left: columns 4 and 5 now hold
    // blanks (32) that count, where a copy leaves its source as it was.
    struct Case {
        QAction* TfrmDavoVavu::*Item;
        const char* Saved;
    };
    static const Case cases[] = {{&TfrmDavoVavu::Move1, "abc  \r\n"},
                                 {&TfrmDavoVavu::Copy1, "abcbc\r\n"}};
    std::vector<Step> steps;
    for (const Case& c : cases) {
        steps.push_back([&] {
            Con().ClearScreen();
            for (int x = 3; x <= 5; ++x) Cell(x, 1) = {std::uint8_t('a' + x - 3), 7, 0};
            Con().FBuffer[1].Used = 1;
            Con().Redraw();
            Select(5, 1, 3, 1);
            Choose(W().*c.Item);
            Key(Qt::Key_Left);
            Key(Qt::Key_Left);
        });
        steps.push_back([&] {
            SCOPED_TRACE((W().*c.Item)->text().toStdString());
            // The preview: the block highlighted at 1..3, the source's uncovered cells blank
            // on black, even for a copy.
            const TScreenCell a{'a', 7, 0}, b{'b', 7, 0}, cc{'c', 7, 0};
            EXPECT_TRUE(Shows(1, 1, Look::Highlighted, &a));
            EXPECT_TRUE(Shows(2, 1, Look::Highlighted, &b));
            EXPECT_TRUE(Shows(3, 1, Look::Highlighted, &cc));
            EXPECT_TRUE(Shows(4, 1, Look::BlankOnBlack));
            EXPECT_TRUE(Shows(5, 1, Look::BlankOnBlack));
            Key(Qt::Key_Return);
        });
        steps.push_back([&] {
            SCOPED_TRACE((W().*c.Item)->text().toStdString());
            if (c.Item == &TfrmDavoVavu::Move1) {
                EXPECT_EQ(Cell(4, 1), (TScreenCell{' ', 7, 0}));
                EXPECT_EQ(Cell(5, 1), (TScreenCell{' ', 7, 0}));
            }
            EXPECT_EQ(Saved(KAscii), c.Saved);
            EXPECT_TRUE(ScreenShows([](int, int) { return Look::Normal; }));
        });
    }
    ASSERT_TRUE(RunLoop(steps));
}

// ---------------------------------------------------------------------------------------------
// The bounds

TEST_F(BlockTest, NoRectangleReachesBeyondTheScreenOrTheLinesInUse) {
    // A 23-line document (menu mode) shown from line 1 with 25 rows would show lines past its
    // end; corners far off every edge.
    Con().SetScreenSize(79, 25);
    W().FMaxLines = 23;
    Con().Rows = 23;
    Con().FDispLines = 25;
    consoletest::FillPicture(Con());
    const Buffer before = Snapshot();
    W().FSelX1 = -40;
    W().FSelY1 = -7;
    W().FSelX2 = 400;
    W().FSelY2 = 3000;
    W().HighlightRect(W().FSelX1, W().FSelY1, W().FSelX2, W().FSelY2);
    W().DrawSelectionNormal();
    W().BlockErase();
    W().FillwithForeground1Click();
    W().FillwithBackground1Click();
    W().FDestX1 = -3;
    W().FDestY1 = -3;
    W().FDestX2 = 500;
    W().FDestY2 = 2000;
    W().DrawTargetNormal();
    W().BlankSource();
    W().DrawFloatingBlock();
    W().FCopyBlock = false;
    W().SetBlockMoving(true);
    W().PlaceBlock();
    for (int l = 1; l <= KMaxLines; ++l)
        for (int x = 1; x <= KMaxColumns; ++x) {
            if (l <= 23 && x <= 79) continue;
            ASSERT_EQ(Cell(x, l), before[std::size_t(l)].Cells[x])
                << "column " << x << ", line " << l;
        }
    for (int l = 24; l <= KMaxLines; ++l)
        ASSERT_EQ(Con().FBuffer[l].Used, before[std::size_t(l)].Used) << l;
    EXPECT_FALSE(W().FBlockMoving);
}

TEST_F(BlockTest, ANewSelectionDuringAFloatReadsOnlyTheScreen) {
    // A 10 by 5 block, then a new two-cell source anchored near the bottom right corner: the
    // target reaches source cells beyond the screen, which are left as the buffer holds them.
    Geometry(1000, 976, 1, 1);
    Con().Redraw();
    const Buffer before = Snapshot();
    ASSERT_TRUE(RunLoop({
        [&] {
            Select(2, 2, 11, 6);
            Choose(W().Move1);
            Select(79, 24, 80, 24);
            EXPECT_TRUE(W().FBlockMoving);
            Key(Qt::Key_Right);
        },
        [&] {
            EXPECT_TRUE(Shows(3, 2, Look::Highlighted, &before[999].Cells[79]));
            EXPECT_TRUE(Shows(4, 3, Look::Highlighted, &before[1000].Cells[80]));
            EXPECT_TRUE(Shows(5, 2, Look::Normal)) << "its source lies beyond the screen";
            EXPECT_TRUE(Shows(3, 4, Look::Normal)) << "its source lies beyond line 1000";
            Key(Qt::Key_Return);
        },
        [&] {
            EXPECT_EQ(Cell(79, 999), (TScreenCell{' ', 7, 1}));
            EXPECT_EQ(Cell(80, 999), (TScreenCell{' ', 7, 1}));
            for (int l = 1; l <= KMaxLines; ++l)
                for (int x = 1; x <= KMaxColumns; ++x) {
                    if ((l == 977 || l == 978) && (x == 3 || x == 4)) continue;
                    if (l == 999 && (x == 79 || x == 80)) continue;
                    ASSERT_EQ(Cell(x, l), before[std::size_t(l)].Cells[x])
                        << "column " << x << ", line " << l;
                }
            EXPECT_EQ(Cell(3, 977).Ch, before[999].Cells[79].Ch);
            EXPECT_EQ(Cell(4, 978).Ch, before[1000].Cells[80].Ch);
        },
    }));
}

} // namespace
