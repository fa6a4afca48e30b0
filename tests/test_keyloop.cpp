// The keyboard loop, driven inside its own wait: key codes are queued as the console's key
// translation queues them (and a few come as real key presses), and each step checks what
// the user sees afterwards: cells, pixels, the cursor, the position box and the beeps.

#include "support/EditorFixture.h"

#include "console/PcScanCodes.h"
#include "tools/Unit2.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace pckey;

class KeyLoop : public EditorFixture {
protected:
    std::string Position() { return W().XYEdit->text().toStdString(); }
    static std::string At(int x, int line) {
        return std::to_string(x) + " / " + std::to_string(line);
    }
    // Marks column 1 of every line with a full block whose colour tells the line, so that
    // the pixels show which lines the view holds.
    void MarkLines() {
        for (int line = 1; line <= KMaxLines; ++line)
            Con().FBuffer[line].Cells[1] = {219, std::uint8_t(LineColour(line)), 0};
    }
    static int LineColour(int line) { return line % 15 + 1; }
    void ExpectViewFrom(int topLine) {
        EXPECT_EQ(Con().FTopLine, topLine);
        for (int row : {1, Con().FDispLines})
            EXPECT_EQ(CellPixel(1, row), ConsolePalette[LineColour(topLine + row - 1)])
                << "screen row " << row;
    }
};

TEST_F(KeyLoop, TypingStoresTheCharacterAndNamesTheScreen) {
    ASSERT_TRUE(RunLoop({
        [&] {
            Con().MoveCursor(5, 3);
            Keys("a");
        },
        [&] {
            EXPECT_EQ(Con().CellChar(5, 3), 'a');
            EXPECT_EQ(Con().CellAttr(5, 3), 7);
            EXPECT_EQ(Con().FBuffer[3].Used, 1);
            EXPECT_EQ(Con().CursorX(), 6);
            EXPECT_EQ(Position(), At(6, 3));
            EXPECT_TRUE(ScreenInUse);
            EXPECT_EQ(W().windowTitle(), "Korvane - New Screen");
            EXPECT_TRUE(W().mnuFileSave->isEnabled());
            EXPECT_TRUE(W().New1->isEnabled());
            EXPECT_TRUE(W().Clear1->isEnabled());
            EXPECT_TRUE(W().transform1->menuAction()->isEnabled());
            EXPECT_FALSE(W().mnuSave->isEnabled()) << "no file name known yet";
            // 31 is typed, 127 and 30 are not.
            Con().SetForeground(14);
            Keys(Plain(31) + Plain(127) + Plain(30) + "~");
        },
        [&] {
            EXPECT_EQ(Con().CellChar(6, 3), 31);
            EXPECT_EQ(Con().CellAttr(6, 3), 14);
            EXPECT_EQ(Con().CellChar(7, 3), '~');
            EXPECT_EQ(Con().CursorX(), 8);
            // A real key press goes the same way.
            QTest::keyClick(W().Con, Qt::Key_Z, Qt::ShiftModifier);
        },
        [&] {
            EXPECT_EQ(Con().CellChar(8, 3), 'Z');
            EXPECT_EQ(CellPixel(8, 3), ConsolePalette[0]) << "the middle of a Z is blank";
            EXPECT_EQ(Position(), At(9, 3));
        },
    }));
}

TEST_F(KeyLoop, BackspaceLeavesABlankOnBlackAndIsSilentAtColumnOne) {
    int beeps = 0;
    ASSERT_TRUE(RunLoop({
        [&] {
            Con().MoveCursor(1, 3);
            W().XYEdit->setText("old");
            beeps = platform::BeepCount();
            Keys(Plain(8));
        },
        [&] {
            EXPECT_EQ(Position(), At(1, 3)) << "the position is written all the same";
            EXPECT_EQ(platform::BeepCount(), beeps);
            EXPECT_FALSE(ScreenInUse);
            EXPECT_EQ(Con().CellAttr(1, 3), 7);
            // Yellow on blue, as the boxes say.
            Con().SetForeground(14);
            Con().SetBackground(1);
            W().ComboBoxEx1->setCurrentIndex(14);
            W().ComboBoxEx2->setCurrentIndex(1);
            Keys("abcde" + Plain(8));
        },
        [&] {
            EXPECT_EQ(Con().CellChar(4, 3), 'd');
            EXPECT_EQ(Con().CellChar(5, 3), ' ');
            EXPECT_EQ(Con().CellAttr(5, 3), 0x0E);
            EXPECT_EQ(CellPixel(5, 3), ConsolePalette[0]);
            EXPECT_EQ(CellPixel(4, 3) != ConsolePalette[0], true);
            EXPECT_EQ(Con().CursorX(), 5);
            EXPECT_EQ(Con().TextAttr(), 0x1E) << "the background comes back from its box";
            EXPECT_EQ(Position(), At(5, 3));
            EXPECT_TRUE(ScreenInUse);
        },
    }));
}

TEST_F(KeyLoop, EnterStartsTheNextLine) {
    ASSERT_TRUE(RunLoop({
        [&] {
            Con().MoveCursor(10, 3);
            Keys(Plain(13));
        },
        [&] {
            EXPECT_EQ(Con().CursorX(), 1);
            EXPECT_EQ(Con().CursorY(), 4);
            EXPECT_EQ(Con().CellChar(10, 3), 0);
            EXPECT_EQ(Position(), At(1, 4));
            EXPECT_TRUE(ScreenInUse);
        },
    }));
}

// On the last row shown, a glyph typed into the last column and Enter both go on to the next
// line of the document: the view follows, and every row shows the line it stands for. On the
// document's last line Enter stays there.
TEST_F(KeyLoop, TypingOnTheLastRowShownScrollsTheViewWithIt) {
    struct Case {
        int lines, top, x, y;
        std::string keys;
        int topAfter, xAfter, yAfter;
    };
    const std::string enter = Plain(13);
    // clang-format off
    const Case cases[] = {
        // lines top  x   y  keys          top  x   y
        {1000,   1, 80, 25, "a",             2,  1, 25},
        {1000,   1, 80, 25, Ext(F1),         2,  1, 25},
        {1000, 500, 80, 25, "a",           501,  1, 25},
        {1000, 975, 80, 25, "a",           976,  1, 25},
        {100,   76, 80, 25, "a",            76, 80, 25},
        {1000,   1, 10, 25, enter,           2,  1, 25},
        {100,   40, 10, 25, enter + enter,  42,  1, 25},
        {1000, 976, 10, 25, enter,         976,  1, 25},
        {50,    26, 10, 25, enter,          26,  1, 25},
        {25,     1, 10, 25, enter,           1,  1, 25},
        {1000,   1, 10, 24, enter,           1,  1, 25},
    };
    // clang-format on
    std::vector<Step> steps;
    for (const Case& c : cases) {
        steps.push_back([&, c] {
            Geometry(c.lines, c.top, c.x, c.y);
            MarkLines();
            Con().Redraw();
            Keys(c.keys);
        });
        steps.push_back([&, c] {
            SCOPED_TRACE(testing::Message() << c.lines << " lines, top " << c.top << ", (" << c.x
                                            << ", " << c.y << ")");
            EXPECT_EQ(Con().CursorX(), c.xAfter);
            EXPECT_EQ(Con().CursorY(), c.yAfter);
            ExpectViewFrom(c.topAfter);
            EXPECT_EQ(Position(), At(c.xAfter, c.yAfter + c.topAfter - 1));
        });
    }
    ASSERT_TRUE(RunLoop(steps));
}

TEST_F(KeyLoop, CursorKeysAtEveryEdge) {
    struct Case {
        int lines, top, x, y, key;
        int topAfter, xAfter, yAfter;
        bool beep;
    };
    // clang-format off
    const Case cases[] = {
        // lines top  x   y  key     top  x   y  beep
        {25,    1,  5,  3, Home,     1,  1,  3, false},
        {25,    1,  1,  3, Home,     1,  1,  3, true},
        {25,    1,  5,  3, End,      1, 80,  3, false},
        {25,    1, 80,  3, End,      1, 80,  3, true},
        {25,    1,  5,  3, Left,     1,  4,  3, false},
        {25,    1,  1,  3, Left,     1,  1,  3, true},
        {25,    1,  5,  3, Right,    1,  6,  3, false},
        {25,    1, 80,  3, Right,    1, 80,  3, true},
        {25,    1,  5,  3, Up,       1,  5,  2, false},
        {25,    1,  5,  1, Up,       1,  5,  1, true},
        {50,    5,  5,  1, Up,       4,  5,  1, false},
        {1000, 976, 5,  1, Up,     975,  5,  1, false},
        {25,    1,  5,  3, Down,     1,  5,  4, false},
        {25,    1,  5, 25, Down,     1,  5, 25, true},
        {50,    1,  5, 25, Down,     2,  5, 25, false},
        {50,   26,  5, 25, Down,    26,  5, 25, true},
        {100,  76,  5, 25, Down,    76,  5, 25, true},
        {255, 230,  5, 25, Down,   231,  5, 25, false},
        {255, 231,  5, 25, Down,   231,  5, 25, true},
        {1000, 975, 5, 25, Down,   976,  5, 25, false},
        {1000, 976, 5, 25, Down,   976,  5, 25, true},
        {25,    1,  5,  9, PgUp,     1,  5,  1, false},
        {25,    1,  5,  1, PgUp,     1,  5,  1, true},
        {100,  10,  5,  7, PgUp,     1,  5,  7, false},
        {1000, 976, 5,  7, PgUp,   951,  5,  7, false},
        {25,    1,  5, 10, PgDn,     1,  5, 25, false},
        {25,    1,  5, 25, PgDn,     1,  5, 25, true},
        {50,    1,  5, 25, PgDn,    26,  5, 25, false},
        {50,   26,  5, 25, PgDn,    26,  5, 25, false},
        {100,   1,  5, 25, PgDn,    26,  5, 25, false},
        {100,  60,  5,  3, PgDn,    76,  5,  3, false},
        {100,  76,  5, 25, PgDn,    76,  5, 25, false},
        {255, 226,  5, 25, PgDn,   231,  5, 25, false},
        {1000, 951, 5, 25, PgDn,   976,  5, 25, false},
        {1000, 976, 5, 25, PgDn,   976,  5, 25, false},
    };
    // clang-format on
    std::vector<Step> steps;
    int beeps = 0;
    for (const Case& c : cases) {
        steps.push_back([&, c] {
            Geometry(c.lines, c.top, c.x, c.y);
            MarkLines();
            Con().Redraw();
            W().XYEdit->clear();
            beeps = platform::BeepCount();
            Keys(Ext(c.key));
        });
        steps.push_back([&, c] {
            SCOPED_TRACE(testing::Message() << c.lines << " lines, top " << c.top << ", (" << c.x
                                            << ", " << c.y << "), key " << c.key);
            EXPECT_EQ(Con().CursorX(), c.xAfter);
            EXPECT_EQ(Con().CursorY(), c.yAfter);
            ExpectViewFrom(c.topAfter);
            EXPECT_EQ(platform::BeepCount() - beeps, c.beep ? 1 : 0);
            EXPECT_EQ(Position(), At(c.xAfter, c.yAfter + c.topAfter - 1));
            EXPECT_FALSE(ScreenInUse);
        });
    }
    ASSERT_TRUE(RunLoop(steps));
}

TEST_F(KeyLoop, PagingThroughLongDocuments) {
    int beeps = 0;
    std::vector<Step> steps;
    // 100 lines: from line 10 to the last row, then page by page, then a silent redraw.
    steps.push_back([&] {
        Geometry(100, 1, 5, 10);
        MarkLines();
        beeps = platform::BeepCount();
        Keys(Ext(PgDn));
    });
    steps.push_back([&] {
        EXPECT_EQ(Con().CursorY(), 25);
        EXPECT_EQ(Con().FTopLine, 1);
    });
    for (int top : {26, 51, 76, 76}) {
        steps.push_back([&] { Keys(Ext(PgDn)); });
        steps.push_back([&, top] {
            ExpectViewFrom(top);
            EXPECT_EQ(Position(), At(5, top + 24));
        });
    }
    steps.push_back([&] {
        EXPECT_EQ(platform::BeepCount(), beeps);
        Con().FTopLine = 10;
        Keys(Ext(PgUp));
    });
    steps.push_back([&] { ExpectViewFrom(1); });

    // 255 lines: a page at a time, and the last step only as far as line 255.
    steps.push_back([&] {
        Geometry(255, 1, 5, 25);
        std::string keys;
        for (int i = 0; i < 9; ++i) keys += Ext(PgDn);
        Keys(keys);
    });
    steps.push_back([&] { ExpectViewFrom(226); });
    steps.push_back([&] { Keys(Ext(PgDn)); });
    steps.push_back([&] {
        ExpectViewFrom(231);
        EXPECT_EQ(Position(), At(5, 255));
    });

    // 1000 lines: Down scrolls line by line until line 1000 is on the last row.
    steps.push_back([&] {
        Geometry(1000, 1, 5, 25);
        std::string keys;
        for (int i = 0; i < 975; ++i) keys += Ext(Down);
        Keys(keys);
    });
    steps.push_back([&] {
        ExpectViewFrom(976);
        EXPECT_EQ(Position(), At(5, 1000));
        EXPECT_EQ(platform::BeepCount(), beeps);
        Keys(Ext(Down));
    });
    steps.push_back([&] {
        ExpectViewFrom(976);
        EXPECT_EQ(platform::BeepCount(), beeps + 1);
    });
    ASSERT_TRUE(RunLoop(steps));
}

TEST_F(KeyLoop, FunctionKeysTypeTheChosenSet) {
    std::vector<Step> steps;
    std::string tenKeys;
    for (int n = 0; n < 10; ++n) tenKeys += Ext(F1 + n);
    for (int row = 0; row < 16; ++row) {
        steps.push_back([&, row] {
            W().ComboBox1->setCurrentIndex(row);
            Con().MoveCursor(1, row + 1);
            Keys(tenKeys);
        });
        steps.push_back([&, row] {
            SCOPED_TRACE(testing::Message() << "row " << row);
            std::vector<int> expected(CharSets[row].begin(), CharSets[row].end());
            // Row 7's fourth character is the escape character: the interpreter takes it
            // as the start of a sequence and puts no glyph on the screen.
            if (row == 7) expected.erase(expected.begin() + 3);
            std::vector<int> cells;
            for (int x = 1; x <= int(expected.size()); ++x)
                cells.push_back(Con().CellChar(std::uint8_t(x), row + 1));
            EXPECT_EQ(cells, expected);
            EXPECT_EQ(Con().CellChar(std::uint8_t(expected.size() + 1), row + 1), 0);
            EXPECT_EQ(Position(), At(int(expected.size()) + 1, row + 1));
            EXPECT_TRUE(ScreenInUse);
        });
    }
    // The full block of row 4 shows as a solid light grey cell.
    steps.push_back([&] { EXPECT_EQ(CellPixel(4, 5), ConsolePalette[7]); });
    ASSERT_TRUE(RunLoop(steps));
}

TEST_F(KeyLoop, FunctionKeyEscapeStartsASequenceThatTypingCompletes) {
    ASSERT_TRUE(RunLoop({
        [&] {
            W().ComboBox1->setCurrentIndex(7);
            Con().MoveCursor(1, 2);
            Keys(Ext(F1 + 3) + "[5Cx");
        },
        [&] {
            for (int x = 1; x <= 5; ++x) EXPECT_EQ(Con().CellChar(std::uint8_t(x), 2), 0);
            EXPECT_EQ(Con().CellChar(6, 2), 'x');
            EXPECT_EQ(Position(), At(7, 2));
            EXPECT_TRUE(ScreenInUse) << "F4 counts as typing";
        },
    }));
}

TEST_F(KeyLoop, AltUTakesTheColoursOfTheCellUnderTheCursor) {
    struct Case {
        int attr;
        int fore, back, textAttr, backBox;
    };
    const Case cases[] = {
        {0x1E, 14, 1, 0x1E, 1}, // yellow on dark blue
        {0x70, 0, 7, 0x70, 7},
        // A blink bit: the console shows background 1, and so does the box.
        {0x9E, 14, 9, 0x1E, 1},
    };
    std::vector<Step> steps;
    for (const Case& c : cases) {
        steps.push_back([&, c] {
            // Line 600 of a 1000-line document, on screen row 11.
            Geometry(1000, 590, 10, 11);
            Con().FBuffer[600].Cells[10].Attr = std::uint8_t(c.attr);
            Con().FBuffer[11].Cells[10].Attr = 0x4F;
            Con().FBuffer[10].Cells[10].Attr = 0x4F;
            W().SetScreenInUse(false);
            Keys(Ext(AltU));
        });
        steps.push_back([&, c] {
            SCOPED_TRACE(testing::Message() << "attribute " << c.attr);
            EXPECT_EQ(Con().FForeColor, c.fore);
            EXPECT_EQ(Con().FBackColor, c.back);
            EXPECT_EQ(Con().TextAttr(), c.textAttr);
            EXPECT_EQ(W().ComboBoxEx1->currentIndex(), c.fore);
            EXPECT_EQ(W().ComboBoxEx2->currentIndex(), c.backBox);
            EXPECT_EQ(Con().CursorX(), 10);
            EXPECT_EQ(Con().CursorY(), 11);
            EXPECT_EQ(Position(), At(10, 600));
            EXPECT_FALSE(ScreenInUse);
            // Typing then uses the grabbed colours; Backspace restores the box's background.
            Keys("q" + Plain(8));
        });
        steps.push_back([&, c] {
            EXPECT_EQ(Con().CellAttr(10, 600), c.fore);
            EXPECT_EQ(Con().TextAttr(), c.textAttr);
        });
    }
    ASSERT_TRUE(RunLoop(steps));
}

// A PCBoard picture may end on background 9, for which the background box has no entry:
// Backspace then keeps the background the console had, dark blue as the console shows 9,
// rather than one made up from the empty box.
TEST_F(KeyLoop, BackspaceAfterALoadThatLeftTheBackgroundBoxEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("nine.bbs");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("@X97@hi\r\n");
    }
    ASSERT_TRUE(RunLoop({
        [&] {
            W().OpenDialog.FilterIndex = 6;
            W().OpenDialog.FileName = path;
            W().LoadScreen(path);
            ASSERT_EQ(W().ComboBoxEx2->currentIndex(), -1);
            Con().MoveCursor(1, 5);
            Keys("ab" + Plain(8) + "c");
        },
        [&] {
            EXPECT_EQ(Con().CellAttr(1, 5), 0x17);
            EXPECT_EQ(Con().CellChar(2, 5), 'c');
            EXPECT_EQ(Con().CellAttr(2, 5), 0x17) << "light grey on dark blue, as before";
            EXPECT_EQ(Con().TextAttr(), 0x17);
            EXPECT_EQ(CellPixel(2, 5), ConsolePalette[1]) << "the middle of a c is blank";
        },
    }));
}

TEST_F(KeyLoop, UnusedCodesOnlyRewriteThePosition) {
    int beeps = 0;
    ASSERT_TRUE(RunLoop({
        [&] {
            Con().MoveCursor(3, 4);
            beeps = platform::BeepCount();
            // Tab, Ctrl+A, Ctrl+Enter, Ctrl+Backspace, Shift+Tab, F11, F12, Alt+A, Ins, Del.
            for (const std::string& key : {Plain(9), Plain(1), Plain(10), Plain(127), Ext(15),
                                           Ext(F11), Ext(134), Ext(30), Ext(82), Ext(83)}) {
                Keys(key);
            }
        },
        [&] {
            W().XYEdit->setText("old");
            Keys(Plain(9));
        },
        [&] {
            EXPECT_EQ(Position(), At(3, 4));
            EXPECT_EQ(Con().CursorX(), 3);
            EXPECT_EQ(Con().CursorY(), 4);
            for (int x = 1; x <= 80; ++x) EXPECT_EQ(Con().CellChar(std::uint8_t(x), 4), 0);
            EXPECT_EQ(platform::BeepCount(), beeps);
            EXPECT_FALSE(ScreenInUse);
        },
    }));
}

TEST_F(KeyLoop, AFloatingBlockLetsOnlyEnterEscAndTheArrowsThrough) {
    int beeps = 0;
    ASSERT_TRUE(RunLoop({
        [&] {
            Con().MoveCursor(1, 1);
            // A block starts to float while the loop waits: the very next key is filtered.
            W().FBlockMoving = true;
            W().XYEdit->setText("kept");
            beeps = platform::BeepCount();
            Keys("a" + Plain(8) + Plain(9) + Ext(F1) + Ext(Home) + Ext(End) + Ext(PgUp) +
                 Ext(PgDn) + Ext(AltU) + Ext(F11));
        },
        [&] {
            EXPECT_EQ(Position(), "kept");
            EXPECT_EQ(Con().CellChar(1, 1), 0);
            EXPECT_EQ(Con().CursorX(), 1);
            EXPECT_EQ(Con().FTopLine, 1);
            EXPECT_FALSE(ScreenInUse);
            // The arrows go to the block, which keeps quiet at an edge.
            Keys(Ext(Left) + Ext(Up));
        },
        [&] {
            EXPECT_EQ(Position(), At(1, 1));
            EXPECT_EQ(platform::BeepCount(), beeps);
            EXPECT_EQ(Con().CursorX(), 1);
            EXPECT_EQ(Con().CursorY(), 1);
            W().XYEdit->setText("kept");
            Keys(Plain(13));
        },
        [&] {
            // Enter places the block instead of starting a line.
            EXPECT_EQ(Con().CursorY(), 1);
            EXPECT_FALSE(ScreenInUse);
            EXPECT_EQ(Position(), At(1, 1));
            W().XYEdit->setText("kept");
            Keys(Plain(27));
        },
        [&] { EXPECT_EQ(Position(), At(1, 1)); },
    }));
}

TEST_F(KeyLoop, EscWithoutAFloatingBlockChangesNothing) {
    ASSERT_TRUE(RunLoop({
        [&] {
            Con().MoveCursor(4, 2);
            W().XYEdit->setText("old");
            Keys(Plain(27) + "k");
        },
        [&] {
            EXPECT_FALSE(W().FBlockMoving);
            // Esc is not the escape character here: the next letter is typed.
            EXPECT_EQ(Con().CellChar(4, 2), 'k');
            EXPECT_EQ(Position(), At(5, 2));
        },
    }));
}

TEST_F(KeyLoop, RealKeyPressesReachTheLoop) {
    ASSERT_TRUE(RunLoop({
        [&] {
            Con().MoveCursor(2, 2);
            QTest::keyClick(W().Con, Qt::Key_H);
            QTest::keyClick(W().Con, Qt::Key_I);
            QTest::keyClick(W().Con, Qt::Key_Backspace);
            QTest::keyClick(W().Con, Qt::Key_F2);
            QTest::keyClick(W().Con, Qt::Key_Left);
            QTest::keyClick(W().Con, Qt::Key_Down);
        },
        [&] {
            EXPECT_EQ(Con().CellChar(2, 2), 'h');
            EXPECT_EQ(Con().CellChar(3, 2), CharSets[0][1]);
            EXPECT_EQ(Position(), At(3, 3));
        },
    }));
}

} // namespace
