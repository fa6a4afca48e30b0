// The caret: its two shapes on a shown, focused console (by CaretRect and by the pixels a user
// sees), the nesting of CaretOff and CaretOn, the Caret and LargeCaret properties, and what
// focus changes do to it.
#include "console/MConsole.h"
#include "tests/support/ConsoleTestUtil.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using consoletest::Grab;
using consoletest::PixelAt;

namespace {

QRect Underline(int x, int y) {
    return QRect((x - 1) * 8, y * 12 - 2, 8, 2);
}
QRect Block(int x, int y) {
    return QRect((x - 1) * 8, (y - 1) * 12, 9, 12);
}

// The grabbed pixels differ from the surface exactly inside caret (clipped to the control).
::testing::AssertionResult CaretSeenAt(TMConsole& c, const QRect& caret) {
    const QImage seen = Grab(c);
    const QImage& surface = c.Surface();
    if (seen.size() != surface.size()) return ::testing::AssertionFailure() << "size differs";
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) {
            const bool inside = caret.contains(x, y);
            if ((PixelAt(seen, x, y) == PixelAt(surface, x, y)) == inside)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is "
                       << (inside ? "not marked, inside" : "marked, outside") << " the caret";
        }
    return ::testing::AssertionSuccess();
}

class CaretTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&console);
        layout->addWidget(&edit);
        console.FDispLines = 25;
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        FocusConsole();
    }
    void FocusConsole() {
        console.setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(console.hasFocus());
    }
    void FocusEdit() {
        edit.setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(edit.hasFocus());
    }

    QWidget window;
    TMConsole console;
    QLineEdit edit;
};

} // namespace

TEST(CaretUnfocused, NewConsoleGetsACaretFromEachBracket) {
    TMConsole c;
    c.MoveCursor(3, 2);
    EXPECT_TRUE(c.CaretExists());
    EXPECT_EQ(c.CaretRect(), QRect(16, 22, 8, 2));
    EXPECT_EQ(c.FCaretHideCount, 0);
}

TEST_F(CaretTest, ShapesAtTheLastCell) {
    console.FBuffer[25].Cells[80] = TScreenCell{'A', 0x1E, 0};
    console.FBuffer[24].Cells[80] = TScreenCell{219, 0x4C, 0};
    console.Redraw();
    console.MoveCursor(80, 25);
    ASSERT_EQ(console.FCaretHideCount, 0);
    EXPECT_EQ(console.CaretRect(), QRect(632, 298, 8, 2)); // x 632..639, y 298..299
    // Right after it is made the caret is in its visible phase.
    EXPECT_TRUE(CaretSeenAt(console, QRect(632, 298, 8, 2)));

    console.SetLargeCaret(true);
    EXPECT_EQ(console.CaretRect(), QRect(632, 288, 9, 12)); // x 632..640, y 288..299
    EXPECT_TRUE(CaretSeenAt(console, QRect(632, 288, 8, 12)));

    // And it blinks.
    EXPECT_TRUE(consoletest::WaitUntil([&] { return bool(CaretSeenAt(console, QRect())); }));
    EXPECT_TRUE(console.CaretExists());
}

TEST_F(CaretTest, BracketsNest) {
    console.MoveCursor(4, 5);
    ASSERT_TRUE(console.CaretExists());
    console.CaretOff();
    console.CaretOff();
    console.CaretOn();
    EXPECT_FALSE(console.CaretExists());
    EXPECT_TRUE(CaretSeenAt(console, QRect()));
    console.CaretOn();
    EXPECT_TRUE(console.CaretExists());
    EXPECT_EQ(console.CaretRect(), Underline(4, 5));
    EXPECT_EQ(console.FCaretHideCount, 0);
}

TEST_F(CaretTest, CaretFalseKeepsItAwayUntilTrue) {
    console.SetCaret(false);
    EXPECT_FALSE(console.CaretExists());
    console.WriteText("abc");
    console.MoveCursor(10, 10);
    console.WriteAt("x", 1, 1, 7);
    console.ClearLine();
    EXPECT_FALSE(console.CaretExists());
    EXPECT_TRUE(CaretSeenAt(console, QRect()));
    console.SetCaret(true);
    EXPECT_TRUE(console.CaretExists());
    EXPECT_EQ(console.CaretRect(), Underline(10, 10));
    EXPECT_TRUE(CaretSeenAt(console, Underline(10, 10)));
}

// FCursorX is changed behind the console's back below, so a caret that was made again would
// show up at the new column: that tells a bracket from none.
TEST_F(CaretTest, OnlyRealChangesRemakeTheCaret) {
    console.MoveCursor(5, 5);
    console.SetLargeCaret(true);
    EXPECT_EQ(console.CaretRect(), Block(5, 5));

    console.FCursorX = 20;
    console.SetLargeCaret(true); // unchanged value
    console.MoveCursor(0, 5);    // out of range
    console.CellChar(1, 1);
    console.CellAttr(1, 1);
    EXPECT_EQ(console.CaretRect(), Block(5, 5));

    console.SetLargeCaret(false);
    EXPECT_EQ(console.CaretRect(), Underline(20, 5));
}

TEST_F(CaretTest, FocusLostAndRegained) {
    FocusEdit();
    EXPECT_EQ(console.FCaretHideCount, 1);
    EXPECT_FALSE(console.CaretExists());
    console.WriteText("xy");
    console.MoveCursor(7, 8);
    EXPECT_FALSE(console.CaretExists());
    EXPECT_EQ(console.FCaretHideCount, 1);
    EXPECT_TRUE(CaretSeenAt(console, QRect()));

    FocusConsole();
    EXPECT_EQ(console.FCaretHideCount, 0);
    EXPECT_EQ(console.CaretRect(), Underline(7, 8));
}

// A focus change while a bracket is open (a message box shown from inside a write) resets the
// count; the bracket then closes against the reset count and leaves one caret, not a wrapped
// count.
TEST_F(CaretTest, FocusChangeInsideABracket) {
    console.MoveCursor(3, 3);
    console.CaretOff();
    FocusEdit();
    FocusConsole();
    console.CaretOn();
    EXPECT_EQ(console.FCaretHideCount, 0);
    EXPECT_EQ(console.CaretRect(), Underline(3, 3));
    console.CaretOff();
    EXPECT_FALSE(console.CaretExists());
    console.CaretOn();
    EXPECT_TRUE(console.CaretExists());
}

TEST_F(CaretTest, CaretBelowTheRowsShownIsNotSeen) {
    console.Rows = 1000;
    console.MoveCursor(1, 30);
    EXPECT_EQ(console.CaretRect(), Underline(1, 30));
    EXPECT_TRUE(CaretSeenAt(console, QRect()));
}

TEST_F(CaretTest, ClickTakesTheFocusAndKeysKeepIt) {
    int clicks = 0;
    console.OnClick = [&](TMConsole* sender) {
        EXPECT_EQ(sender, &console);
        ++clicks;
    };
    FocusEdit();
    QTest::mouseClick(&console, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(console.hasFocus());
    EXPECT_EQ(console.CaretRect(), Underline(1, 1));

    // Tab, Shift+Tab and the arrows belong to the picture, not to focus navigation.
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Down})
        QTest::keyClick(&console, key);
    EXPECT_TRUE(console.hasFocus());
    console.FKeyBuffer.clear();
}
