// Painting, erasing and selecting with real mouse events on the console, the Pen Types and
// Modes menus with their check marks, and the colour grab.

#include "support/ConsoleTestUtil.h"
#include "support/EditorFixture.h"
#include "support/MouseTestUtil.h"

#include "tools/Blocks.h"
#include "tools/Unit2.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using consoletest::CellShows;

using mousetest::Centre;

class Mouse : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        FMouse = std::make_unique<mousetest::TMouse>(Con());
        FSavedPenChar = PenChar;
        FSavedPenChar2 = PenChar2;
    }
    void TearDown() override {
        PenChar = FSavedPenChar;
        PenChar2 = FSavedPenChar2;
        EditorFixture::TearDown();
    }

    // Mouse events as the window system delivers them to the console.
    void Press(QPoint p, Qt::MouseButton button = Qt::LeftButton) { FMouse->Press(p, button); }
    void Move(QPoint p) { FMouse->Move(p); }
    void Release(QPoint p, Qt::MouseButton button = Qt::LeftButton) { FMouse->Release(p, button); }
    // The second press of a double click, which the window system reports as its own event.
    void DoublePress(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        FMouse->Send(QEvent::MouseButtonDblClick, p, button);
    }
    void ReleasedElsewhere(Qt::MouseButton button) { FMouse->ReleasedElsewhere(button); }
    // A press on the first cell, a move over every cell in turn and the release on the last.
    void Drag(const std::vector<QPoint>& cells, Qt::MouseButton button = Qt::LeftButton) {
        Press(cells.front(), button);
        for (const QPoint& p : cells) Move(p);
        Release(cells.back(), button);
    }
    std::vector<QPoint> Row(int row, int from, int to) {
        std::vector<QPoint> cells;
        for (int x = from; x <= to; ++x) cells.push_back(Centre(x, row));
        return cells;
    }

    TScreenCell& Cell(int column, int line) { return Con().FBuffer[line].Cells[column]; }
    // The position box as it stands right after the last event.
    std::string Position() { return W().XYEdit->text().toStdString(); }

    std::vector<QAction*> PenItems() {
        TfrmDavoVavu& w = W();
        return {w.Pen11, w.Pen21, w.Pen31, w.Pen41, w.Pen51, w.Pen61, w.Pen12, w.Pen22, w.Other1};
    }
    // The pen items that carry the check mark.
    std::vector<QString> CheckedPens() {
        std::vector<QString> checked;
        for (QAction* item : PenItems())
            if (item->isChecked()) checked.push_back(item->text());
        return checked;
    }

private:
    std::unique_ptr<mousetest::TMouse> FMouse;
    std::uint8_t FSavedPenChar = 0;
    std::uint8_t FSavedPenChar2 = 0;
};

TEST_F(Mouse, APressPaintsNothingTheFirstMovePaintsAndOnlyMovesMarkTheScreenInUse) {
    Press(Centre(5, 3));
    EXPECT_EQ(Cell(5, 3).Ch, 0);
    EXPECT_EQ(Con().FBuffer[3].Used, 0);
    EXPECT_EQ(Position(), "5 / 3");
    EXPECT_FALSE(ScreenInUse);
    Release(Centre(5, 3));
    EXPECT_EQ(Cell(5, 3).Ch, 0);
    EXPECT_FALSE(ScreenInUse);
    EXPECT_EQ(W().windowTitle(), "Korvane Win32 ver 1.3");

    // A right click erases its cell, still without marking the screen in use.
    Cell(9, 4) = {'x', 30, 0};
    Press(Centre(9, 4), Qt::RightButton);
    Release(Centre(9, 4), Qt::RightButton);
    EXPECT_EQ(Cell(9, 4), (TScreenCell{' ', 0, 0}));
    EXPECT_EQ(Con().FBuffer[4].Used, 1);
    EXPECT_EQ(Position(), "9 / 4");
    EXPECT_FALSE(ScreenInUse);

    // A move within the pressed cell paints it, and the picture is now in use.
    Press(Centre(5, 3) - QPoint(3, 5));
    Move(Centre(5, 3) + QPoint(3, 5));
    EXPECT_EQ(Cell(5, 3), (TScreenCell{219, 7, 0}));
    EXPECT_EQ(Con().FBuffer[3].Used, 1);
    EXPECT_TRUE(CellShows(Con().Surface(), 5, 3, 219, 7, 0));
    EXPECT_TRUE(ScreenInUse);
    EXPECT_EQ(W().windowTitle(), "Korvane - New Screen");
    EXPECT_TRUE(W().mnuFileSave->isEnabled());
    Release(Centre(5, 3));

    // After the release moves do nothing at all.
    Move(Centre(6, 3));
    EXPECT_EQ(Cell(6, 3).Ch, 0);
    EXPECT_EQ(Position(), "5 / 3");
}

// On a scaled screen the window system reports fractional positions; the console cuts them
// toward zero like the cell arithmetic, so a press 7.6 pixels left of the console is still in
// column 1 and one 8.2 pixels left of it is outside.
TEST_F(Mouse, FractionalPositionsAreCutTowardZero) {
    auto press = [&](QPointF p) {
        QMouseEvent down(QEvent::MouseButtonPress, p, Con().mapToGlobal(p), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Con(), &down);
        QMouseEvent move(QEvent::MouseMove, p, Con().mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&Con(), &move);
        QMouseEvent up(QEvent::MouseButtonRelease, p, Con().mapToGlobal(p), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&Con(), &up);
    };
    press({-8.2, 30.0});
    EXPECT_EQ(Cell(1, 3).Ch, 0);
    press({-7.6, 30.0});
    EXPECT_EQ(Cell(1, 3).Ch, 219);
    press({12.0, -11.7});
    EXPECT_EQ(Cell(2, 1).Ch, 219);
}

TEST_F(Mouse, EveryMoveShowsThePositionAtOnce) {
    Press(Centre(3, 3));
    EXPECT_EQ(Position(), "3 / 3");
    for (int x = 4; x <= 9; ++x) {
        Move(Centre(x, 3 + x % 2));
        EXPECT_EQ(Position(), std::to_string(x) + " / " + std::to_string(3 + x % 2));
    }
    Move({-50, 40}); // beyond the edge: acts on the cursor's cell again
    EXPECT_EQ(Position(), "9 / 4");
    for (int x = 4; x <= 9; ++x) EXPECT_EQ(Cell(x, 3 + x % 2).Ch, 219) << x;
    Release(Centre(9, 4));
}

TEST_F(Mouse, EachPenPaintsItsCharactersByScreenColumn) {
    const struct {
        QAction* TfrmDavoVavu::*Item;
        std::uint8_t Odd, Even;
    } cases[] = {
        {&TfrmDavoVavu::Pen11, 219, 219}, {&TfrmDavoVavu::Pen21, 178, 178},
        {&TfrmDavoVavu::Pen31, 177, 177}, {&TfrmDavoVavu::Pen41, 176, 176},
        {&TfrmDavoVavu::Pen51, 220, 220}, {&TfrmDavoVavu::Pen61, 223, 223},
        {&TfrmDavoVavu::Pen12, 220, 223}, {&TfrmDavoVavu::Pen22, 222, 221},
    };
    Con().SetForeground(14);
    Con().SetBackground(1);
    int row = 1;
    for (const auto& pen : cases) {
        QAction* item = W().*pen.Item;
        SCOPED_TRACE(item->text().toStdString());
        item->trigger();
        Drag(Row(row, 1, 6));
        for (int x = 1; x <= 6; ++x) {
            const std::uint8_t ch = x % 2 == 1 ? pen.Odd : pen.Even;
            EXPECT_EQ(Cell(x, row), (TScreenCell{ch, 30, 0})) << "column " << x;
            EXPECT_TRUE(CellShows(Con().Surface(), x, row, ch, 14, 1)) << "column " << x;
        }
        EXPECT_EQ(Cell(7, row).Ch, 0);
        EXPECT_EQ(Con().FBuffer[row].Used, 1);
        EXPECT_EQ(Position(), "6 / " + std::to_string(row));
        ++row;
    }

    // The parity is the screen column's, wherever the stroke starts.
    W().Pen12->trigger();
    Drag(Row(row, 4, 7));
    EXPECT_EQ(Cell(4, row).Ch, 223);
    EXPECT_EQ(Cell(5, row).Ch, 220);
    EXPECT_EQ(Cell(6, row).Ch, 223);
    EXPECT_EQ(Cell(7, row).Ch, 220);
}

TEST_F(Mouse, AntiAliasingFlipsTheForegroundsBrightBit) {
    W().Antialiased1->trigger();
    EXPECT_TRUE(W().Antialiased1->isChecked());
    EXPECT_FALSE(W().antialiaslabel->isHidden());
    EXPECT_EQ(W().antialiaslabel->text(), "Anti-Alias is on");

    const struct {
        int Fore, Back, Painted;
    } cases[] = {{7, 0, 15}, {14, 1, 22}, {15, 0, 7}, {0, 7, 8 + 7 * 16}};
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fore + c.Back * 16);
        Con().SetForeground(std::uint8_t(c.Fore));
        Con().SetBackground(std::uint8_t(c.Back));
        Drag({Centre(2, row)});
        EXPECT_EQ(Cell(2, row).Attr, c.Painted);
        EXPECT_TRUE(CellShows(Con().Surface(), 2, row, 219, c.Painted & 15, c.Painted >> 4));
        // The current colours stay as they were.
        EXPECT_EQ(Con().TextAttr(), c.Fore + c.Back * 16);
        ++row;
    }

    W().Antialiased1->trigger();
    EXPECT_FALSE(W().Antialiased1->isChecked());
    EXPECT_TRUE(W().antialiaslabel->isHidden());
    Con().SetForeground(7);
    Con().SetBackground(0);
    Drag({Centre(2, row)});
    EXPECT_EQ(Cell(2, row).Attr, 7);
}

TEST_F(Mouse, RightDragsEraseToBlackAndMarkEveryLineTouched) {
    for (int line = 1; line <= 6; ++line)
        for (int x = 1; x <= 10; ++x) Cell(x, line) = {'#', 0x4e, 0};
    Con().SetForeground(14);
    Con().SetBackground(4);
    Drag({Centre(3, 2), Centre(4, 2), Centre(4, 3), Centre(5, 5)}, Qt::RightButton);
    for (auto [x, line] : std::vector<std::pair<int, int>>{{3, 2}, {4, 2}, {4, 3}, {5, 5}}) {
        EXPECT_EQ(Cell(x, line), (TScreenCell{' ', 0, 0})) << x << ", " << line;
        EXPECT_TRUE(CellShows(Con().Surface(), x, line, ' ', 0, 0)) << x << ", " << line;
    }
    EXPECT_EQ(Cell(5, 2).Ch, '#');
    EXPECT_EQ(Cell(4, 4).Ch, '#');
    for (int line : {2, 3, 5}) EXPECT_EQ(Con().FBuffer[line].Used, 1) << line;
    for (int line : {1, 4, 6}) EXPECT_EQ(Con().FBuffer[line].Used, 0) << line;
    EXPECT_EQ(Position(), "5 / 5");
    EXPECT_TRUE(ScreenInUse);
}

TEST_F(Mouse, AScrolledViewPaintsTheBufferLineItShows) {
    Geometry(50, 11, 1, 1);
    Drag({Centre(7, 3)});
    EXPECT_EQ(Cell(7, 13), (TScreenCell{219, 7, 0}));
    EXPECT_EQ(Con().FBuffer[13].Used, 1);
    EXPECT_EQ(Cell(7, 3).Ch, 0);
    EXPECT_EQ(Con().FBuffer[3].Used, 0);
    EXPECT_EQ(Position(), "7 / 13");
    EXPECT_TRUE(CellShows(Con().Surface(), 7, 3, 219, 7, 0));

    Drag({Centre(8, 4)}, Qt::RightButton);
    EXPECT_EQ(Cell(8, 14), (TScreenCell{' ', 0, 0}));
    EXPECT_EQ(Con().FBuffer[14].Used, 1);
    EXPECT_EQ(Position(), "8 / 14");
}

TEST_F(Mouse, ColourGrabTakesThePressedCellsColoursAndReturnsTheCursor) {
    Geometry(50, 11, 2, 7);
    Cell(5, 13).Attr = 30;
    Cell(5, 3).Attr = 0x47; // what the screen row would show unscrolled
    Cell(4, 13).Attr = 0x52;

    W().ColorGrab1->trigger();
    EXPECT_TRUE(W().FColorGrab);
    EXPECT_TRUE(W().ColorGrab1->isChecked());
    EXPECT_FALSE(W().CGLabel->isHidden());
    EXPECT_EQ(W().CGLabel->text(), "Color Grab Mode");
    EXPECT_EQ(Con().cursor().shape(), Qt::PointingHandCursor);

    Press(Centre(5, 3));
    EXPECT_EQ(Con().TextAttr(), 30);
    EXPECT_EQ(W().ComboBoxEx1->currentIndex(), 14);
    EXPECT_EQ(W().ComboBoxEx2->currentIndex(), 1);
    EXPECT_EQ(Con().CursorX(), 2);
    EXPECT_EQ(Con().CursorY(), 7);
    EXPECT_EQ(Position(), "2 / 17");
    EXPECT_FALSE(W().FColorGrab);
    EXPECT_FALSE(W().ColorGrab1->isChecked());
    EXPECT_TRUE(W().CGLabel->isHidden());
    EXPECT_EQ(Con().cursor().shape(), Qt::ArrowCursor);

    // The drag that follows the grab click changes nothing.
    Move(Centre(4, 3));
    Release(Centre(4, 3));
    EXPECT_EQ(Cell(4, 13), (TScreenCell{0, 0x52, 0}));
    EXPECT_EQ(Cell(5, 13), (TScreenCell{0, 30, 0}));
    EXPECT_EQ(Position(), "2 / 17");
    EXPECT_FALSE(ScreenInUse);

    // A blink bit: the console uses the background modulo 8, and the box shows that colour.
    Cell(6, 14).Attr = 0x9e;
    W().ColorGrab1->trigger();
    Press(Centre(6, 4));
    Release(Centre(6, 4));
    EXPECT_EQ(Con().TextAttr(), 0x1e);
    EXPECT_EQ(W().ComboBoxEx2->currentIndex(), 1);

    // Choosing the item twice disarms the grab again.
    W().ColorGrab1->trigger();
    W().ColorGrab1->trigger();
    EXPECT_FALSE(W().ColorGrab1->isChecked());
    EXPECT_TRUE(W().CGLabel->isHidden());
    EXPECT_EQ(Con().cursor().shape(), Qt::ArrowCursor);
    Press(Centre(9, 2));
    Move(Centre(9, 2));
    Release(Centre(9, 2));
    EXPECT_EQ(Cell(9, 12).Ch, 219);
}

// The cells (column, line) of the buffer that differ from the snapshot.
std::set<std::pair<int, int>> Changed(const TMConsole& con,
                                      const std::vector<TScreenLine>& before) {
    std::set<std::pair<int, int>> changed;
    for (int line = 1; line <= KMaxLines; ++line)
        for (int x = 1; x <= KMaxColumns; ++x)
            if (!(before[std::size_t(line)].Cells[x] == con.FBuffer[line].Cells[x]))
                changed.insert({x, line});
    return changed;
}
using Cells = std::set<std::pair<int, int>>;

std::vector<TScreenLine> Snapshot(const TMConsole& con) {
    return std::vector<TScreenLine>(std::begin(con.FBuffer), std::end(con.FBuffer));
}

TEST_F(Mouse, DragsOffEveryEdgeWriteNothingBeyondTheShownScreen) {
    const struct {
        const char* Edge;
        QPoint Start;
        std::vector<QPoint> Beyond;
        std::pair<int, int> Last; // the edge cell, painted again by every move beyond
    } cases[] = {
        {"left", Centre(2, 10), {Centre(1, 10), {-8, 120}, {-400, 126}, {-5000, 200}}, {1, 10}},
        {"right", Centre(79, 10), {Centre(80, 10), {640, 120}, {900, 40}, {5000, 5000}}, {80, 10}},
        {"top", Centre(30, 2), {Centre(30, 1), {240, -12}, {300, -300}, {-50, -50}}, {30, 1}},
        {"bottom", Centre(30, 24), {Centre(30, 25), {240, 300}, {10, 700}, {700, 700}}, {30, 25}},
    };
    consoletest::FillPicture(Con());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Edge);
        const std::vector<TScreenLine> before = Snapshot(Con());
        Press(c.Start);
        for (const QPoint& p : c.Beyond) Move(p);
        Release(c.Beyond.back());
        EXPECT_EQ(Changed(Con(), before), Cells{c.Last});
        EXPECT_EQ(Position(), std::to_string(c.Last.first) + " / " + std::to_string(c.Last.second));
    }

    // A press outside the shown screen is ignored; the 7 pixels left of the console still
    // count as column 1 and the 11 above it as row 1.
    Press(Centre(5, 5));
    Release(Centre(5, 5));
    for (QPoint outside : {QPoint(-8, 20), QPoint(20, -12), QPoint(640, 20), QPoint(20, 300)}) {
        Press(outside);
        EXPECT_EQ(Position(), "5 / 5") << outside.x() << ", " << outside.y();
        Release(outside);
    }
    Press({-7, -11});
    EXPECT_EQ(Position(), "1 / 1");
    Release({-7, -11});
    Press({639, 299});
    EXPECT_EQ(Position(), "80 / 25");
    Release({639, 299});
}

TEST_F(Mouse, NothingIsWrittenBelowTheShownRowsOrPastTheLastLine) {
    // Fewer rows shown than the console is high: rows 24 and 25 are off the shown screen.
    consoletest::FillPicture(Con());
    Geometry(1000, 978, 1, 1);
    Con().FDispLines = 23;
    W().ShowPosition();
    std::vector<TScreenLine> before = Snapshot(Con());
    Press(Centre(10, 24), Qt::RightButton);
    EXPECT_EQ(Position(), "1 / 978") << "a press below the shown rows is ignored";
    Release(Centre(10, 24), Qt::RightButton);
    EXPECT_EQ(Changed(Con(), before), Cells{});

    Press(Centre(10, 22), Qt::RightButton);
    for (const QPoint& p : {Centre(10, 23), Centre(11, 24), Centre(12, 25), QPoint(88, 5000)})
        Move(p);
    Release(Centre(12, 25), Qt::RightButton);
    EXPECT_EQ(Changed(Con(), before), (Cells{{10, 999}, {10, 1000}}));
    EXPECT_EQ(Position(), "10 / 1000");

    // A 1000-line document scrolled to its end, with every row shown.
    Geometry(1000, 976, 1, 1);
    before = Snapshot(Con());
    Press(Centre(40, 24));
    for (const QPoint& p : {Centre(40, 25), QPoint(316, 310), QPoint(316, 3000)}) Move(p);
    Release({316, 3000});
    EXPECT_EQ(Changed(Con(), before), (Cells{{40, 1000}}));
    EXPECT_EQ(Position(), "40 / 1000");

    // A view scrolled further than the document: the rows past line 1000 take nothing.
    Con().FTopLine = 990;
    before = Snapshot(Con());
    Drag({Centre(5, 10), Centre(5, 11), Centre(5, 12), Centre(6, 20)});
    Drag({Centre(7, 15), Centre(8, 15)}, Qt::RightButton);
    EXPECT_EQ(Changed(Con(), before), (Cells{{5, 999}, {5, 1000}}));
}

TEST_F(Mouse, PenItemsMoveTheOneCheckMarkAndSetThePen) {
    TForm2 chooser;
    Form2 = &chooser;
    using V = std::vector<QString>;
    EXPECT_EQ(CheckedPens(), V{"Pen 1"});
    EXPECT_TRUE(W().FSolidPen);

    const struct {
        QAction* TfrmDavoVavu::*Item;
        bool Solid;
        int Char, Char2;
    } steps[] = {
        {&TfrmDavoVavu::Pen31, true, 177, 32},   {&TfrmDavoVavu::Pen12, false, 220, 223},
        {&TfrmDavoVavu::Pen12, false, 220, 223}, {&TfrmDavoVavu::Pen61, true, 223, 223},
        {&TfrmDavoVavu::Pen22, false, 222, 221}, {&TfrmDavoVavu::Other1, true, 222, 221},
        {&TfrmDavoVavu::Other1, true, 222, 221}, {&TfrmDavoVavu::Pen21, true, 178, 221},
        {&TfrmDavoVavu::Pen41, true, 176, 221},  {&TfrmDavoVavu::Pen51, true, 220, 221},
        {&TfrmDavoVavu::Pen11, true, 219, 221},
    };
    for (const auto& step : steps) {
        QAction* item = W().*step.Item;
        SCOPED_TRACE(item->text().toStdString());
        item->trigger();
        EXPECT_EQ(CheckedPens(), V{item->text()});
        EXPECT_EQ(W().FSolidPen, step.Solid);
        EXPECT_EQ(PenChar, step.Char);
        EXPECT_EQ(PenChar2, step.Char2);
        if (item == W().Other1) {
            EXPECT_TRUE(chooser.isVisible());
        }
        // The pen items touch neither the modes nor anti-aliasing.
        EXPECT_TRUE(W().PenMode1->isChecked());
        EXPECT_FALSE(W().BlockMode1->isChecked());
        EXPECT_FALSE(W().Antialiased1->isChecked());
    }
    Form2 = nullptr;
}

TEST_F(Mouse, OtherPaintsTheCharacterInForceUntilTheChoosersOk) {
    TForm2 chooser;
    Form2 = &chooser;
    W().Pen22->trigger();
    W().Other1->trigger();
    EXPECT_TRUE(chooser.isVisible());
    // The chooser does not wait: painting goes on with the pen made solid.
    Drag(Row(1, 1, 2));
    EXPECT_EQ(Cell(1, 1).Ch, 222);
    EXPECT_EQ(Cell(2, 1).Ch, 222);

    chooser.ComboBox1->setCurrentIndex(5);
    chooser.ComboBox1Change();
    chooser.RadioButtons[2]->setChecked(true);
    chooser.Button1Click();
    EXPECT_FALSE(chooser.isVisible());
    Drag(Row(2, 1, 2));
    EXPECT_EQ(Cell(1, 2).Ch, 3);
    EXPECT_EQ(Cell(2, 2).Ch, 3);
    EXPECT_EQ(CheckedPens(), std::vector<QString>{"Other"});
    Form2 = nullptr;
}

TEST_F(Mouse, OnlyALeftPressOnTheShownScreenTakesTheGrab) {
    Cell(5, 3) = {'q', 0x3c, 0}; // light red on dark cyan
    Cell(8, 4) = {'#', 0x4e, 0};
    W().ColorGrab1->trigger();
    auto stillArmed = [&] {
        EXPECT_TRUE(W().FColorGrab);
        EXPECT_TRUE(W().ColorGrab1->isChecked());
        EXPECT_FALSE(W().CGLabel->isHidden());
        EXPECT_EQ(Con().cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(Con().TextAttr(), 7);
        EXPECT_EQ(W().ComboBoxEx1->currentIndex(), 7);
        EXPECT_EQ(W().ComboBoxEx2->currentIndex(), 0);
    };

    // Left presses off the shown screen are ignored altogether.
    for (QPoint outside : {QPoint(-8, 20), QPoint(20, -12), QPoint(640, 20), QPoint(20, 300)}) {
        SCOPED_TRACE(std::to_string(outside.x()) + ", " + std::to_string(outside.y()));
        Press(outside);
        Release(outside);
        stillArmed();
        EXPECT_EQ(Position(), "1 / 1");
    }
    // A right press erases as ever, a middle press only moves the cursor.
    Press(Centre(8, 4), Qt::RightButton);
    Release(Centre(8, 4), Qt::RightButton);
    EXPECT_EQ(Cell(8, 4), (TScreenCell{' ', 0, 0}));
    stillArmed();
    Press(Centre(10, 6), Qt::MiddleButton);
    Release(Centre(10, 6), Qt::MiddleButton);
    EXPECT_EQ(Position(), "10 / 6");
    stillArmed();

    // The left press grabs, and the cursor goes back to where the middle press left it.
    Press(Centre(5, 3));
    EXPECT_EQ(Con().TextAttr(), 0x3c);
    EXPECT_EQ(W().ComboBoxEx1->currentText(), "Light Red");
    EXPECT_EQ(W().ComboBoxEx2->currentText(), "Dark Cyan");
    EXPECT_EQ(Position(), "10 / 6");
    EXPECT_FALSE(W().FColorGrab);
    Release(Centre(5, 3));
    EXPECT_EQ(Cell(5, 3), (TScreenCell{'q', 0x3c, 0}));
    EXPECT_FALSE(ScreenInUse);
}

TEST_F(Mouse, AGrabLeavesAShownSelectionAndReadsTheBufferUnderItsHighlight) {
    Cell(3, 2) = {'q', 0x3c, 0};
    Con().Redraw();
    W().BlockMode1->trigger();
    Press(Centre(2, 2));
    Move(Centre(4, 3));
    Release(Centre(4, 3));
    ASSERT_TRUE(W().FSelected);
    ASSERT_TRUE(CellShows(Con().Surface(), 3, 2, 'q', HighlightFore(12), HighlightBack(3)));

    W().ColorGrab1->trigger();
    Press(Centre(3, 2));
    Release(Centre(3, 2));
    // The cell's own colours, not the highlight's.
    EXPECT_EQ(Con().TextAttr(), 0x3c);
    EXPECT_EQ(W().ComboBoxEx1->currentIndex(), 12);
    EXPECT_EQ(W().ComboBoxEx2->currentIndex(), 3);
    // Nothing else: the selection stays shown with its corners.
    EXPECT_TRUE(W().FSelected);
    EXPECT_EQ((std::vector{W().FSelX1, W().FSelY1, W().FSelX2, W().FSelY2}),
              (std::vector{2, 2, 3, 2}))
        << "the release on the screen still moves the second corner";
    EXPECT_TRUE(CellShows(Con().Surface(), 3, 2, 'q', HighlightFore(12), HighlightBack(3)));
    EXPECT_EQ(Position(), "4 / 3");
}

TEST_F(Mouse, BothButtonsHeldPaintAndAnyReleaseEndsTheStroke) {
    for (int x = 1; x <= 10; ++x) Cell(x, 5) = {'#', 0x4e, 0};
    Press(Centre(3, 5));
    // The right button goes down as well: it erases its own cell at once.
    Press(Centre(4, 5), Qt::RightButton);
    EXPECT_EQ(Cell(4, 5), (TScreenCell{' ', 0, 0}));
    EXPECT_TRUE(W().FLeftDown);
    EXPECT_TRUE(W().FRightDown);
    // With both set the left button's painting wins.
    Move(Centre(6, 5));
    EXPECT_EQ(Cell(6, 5), (TScreenCell{219, 7, 0}));
    // Releasing either button ends both: the left one still held paints no more.
    Release(Centre(6, 5), Qt::RightButton);
    EXPECT_FALSE(W().FLeftDown);
    EXPECT_FALSE(W().FRightDown);
    Move(Centre(7, 5));
    EXPECT_EQ(Cell(7, 5).Ch, '#');
    EXPECT_EQ(Position(), "6 / 5");
    Release(Centre(7, 5));
    EXPECT_EQ(Cell(3, 5).Ch, '#') << "the press itself paints nothing";
}

TEST_F(Mouse, TheSecondPressOfADoubleClickIsAPressToo) {
    Cell(5, 3) = {'q', 0x3c, 0};
    W().ColorGrab1->trigger();
    Press(Centre(5, 3));
    Release(Centre(5, 3));
    ASSERT_EQ(Con().TextAttr(), 0x3c);
    // The grab is spent: the second press starts a stroke in the grabbed colours.
    DoublePress(Centre(5, 3));
    EXPECT_TRUE(W().FLeftDown);
    Move(Centre(6, 3));
    Release(Centre(6, 3));
    EXPECT_EQ(Cell(6, 3), (TScreenCell{219, 0x3c, 0}));

    // A right double click erases on either press.
    Cell(9, 9) = {'#', 0x4e, 0};
    Press(Centre(9, 9), Qt::RightButton);
    Release(Centre(9, 9), Qt::RightButton);
    Cell(9, 9) = {'#', 0x4e, 0};
    DoublePress(Centre(9, 9), Qt::RightButton);
    Release(Centre(9, 9), Qt::RightButton);
    EXPECT_EQ(Cell(9, 9), (TScreenCell{' ', 0, 0}));
}

TEST_F(Mouse, TheChoosersOkSetsOnlyThePenCharacterOfACheckeredPen) {
    TForm2 chooser;
    Form2 = &chooser;
    W().Other1->trigger();
    ASSERT_TRUE(chooser.isVisible());
    // Row 7, the fourth character: the escape character 27.
    chooser.ComboBox1->setFocus();
    for (int i = 0; i < 7; ++i) QTest::keyClick(chooser.ComboBox1, Qt::Key_Down);
    QTest::mouseClick(chooser.RadioButtons[3], Qt::LeftButton);
    ASSERT_EQ(chooser.ButtonChar(4), 27);

    // "Other" again while the chooser is open changes nothing in it.
    W().Other1->trigger();
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.ComboBox1->currentIndex(), 7);
    EXPECT_TRUE(chooser.RadioButtons[3]->isChecked());

    // A checkered pen chosen while it is open stays checkered after "Ok".
    W().Pen12->trigger();
    QTest::mouseClick(chooser.Button1, Qt::LeftButton);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(PenChar, 27);
    EXPECT_EQ(PenChar2, 223);
    EXPECT_FALSE(W().FSolidPen);
    EXPECT_EQ(CheckedPens(), std::vector<QString>{"Checkered Pen 1"});

    // The escape character goes into the cells as a plain character and shows its glyph.
    Drag(Row(2, 1, 4));
    for (int x = 1; x <= 4; ++x) {
        const std::uint8_t ch = x % 2 == 1 ? 27 : 223;
        EXPECT_EQ(Cell(x, 2), (TScreenCell{ch, 7, 0})) << "column " << x;
        EXPECT_TRUE(CellShows(Con().Surface(), x, 2, ch, 7, 0)) << "column " << x;
    }
    EXPECT_EQ(Position(), "4 / 2");
    Form2 = nullptr;
}

TEST_F(Mouse, TheKeysAfterAGrabTypeInTheGrabbedColours) {
    // A blink bit: the console uses background 1, the box shows it, and Backspace, which
    // restores the box's background, brings back that same colour.
    Cell(6, 4) = {'q', 0x9e, 0};
    ASSERT_TRUE(RunLoop({
        [&] {
            Con().MoveCursor(10, 2);
            W().ColorGrab1->trigger();
            Press(Centre(6, 4));
            Release(Centre(6, 4));
            ASSERT_EQ(Con().TextAttr(), 0x1e);
            Keys("ab" + Plain(8) + "c");
        },
        [&] {
            EXPECT_EQ(Cell(10, 2), (TScreenCell{'a', 0x1e, 0}));
            EXPECT_EQ(Cell(11, 2), (TScreenCell{'c', 0x1e, 0}));
            EXPECT_EQ(Con().TextAttr(), 0x1e);
            EXPECT_EQ(W().ComboBoxEx2->currentIndex(), 1);
            EXPECT_EQ(Position(), "12 / 2");
        },
    }));
}

TEST_F(Mouse, ModeItemsAreExclusiveAndSwitchThePenTypesMenu) {
    const struct {
        QAction* TfrmDavoVavu::*Item;
        bool PenMode;
    } steps[] = {{&TfrmDavoVavu::BlockMode1, false}, {&TfrmDavoVavu::BlockMode1, false},
                 {&TfrmDavoVavu::PenMode1, true},    {&TfrmDavoVavu::PenMode1, true},
                 {&TfrmDavoVavu::BlockMode1, false}, {&TfrmDavoVavu::PenMode1, true}};
    for (const auto& step : steps) {
        QAction* item = W().*step.Item;
        SCOPED_TRACE(item->text().toStdString());
        item->trigger();
        EXPECT_EQ(W().FPenMode, step.PenMode);
        EXPECT_EQ(W().PenMode1->isChecked(), step.PenMode);
        EXPECT_EQ(W().BlockMode1->isChecked(), !step.PenMode);
        EXPECT_EQ(W().PenTypes1->menuAction()->isEnabled(), step.PenMode);
        EXPECT_FALSE(W().ColorGrab1->isChecked());
        EXPECT_EQ(CheckedPens(), std::vector<QString>{"Pen 1"});
    }
}

TEST_F(Mouse, BlockModeDragsSelectWithoutPainting) {
    W().BlockMode1->trigger();
    // A click without a move selects nothing.
    Press(Centre(10, 5));
    Release(Centre(10, 5));
    EXPECT_FALSE(W().FSelected);
    EXPECT_EQ(W().FSelX1, 10);
    EXPECT_EQ(W().FSelY1, 5);

    // The smallest move selects the pressed cell alone.
    Press(Centre(12, 6));
    Move(Centre(12, 6) + QPoint(1, 0));
    EXPECT_TRUE(W().FSelected);
    EXPECT_EQ((std::vector{W().FSelX1, W().FSelY1, W().FSelX2, W().FSelY2}),
              (std::vector{12, 6, 12, 6}));
    EXPECT_TRUE(ScreenInUse);
    // Dragging up and to the left leaves the corners out of order; nothing is painted.
    Move(Centre(3, 2));
    EXPECT_EQ(Position(), "3 / 2");
    EXPECT_EQ((std::vector{W().FSelX1, W().FSelY1, W().FSelX2, W().FSelY2}),
              (std::vector{12, 6, 3, 2}));
    // A release beyond the edge leaves the corner; one on the screen moves it.
    Release({-100, 20});
    EXPECT_EQ(W().FSelX2, 3);
    EXPECT_EQ(W().FSelY2, 2);
    for (int line = 1; line <= 25; ++line) EXPECT_EQ(Con().FBuffer[line].Used, 0) << line;

    // A middle click moves the second corner to where it comes up.
    Press(Centre(20, 9), Qt::MiddleButton);
    Release(Centre(21, 11), Qt::MiddleButton);
    EXPECT_TRUE(W().FSelected);
    EXPECT_EQ((std::vector{W().FSelX1, W().FSelY1, W().FSelX2, W().FSelY2}),
              (std::vector{12, 6, 21, 11}));
    EXPECT_EQ(Position(), "20 / 9");

    // The mode changes leave the selection; in pen mode a right press erases.
    W().PenMode1->trigger();
    EXPECT_TRUE(W().FSelected);
    Cell(4, 4) = {'z', 7, 0};
    Press(Centre(4, 4), Qt::RightButton);
    Release(Centre(4, 4), Qt::RightButton);
    EXPECT_EQ(Cell(4, 4), (TScreenCell{' ', 0, 0}));
    EXPECT_TRUE(W().FSelected);

    // Any left press takes a shown selection away first.
    Press(Centre(30, 8));
    EXPECT_FALSE(W().FSelected);
    Release(Centre(30, 8));
    EXPECT_EQ(Cell(30, 8).Ch, 0);
}

TEST_F(Mouse, ARightPressOnASelectionOpensTheBlockMenuBesideThePointer) {
    TfrmDavoVavu& w = W();
    std::vector<QString> captions;
    for (QAction* item : w.rightclickmenu->actions()) captions.push_back(item->text());
    EXPECT_EQ(captions, (std::vector<QString>{"Move", "Copy", "Erase", "Replace Foreground",
                                              "Replace Background"}));

    w.move(30, 40);
    w.BlockMode1->trigger();
    int opened = 0;
    QPoint openedAt;
    QObject context;
    // Closes the menu from inside its own loop, or chooses `choice` in it.
    auto answerMenu = [&](QAction* choice) {
        QTimer::singleShot(0, &context, [&, choice] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                ++opened;
                openedAt = popup->pos();
                if (choice) choice->trigger();
                popup->close();
            }
        });
    };

    // Without a selection a right press only moves the cursor.
    answerMenu(nullptr);
    Press(Centre(6, 6), Qt::RightButton);
    Release(Centre(6, 6), Qt::RightButton);
    EXPECT_EQ(Position(), "6 / 6");
    consoletest::WaitUntil([] { return false; }, 50);
    EXPECT_EQ(opened, 0);

    Press(Centre(2, 2));
    Move(Centre(5, 4));
    Release(Centre(5, 4));
    ASSERT_TRUE(w.FSelected);
    const QPoint press(13, 17);
    answerMenu(w.Erase1);
    Press(press, Qt::RightButton);
    ReleasedElsewhere(Qt::RightButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedAt, QPoint(30 + 13 + 8, 40 + 17 + 30));
    EXPECT_EQ(Position(), "2 / 2");
    // Erasing keeps the corners and the selection.
    EXPECT_EQ((std::vector{w.FSelX1, w.FSelY1, w.FSelX2, w.FSelY2}), (std::vector{2, 2, 5, 4}));
    EXPECT_TRUE(w.FSelected);

    // While a block floats a right press opens nothing.
    w.FBlockMoving = true;
    answerMenu(nullptr);
    Press(Centre(7, 3), Qt::RightButton);
    Release(Centre(7, 3), Qt::RightButton);
    consoletest::WaitUntil([] { return false; }, 50);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Position(), "7 / 3");
}

TEST_F(Mouse, AFloatingBlockFollowsThePointerWithoutAButton) {
    // Without a float and a button, passing over the console does nothing.
    Move(Centre(10, 5));
    EXPECT_EQ(Position(), "1 / 1");
    EXPECT_FALSE(ScreenInUse);

    W().FBlockMoving = true;
    Move(Centre(10, 5));
    EXPECT_EQ(Con().CursorX(), 10);
    EXPECT_EQ(Con().CursorY(), 5);
    EXPECT_EQ(Position(), "10 / 5");
    EXPECT_TRUE(ScreenInUse);
    EXPECT_EQ(W().windowTitle(), "Korvane - New Screen");
    EXPECT_EQ(Cell(10, 5).Ch, 0);
}

TEST_F(Mouse, PenItemsShowTheirPensInTheConsolesFont) {
    const struct {
        QAction* TfrmDavoVavu::*Item;
        std::uint8_t Odd, Even;
    } pens[] = {
        {&TfrmDavoVavu::Pen11, 219, 219}, {&TfrmDavoVavu::Pen21, 178, 178},
        {&TfrmDavoVavu::Pen31, 177, 177}, {&TfrmDavoVavu::Pen41, 176, 176},
        {&TfrmDavoVavu::Pen51, 220, 220}, {&TfrmDavoVavu::Pen61, 223, 223},
        {&TfrmDavoVavu::Pen12, 220, 223}, {&TfrmDavoVavu::Pen22, 222, 221},
    };
    for (const auto& pen : pens) {
        QAction* item = W().*pen.Item;
        SCOPED_TRACE(item->text().toStdString());
        ASSERT_FALSE(item->icon().isNull());
        const QImage picture = item->icon().pixmap(QSize(16, 12)).toImage();
        ASSERT_EQ(picture.size(), QSize(16, 12));
        EXPECT_TRUE(CellShows(picture, 1, 1, pen.Odd, 7, 0));
        EXPECT_TRUE(CellShows(picture, 2, 1, pen.Even, 7, 0));
    }
    EXPECT_TRUE(W().Other1->icon().isNull());
}

} // namespace
