// The picture's geometry: the line-count items, menu mode and Big Screen Mode, the question
// asked before a picture is cleared, the window's height with the controls below the console,
// and long and menu-mode pictures loaded, scrolled and saved whole.

#include "support/EditorFixture.h"
#include "support/FileTestUtil.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <map>

namespace {

using platform::TMsgResult;

// What the geometry commands leave, as the user sees it and as the other tools read it.
struct Shape {
    int lines;      // FMaxLines and the console's Rows
    int columns;    // the console's Columns
    int shown;      // FDispLines
    QString label;  // menumode's caption
    QString marked; // the one line-count item with the check mark; empty: none
    bool menuMode;  // "Menu Mode" marked, menumodetext shown, line-count items disabled
    bool big;       // "Big Screen Mode" marked, the tall window
};

class GeometryTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        platform::SetMessageHook([this](const platform::TMessageRequest& request) {
            Messages.push_back(request);
            return Answer;
        });
    }

    std::vector<QAction*> LineItems() {
        return {W().N25lines1,  W().N50Lines1,  W().N100Lines1,
                W().N255Lines1, W().N500Lines1, W().N1000Lines1};
    }
    QAction* LineItem(int lines) {
        for (QAction* item : LineItems())
            if (item->text() == QString("%1 Lines").arg(lines)) return item;
        return nullptr;
    }

    // Every check mark of every menu, by caption.
    std::map<QString, bool> Marks() {
        std::map<QString, bool> marks;
        for (QMenu* menu : {W().mnuFile, W().Image1, W().Modes1, W().PenTypes1, W().About1})
            for (QAction* item : menu->actions())
                if (item->isCheckable()) marks[item->text()] = item->isChecked();
        return marks;
    }

    // A picture on the screen, in every buffer line the document has, as typing leaves it.
    void Picture() {
        for (int line = 1; line <= W().FMaxLines; ++line) {
            Con().FBuffer[line].Cells[3].Ch = 'p';
            Con().FBuffer[line].Used = 1;
        }
        Con().MoveCursor(5, 4);
        W().SetScreenInUse(true);
        // A block-mode selection low on the screen.
        W().FSelX1 = 2, W().FSelY1 = 20, W().FSelX2 = 9, W().FSelY2 = Con().FDispLines;
        W().FSelected = true;
    }
    // Every line of the document is empty (lines past it are never shown, read or saved).
    bool Cleared() {
        for (int line = 1; line <= W().FMaxLines; ++line)
            if (Con().FBuffer[line].Cells[3].Ch != 0) return false;
        return true;
    }

    void ExpectShape(const Shape& s) {
        EXPECT_EQ(W().FMaxLines, s.lines);
        EXPECT_EQ(Con().Rows, s.lines);
        EXPECT_EQ(Con().Columns(), s.columns);
        EXPECT_EQ(Con().FDispLines, s.shown);
        EXPECT_EQ(Con().size(), QSize(s.columns * KCellWidth, s.shown * KCellHeight));
        EXPECT_EQ(Con().Surface().size(), Con().size());
        EXPECT_EQ(W().menumode->text(), s.label);
        for (QAction* item : LineItems()) {
            EXPECT_EQ(item->isChecked(), item->text() == s.marked) << item->text().toStdString();
            EXPECT_EQ(item->isEnabled(), !s.menuMode) << item->text().toStdString();
        }
        EXPECT_EQ(W().MenuMode1->isChecked(), s.menuMode);
        EXPECT_EQ(W().menumodetext->isHidden(), !s.menuMode);
        EXPECT_EQ(W().BigScreenMode1->isChecked(), s.big);
        EXPECT_EQ(W().centralWidget()->height(), s.big ? 692 : 392);
        // Every change starts the picture afresh.
        EXPECT_EQ(Con().FTopLine, 1);
        EXPECT_EQ(Con().CursorX(), 1);
        EXPECT_EQ(Con().CursorY(), 1);
        EXPECT_EQ(W().XYEdit->text(), "1 / 1");
        EXPECT_FALSE(ScreenInUse);
        // The rectangle may lie beyond the new screen: no block menu offers it.
        EXPECT_FALSE(W().FSelected);
        EXPECT_FALSE(W().mnuFileSave->isEnabled());
        EXPECT_FALSE(W().Clear1->isEnabled());
    }

    // The only question the geometry commands ask.
    void ExpectAskedOnce() {
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Text, "Changing the number of lines clears the screen. Continue?");
        EXPECT_EQ(Messages[0].Caption, "Warning");
        EXPECT_EQ(Messages[0].Icon, platform::TMsgIcon::None);
        EXPECT_EQ(Messages[0].Buttons, platform::TMsgButtons::OkCancel);
        Messages.clear();
    }

    TMsgResult Answer = TMsgResult::Ok;
};

Shape Lines(int n, bool big = false) {
    const int shown = n == 25 ? 25 : (big ? 50 : 25);
    return {n, 80, shown, QString("%1/80 Mode").arg(n), QString("%1 Lines").arg(n), false, big};
}
Shape MenuMode(bool big = false) {
    return {23, 79, 23, "23/79 Mode", "", true, big};
}

TEST_F(GeometryTest, EveryLineCountInBothWindowHeights) {
    ExpectShape(Lines(25));
    for (bool big : {false, true}) {
        if (big) {
            W().BigScreenMode1->trigger();
            ExpectShape(Lines(50, true));
        }
        for (int n : {100, 255, 1000, 50, 500, 25, 1000}) {
            SCOPED_TRACE(QString("%1 lines, big %2").arg(n).arg(big).toStdString());
            Picture();
            LineItem(n)->trigger();
            ExpectAskedOnce();
            ExpectShape(Lines(n, big));
            EXPECT_TRUE(Cleared());
        }
    }
    // "255 Lines" is 255, not 256: the cursor stops on line 255.
    LineItem(255)->trigger();
    ASSERT_TRUE(RunLoop({
        [&] {
            for (int i = 0; i < 300; ++i) Keys(Ext(80)); // Down, past the document's end
        },
        [&] {
            EXPECT_EQ(W().XYEdit->text(), "1 / 255");
            EXPECT_EQ(Con().FTopLine, 255 - 50 + 1);
        },
    }));
}

TEST_F(GeometryTest, MenuModeInAndOutInBothWindowHeights) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big screen" : "normal screen");
        LineItem(1000)->trigger();
        Picture();
        W().MenuMode1->trigger();
        ExpectAskedOnce();
        ExpectShape(MenuMode(big));
        EXPECT_TRUE(Cleared());

        // Without a picture nothing is asked; leaving gives 25 lines in 25 rows, also in the
        // tall window.
        W().MenuMode1->trigger();
        EXPECT_TRUE(Messages.empty());
        ExpectShape(Lines(25, big));

        if (!big) W().BigScreenMode1->trigger();
    }
}

TEST_F(GeometryTest, BigScreenModeAlwaysGivesFiftyOrTwentyFiveLines) {
    struct Case {
        const char* name;
        std::function<void()> before;
        Shape after;
    };
    const Case cases[] = {
        {"on from 1000 lines scrolled to the end",
         [&] {
             LineItem(1000)->trigger();
             Geometry(1000, 976, 7, 25);
         },
         Lines(50, true)},
        {"off from 100 lines", [&] { LineItem(100)->trigger(); }, Lines(25)},
        {"on from menu mode", [&] { W().MenuMode1->trigger(); }, Lines(25, true)},
        {"off from menu mode", [&] { W().MenuMode1->trigger(); }, Lines(25)},
        {"on from 25 lines", [] {}, Lines(50, true)},
        {"off from 50 lines", [] {}, Lines(25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        Picture();
        W().BigScreenMode1->trigger();
        ExpectAskedOnce();
        ExpectShape(c.after);
        EXPECT_TRUE(Cleared());
    }
    // In the tall window: "25 Lines" shows 25 rows, "100 Lines" 50 of its 100.
    W().BigScreenMode1->trigger();
    LineItem(25)->trigger();
    ExpectShape(Lines(25, true));
    LineItem(100)->trigger();
    ExpectShape(Lines(100, true));
}

TEST_F(GeometryTest, CancelKeepsThePictureTheGeometryAndEveryMark) {
    struct Case {
        const char* name;
        std::function<void()> start;
        QAction* TfrmDavoVavu::*command;
    };
    const Case cases[] = {
        {"100 Lines from 25", [] {}, &TfrmDavoVavu::N100Lines1},
        {"Menu Mode on", [] {}, &TfrmDavoVavu::MenuMode1},
        {"Big Screen on", [&] { LineItem(500)->trigger(); }, &TfrmDavoVavu::BigScreenMode1},
        {"Menu Mode off", [&] { W().MenuMode1->trigger(); }, &TfrmDavoVavu::MenuMode1},
        {"Big Screen on in menu mode", [&] { W().MenuMode1->trigger(); },
         &TfrmDavoVavu::BigScreenMode1},
        {"Big Screen off", [&] { W().BigScreenMode1->trigger(); }, &TfrmDavoVavu::BigScreenMode1},
        {"1000 Lines in the tall window", [&] { W().BigScreenMode1->trigger(); },
         &TfrmDavoVavu::N1000Lines1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture::TearDown();
        SetUp();
        c.start();
        Picture();
        Messages.clear();
        const auto marks = Marks();
        const int lines = W().FMaxLines, shown = Con().FDispLines, columns = Con().Columns();
        const QString label = W().menumode->text();
        const int height = W().centralWidget()->height();
        const QPoint bevel = W().Bevel2->pos();

        Answer = TMsgResult::Cancel;
        (W().*c.command)->trigger();
        ExpectAskedOnce();

        EXPECT_EQ(Marks(), marks);
        EXPECT_EQ(W().FMaxLines, lines);
        EXPECT_EQ(Con().Rows, lines);
        EXPECT_EQ(Con().FDispLines, shown);
        EXPECT_EQ(Con().Columns(), columns);
        EXPECT_EQ(W().menumode->text(), label);
        EXPECT_EQ(W().centralWidget()->height(), height);
        EXPECT_EQ(W().Bevel2->pos(), bevel);
        EXPECT_EQ(Con().CellChar(3, lines), 'p');
        EXPECT_EQ(Con().CursorX(), 5);
        EXPECT_EQ(Con().CursorY(), 4);
        EXPECT_TRUE(ScreenInUse);
        EXPECT_TRUE(W().FSelected);
        Answer = TMsgResult::Ok;
    }
}

TEST_F(GeometryTest, TheCountInForceDoesNothingAndAsksNothing) {
    Picture();
    W().N25lines1->trigger();
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Con().CursorX(), 5);
    EXPECT_EQ(Con().CellChar(3, 25), 'p');
    EXPECT_TRUE(ScreenInUse);
    EXPECT_TRUE(W().N25lines1->isChecked()) << "choosing it does not take its mark away";

    // After switching Big Screen Mode on, 50 lines are in force.
    W().BigScreenMode1->trigger();
    ExpectAskedOnce();
    Picture();
    W().N50Lines1->trigger();
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(ScreenInUse);
    EXPECT_EQ(Con().CellChar(3, 50), 'p');
    EXPECT_TRUE(W().N50Lines1->isChecked());
}

TEST_F(GeometryTest, NothingIsAskedWithoutAPicture) {
    const std::vector<std::function<void()>> withoutPicture = {
        [] {}, // right after start
        [&] {
            Picture();
            W().New1Click();
        },
        [&] {
            Picture();
            W().Clear1Click();
        },
        [&] {
            Picture();
            LineItem(100)->trigger();
        },
    };
    for (const auto& leave : withoutPicture) {
        leave();
        Messages.clear();
        ASSERT_FALSE(ScreenInUse);
        for (QAction* TfrmDavoVavu::*command :
             {&TfrmDavoVavu::MenuMode1, &TfrmDavoVavu::MenuMode1, &TfrmDavoVavu::BigScreenMode1,
              &TfrmDavoVavu::BigScreenMode1, &TfrmDavoVavu::N50Lines1, &TfrmDavoVavu::N1000Lines1})
            (W().*command)->trigger();
        EXPECT_TRUE(Messages.empty());
        ExpectShape(Lines(1000));
        LineItem(25)->trigger();
        EXPECT_TRUE(Messages.empty());
    }
}

TEST_F(GeometryTest, TheControlsBelowTheConsoleFollowTheWindowsBottomEdge) {
    QWidget* client = W().centralWidget();
    std::vector<std::pair<QWidget*, QPoint>> below;
    for (QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control != W().Bevel1 && control != W().Con) below.push_back({control, control->pos()});
    ASSERT_GE(below.size(), 17u);

    // On the shown window, with the keyboard loop running.
    std::vector<Step> steps;
    for (int round = 0; round < 2; ++round) {
        for (bool big : {true, false}) {
            steps.push_back([&, round, big] {
                SCOPED_TRACE((big ? "big screen, round " : "normal screen, round ") +
                             std::to_string(round));
                W().BigScreenMode1->trigger();
                QCoreApplication::processEvents();
                const int dy = big ? 600 - 300 : 0;
                EXPECT_EQ(client->size(), QSize(640, 392 + dy));
                // The window is exactly the menu bar above the client area.
                EXPECT_EQ(W().height(), W().menuBar()->height() + 392 + dy);
                EXPECT_EQ(W().minimumSize(), W().maximumSize());
                EXPECT_EQ(client->geometry().bottom(), W().height() - 1);
                // Switched on from menu mode (the second round), the document has 25 lines.
                EXPECT_EQ(W().Con->geometry(), QRect(0, 8, 640, big && round == 0 ? 600 : 300));
                for (const auto& [control, start] : below) {
                    EXPECT_EQ(control->pos(), start + QPoint(0, dy))
                        << control->metaObject()->className();
                    EXPECT_GT(control->y(), W().Con->geometry().bottom());
                    EXPECT_LE(control->geometry().bottom(), client->height() - 1);
                }
            });
        }
        // Menu mode keeps the window's height and the controls where they are.
        steps.push_back([&] {
            W().MenuMode1->trigger();
            QCoreApplication::processEvents();
            EXPECT_EQ(client->size(), QSize(640, 392));
            EXPECT_EQ(W().Con->geometry(), QRect(0, 8, 632, 276));
            for (const auto& [control, start] : below) EXPECT_EQ(control->pos(), start);
        });
    }
    ASSERT_TRUE(RunLoop(steps));
}

TEST_F(GeometryTest, TheCaptionTheColoursAndTheDocumentStay) {
    struct Case {
        const char* name;
        QAction* TfrmDavoVavu::*command;
        Shape after;
    };
    const Case cases[] = {
        {"1000 Lines", &TfrmDavoVavu::N1000Lines1, Lines(1000)},
        {"Big Screen on", &TfrmDavoVavu::BigScreenMode1, Lines(50, true)},
        {"Menu Mode on", &TfrmDavoVavu::MenuMode1, MenuMode(true)},
        {"Big Screen off from menu mode", &TfrmDavoVavu::BigScreenMode1, Lines(25)},
        {"255 Lines", &TfrmDavoVavu::N255Lines1, Lines(255)},
    };
    const QString path = "/art/logo.pcb";
    const QString caption = "Korvane - " + path;
    W().OpenDialog.FileName = path;
    W().OpenDialog.FilterIndex = 8;
    W().setWindowTitle(caption);
    // Yellow on dark blue, chosen in the boxes as the user chooses.
    W().ComboBoxEx1->setCurrentIndex(14);
    W().FGColorChange();
    W().ComboBoxEx2->setCurrentIndex(1);
    W().BGColorChange();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture();
        ASSERT_TRUE(W().mnuSave->isEnabled());
        (W().*c.command)->trigger();
        ExpectAskedOnce();
        ExpectShape(c.after);
        EXPECT_EQ(W().windowTitle(), caption);
        EXPECT_EQ(W().OpenDialog.FileName, path);
        EXPECT_EQ(W().OpenDialog.FilterIndex, 8);
        EXPECT_EQ(Con().TextAttr(), 0x1E);
        EXPECT_EQ(W().ComboBoxEx1->currentIndex(), 14);
        EXPECT_EQ(W().ComboBoxEx2->currentIndex(), 1);
        // Save is offered again only with the next picture, though the path is known.
        EXPECT_FALSE(W().mnuSave->isEnabled());
        EXPECT_FALSE(W().New1->isEnabled());
        EXPECT_FALSE(W().transform1->menuAction()->isEnabled());
        // The cleared screen shows the current background, every row of it.
        for (int row : {1, c.after.shown})
            EXPECT_EQ(CellPixel(c.after.columns, row), ConsolePalette[1]) << "row " << row;
        EXPECT_EQ(Con().CellAttr(1, c.after.lines), 0x1E);
    }
}

// Runs a handler on every message box once it is shown, from inside the box's own loop.
class TAnswerWhenShown : public QObject {
public:
    explicit TAnswerWhenShown(std::function<void(QMessageBox*)> handler)
        : FHandler(std::move(handler)) {
        qApp->installEventFilter(this);
    }
    ~TAnswerWhenShown() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                QTimer::singleShot(0, this, [this, box] { FHandler(box); });
        return false;
    }

private:
    std::function<void(QMessageBox*)> FHandler;
};

// The question as the user meets it: a real box over the window, after a real click on the
// menu item; closing it with Escape changes nothing, OK goes on.
TEST_F(GeometryTest, TheRealQuestionBoxAnsweredByTheKeyboardAndTheMouse) {
    platform::SetMessageHook(nullptr);
    struct Seen {
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::Information;
        QMessageBox::StandardButtons buttons;
    };
    std::vector<Seen> seen;
    // Answers the next box when it shows: OK with the mouse, or Escape, which closes it.
    bool answerOk = false;
    TAnswerWhenShown answerer([&](QMessageBox* box) {
        seen.push_back({box->text(), box->windowTitle(), box->icon(), box->standardButtons()});
        if (answerOk)
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    auto answer = [&](bool ok) { answerOk = ok; };
    // Chooses an item of a menu with the mouse, as from the menu bar.
    auto click = [&](QMenu* menu, QAction* item) {
        menu->popup(W().mapToGlobal(QPoint(0, 0)));
        QCoreApplication::processEvents();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QCoreApplication::processEvents();
        menu->hide();
    };
    ASSERT_TRUE(RunLoop({
        [&] { Keys("hi"); },
        [&] {
            ASSERT_TRUE(ScreenInUse);
            answer(false);
            click(W().Modes1, W().MenuMode1);
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].text, "Changing the number of lines clears the screen. Continue?");
            EXPECT_EQ(seen[0].title, "Warning");
            EXPECT_EQ(seen[0].icon, QMessageBox::NoIcon);
            EXPECT_EQ(seen[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
            EXPECT_FALSE(W().MenuMode1->isChecked());
            EXPECT_EQ(LineText(1), "hi");
            EXPECT_TRUE(ScreenInUse);

            answer(true);
            click(W().Modes1, W().MenuMode1);
            ASSERT_EQ(seen.size(), 2u);
            ExpectShape(MenuMode());
            EXPECT_EQ(LineText(1), "");
            Keys("m");
        },
        [&] {
            // Typed into the new 79-column screen; the line-count items cannot be chosen.
            EXPECT_EQ(LineText(1), "m");
            EXPECT_EQ(Con().Columns(), 79);
            click(W().Image1, W().N100Lines1);
            EXPECT_EQ(seen.size(), 2u);
            EXPECT_EQ(W().FMaxLines, 23);
            EXPECT_FALSE(W().N100Lines1->isChecked());
            EXPECT_EQ(LineText(1), "m");
        },
    }));
    EXPECT_TRUE(Messages.empty());
}

// Line k of the long picture: a full block, then "row k " and letters; at most 79 columns.
std::string RowText(int k) {
    std::string text = "\xdb"
                       "row " +
                       std::to_string(k) + ' ';
    while (int(text.size()) < 11 + k % 69) text += char('a' + text.size() % 26);
    return text;
}
// Each line in its own colour, bright on odd lines.
QByteArray LongPicture(int rows) {
    QByteArray file;
    for (int k = 1; k <= rows; ++k)
        file += "\x1b[0;" + QByteArray(k % 2 ? "1;" : "") + QByteArray::number(30 + k % 8) + "m" +
                QByteArray::fromStdString(RowText(k)) + "\r\n";
    return file;
}
int BlockColour(int k) {
    static const int ansiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return ansiToPc[k % 8] + (k % 2 ? 8 : 0);
}

class LongPictureTest : public GeometryTest {
protected:
    void Load(const QString& path) {
        W().OpenDialog.FilterIndex = 1; // ANSI
        W().OpenDialog.FileName = path;
        W().LoadScreen(path);
    }
    std::string SaveAscii(const QString& path) {
        W().OpenDialog.FileName = path;
        W().OpenDialog.FilterIndex = 12;
        W().SaveDialog.FileName = path;
        Messages.clear();
        W().SaveScreen();
        const QByteArray bytes = filetest::ReadAll(path);
        return std::string(bytes.constData(), std::size_t(bytes.size()));
    }
    QTemporaryDir Dir;
};

TEST_F(LongPictureTest, AThousandLineDocumentLoadsScrollsAndSavesAllRows) {
    const QString path = Dir.filePath("long.ans");
    filetest::WriteAll(path, LongPicture(142));
    LineItem(1000)->trigger();
    Load(path);

    for (int k = 1; k <= 142; ++k) ASSERT_EQ(LineText(k), RowText(k)) << k;
    EXPECT_EQ(LineText(143), "");
    // The view shows the picture's end.
    EXPECT_EQ(Con().FTopLine, 142 - 25 + 1);
    EXPECT_EQ(CellPixel(1, 25), ConsolePalette[BlockColour(142)]);

    ASSERT_TRUE(RunLoop({
        [&] {
            for (int i = 0; i < 6; ++i) Keys(Ext(73)); // PgUp to the top
        },
        [&] {
            EXPECT_EQ(Con().FTopLine, 1);
            for (int row = 1; row <= 25; ++row)
                EXPECT_EQ(CellPixel(1, row), ConsolePalette[BlockColour(row)]) << row;
            for (int i = 0; i < 130; ++i) Keys(Ext(80)); // Down, past the first screen
        },
        [&] {
            EXPECT_EQ(W().XYEdit->text(), "1 / 131");
            EXPECT_EQ(Con().FTopLine, 131 - 25 + 1);
            for (int row = 1; row <= 25; ++row)
                EXPECT_EQ(CellPixel(1, row), ConsolePalette[BlockColour(row + 106)]) << row;
        },
    }));

    std::string expected;
    for (int k = 1; k <= 142; ++k) expected += RowText(k) + "\r\n";
    EXPECT_EQ(SaveAscii(Dir.filePath("long.asc")), expected);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Saved 142 lines to " + Dir.filePath("long.asc"));
}

TEST_F(LongPictureTest, MenuModeLoadsAndSavesTwentyThreeLinesOfSeventyNineColumns) {
    // Thirty lines; the first is 85 characters long.
    QByteArray file = QByteArray(85, 'w') + "\r\n";
    for (int k = 2; k <= 30; ++k) file += "line " + QByteArray::number(k) + "\r\n";
    const QString path = Dir.filePath("menu.ans");
    filetest::WriteAll(path, file);
    W().MenuMode1->trigger();
    Load(path);

    // The console wraps after column 79, and the wrapped rest takes a line of the 23.
    EXPECT_EQ(LineText(1), std::string(79, 'w'));
    EXPECT_EQ(LineText(2), std::string(6, 'w'));
    for (int line = 3; line <= 23; ++line)
        EXPECT_EQ(LineText(line), "line " + std::to_string(line - 1)) << line;
    for (int line = 24; line <= KMaxLines; ++line) ASSERT_EQ(LineText(line), "") << line;
    EXPECT_EQ(Con().FTopLine, 1);

    // The full first row has no line end: its wrapped rest follows it directly.
    std::string expected = std::string(79, 'w') + std::string(6, 'w') + "\r\n";
    for (int k = 2; k <= 22; ++k) expected += "line " + std::to_string(k) + "\r\n";
    EXPECT_EQ(SaveAscii(Dir.filePath("menu.asc")), expected);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Saved 23 lines to " + Dir.filePath("menu.asc"));
}

} // namespace
