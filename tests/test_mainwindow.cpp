// The main window as the user meets it: its start-up state, its layout and menus, the
// commands New, Clear and Exit, the colour boxes and the caption rule.

#include "support/EditorFixture.h"

#include "tools/Unit2.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <set>

namespace {

// The first caption is the one at start and after Clear; the second replaces it once a picture is
// begun without a file.
const QString KTitle = "Korvane Win32 ver 1.3";
const QString KNewScreen = "Korvane - New Screen";

// The commands that need a picture, as the menus show them.
struct Commands {
    // Enabled(), KNone, KAllButSave and the expected values in the tests fill these flags by
    // position, so a change of order here must be made there too.
    bool save, saveAs, transform, clear, newScreen;
    bool operator==(const Commands&) const = default;
    // GoogleTest finds this through the argument's type and uses it in failure messages, which
    // then name the commands instead of dumping raw bytes.
    friend void PrintTo(const Commands& c, std::ostream* os) {
        *os << "{Save " << c.save << ", Save As " << c.saveAs << ", Transform " << c.transform
            << ", Clear " << c.clear << ", New " << c.newScreen << "}";
    }
};

class MainWindow : public EditorFixture {
protected:
    // Transform is a submenu and not a plain command, so its state is read from the action that
    // stands for it in the Image menu.
    Commands Enabled() {
        return {W().mnuSave->isEnabled(), W().mnuFileSave->isEnabled(),
                W().transform1->menuAction()->isEnabled(), W().Clear1->isEnabled(),
                W().New1->isEnabled()};
    }
    static constexpr Commands KNone{false, false, false, false, false};
    // The state of a picture that has no file name yet: Save has nowhere to write, while the other
    // four can be used.
    static constexpr Commands KAllButSave{false, true, true, true, true};

    // True if the lines from and to, and those between, hold no text and their cells are as a
    // clear in light grey on black leaves them. Lines and columns count from 1. After a clear in
    // another colour this gives false even though no text is left, since attribute 7 is part of
    // the test.
    bool LinesEmpty(int from, int to) {
        for (int line = from; line <= to; ++line) {
            if (Con().FBuffer[line].Used != 0) return false;
            for (int x = 1; x <= 80; ++x) {
                const TScreenCell& c = Con().FBuffer[line].Cells[x];
                if (c.Ch != 0 || c.Attr != 7 || c.Reserved != 0) return false;
            }
        }
        return true;
    }
};

TEST_F(MainWindow, StartsWithAnEmptyLightGreyOnBlackScreen) {
    EXPECT_EQ(W().windowTitle(), KTitle);
    EXPECT_EQ(W().XYEdit->text(), "1 / 1");
    EXPECT_EQ(W().ComboBoxEx1->currentText(), "Light Grey");
    EXPECT_EQ(W().ComboBoxEx1->currentIndex(), 7);
    EXPECT_EQ(W().ComboBoxEx2->currentText(), "Black");
    EXPECT_EQ(W().ComboBoxEx2->currentIndex(), 0);
    EXPECT_EQ(Con().TextAttr(), 7);
    EXPECT_EQ(W().ComboBox1->currentIndex(), 0);
    EXPECT_EQ(W().ComboBox1->currentText(), platform::FromCp437(CharSetRowText(0)));
    EXPECT_EQ(Enabled(), KNone);
    EXPECT_FALSE(ScreenInUse);
    EXPECT_EQ(W().menumode->text(), "25/80 Mode");
    // isHidden() reads the label's own state. isVisible() would also be false merely because the
    // window around it is not shown.
    for (QLabel* hidden : {W().CGLabel, W().blockmovelabel, W().menumodetext, W().antialiaslabel})
        EXPECT_TRUE(hidden->isHidden()) << hidden->text().toStdString();
    // Looks at the whole buffer and not just the 25 lines of the starting document, because a
    // larger document size brings the later lines into use.
    EXPECT_TRUE(LinesEmpty(1, KMaxLines));
    EXPECT_EQ(Con().CursorX(), 1);
    EXPECT_EQ(Con().CursorY(), 1);
    EXPECT_EQ(Con().FTopLine, 1);

    // Editor state.
    EXPECT_EQ(W().FMaxLines, 25);
    EXPECT_EQ(Con().Rows, 25);
    EXPECT_EQ(Con().FDispLines, 25);
    EXPECT_EQ(Con().Columns(), 80);
    EXPECT_EQ(PenChar, 219);
    EXPECT_EQ(PenChar2, 32);
    EXPECT_TRUE(W().FSolidPen);
    EXPECT_TRUE(W().FPenMode);
    for (bool off : {W().FLeftDown, W().FRightDown, W().FColorGrab, W().FAntiAlias, W().FCopyBlock,
                     W().FSelected, W().FBlockMoving})
        EXPECT_FALSE(off);
    for (int v : {W().FSelX1, W().FSelY1, W().FSelX2, W().FSelY2, W().FDestX1, W().FDestY1,
                  W().FDestX2, W().FDestY2})
        EXPECT_EQ(v, 0);
    EXPECT_TRUE(W().OpenDialog.FileName.isEmpty());
    EXPECT_EQ(W().OpenDialog.FilterIndex, 1);
    EXPECT_TRUE(W().SaveDialog.FileName.isEmpty());
    EXPECT_EQ(W().SaveDialog.FilterIndex, 1);

    // The settings folder exists, so that closing can write the settings file.
    EXPECT_TRUE(ProgramDir.endsWith('/'));
    // The folder must lie below the fixture's own directory, or running the tests would write
    // among the user's real settings.
    EXPECT_TRUE(ProgramDir.startsWith(ConfigDir->path()));
    EXPECT_TRUE(QFileInfo(ProgramDir).isDir());
    EXPECT_TRUE(Messages.empty());
}

TEST_F(MainWindow, ControlsSitWhereTheLayoutPutsThem) {
    struct Place {
        QWidget* widget;
        int x, y, w, h; // -1: as the control's text makes it
    };
    // Positions are relative to the client area below the menu bar. CGLabel and blockmovelabel
    // share one place on purpose of the table; both start hidden, so they do not cover each other
    // at start-up.
    const Place places[] = {
        {W().Bevel1, 0, 0, 640, -1},          {W().Con, 0, 8, 640, 300},
        {W().CGLabel, 8, 315, -1, -1},        {W().blockmovelabel, 8, 315, -1, -1},
        {W().menumodetext, 208, 315, -1, -1}, {W().antialiaslabel, 408, 315, -1, -1},
        {W().menumode, 560, 315, -1, -1},     {W().Bevel2, 0, 331, 640, -1},
        {W().Label4, 72, 346, -1, -1},        {W().Label5, 80, 369, -1, -1},
        {W().XYEdit, 8, 361, 56, -1},         {W().Label6, 264, 337, -1, -1},
        {W().Label3, 220, 353, 161, 17},      {W().ComboBox1, 216, 369, 177, -1},
        {W().Label1, 400, 345, -1, -1},       {W().ComboBoxEx1, 400, 361, 113, -1},
        {W().Label2, 520, 345, -1, -1},       {W().ComboBoxEx2, 520, 361, 105, -1},
    };
    QWidget* client = W().centralWidget();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->size(), QSize(640, 392));
    for (const Place& p : places) {
        // The lines below use the pointer, so a missing control has to end the test here.
        ASSERT_NE(p.widget, nullptr);
        SCOPED_TRACE(p.widget->metaObject()->className());
        EXPECT_EQ(p.widget->parentWidget(), client);
        EXPECT_EQ(p.widget->pos(), QPoint(p.x, p.y));
        if (p.w >= 0) {
            EXPECT_EQ(p.widget->width(), p.w);
        }
        if (p.h >= 0) {
            EXPECT_EQ(p.widget->height(), p.h);
        }
        // Nothing reaches past the client area.
        EXPECT_LE(p.widget->geometry().right(), 639);
        // QRect counts the last pixel as inside: bottom() is y plus height minus 1, so a client
        // 392 high ends at 391, just as one 640 wide ends at 639.
        EXPECT_LE(p.widget->geometry().bottom(), 391);
    }
    // The position box's label sits above it.
    EXPECT_EQ(W().XYEditLabel->text(), "X / Y");
    EXPECT_EQ(W().XYEditLabel->x(), 8);
    EXPECT_LE(W().XYEditLabel->geometry().bottom(), 361);

    // Texts and faces.
    EXPECT_EQ(W().Label6->text(), "Function Keys");
    EXPECT_EQ(W().Label1->text(), "Foreground");
    EXPECT_EQ(W().Label2->text(), "Background");
    EXPECT_EQ(W().Label3->text(), "1 2 3 4 5 6 7 8 9 10");
    EXPECT_EQ(W().Label4->text(), "Quennix Software");
    EXPECT_FALSE(W().Label5->text().isEmpty());
    // QFontInfo describes the font that was actually found. The QFont alone would just repeat what
    // was asked for, even if a proportional face had been put in its place.
    EXPECT_TRUE(QFontInfo(W().Label3->font()).fixedPitch());
    EXPECT_TRUE(QFontInfo(W().ComboBox1->font()).fixedPitch());
    const QFont maker = W().Label4->font();
    EXPECT_EQ(maker.pixelSize(), 16);
    EXPECT_TRUE(maker.bold());
    EXPECT_TRUE(maker.underline());
    EXPECT_EQ(W().Label4->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(W().Label4->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(W().menumodetext->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(W().font().pixelSize(), 11);

    // A fixed window: no maximise box, and it cannot be resized.
    EXPECT_FALSE(W().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(W().windowFlags() & Qt::WindowMinimizeButtonHint);
    W().show();
    // Showing the window sets off layout work and resize events, which have to run before the
    // sizes below mean anything.
    QCoreApplication::processEvents();
    EXPECT_EQ(W().minimumSize(), W().maximumSize());
    // The size was right before showing; this repeats the check after the real layout pass, where
    // the menu bar could have taken its height from the client area.
    EXPECT_EQ(W().centralWidget()->geometry().size(), QSize(640, 392));
    EXPECT_GE(W().width(), 640);
    EXPECT_GE(W().height(), 400);
    W().hide();
}

TEST_F(MainWindow, ColourBoxesNameEveryColourWithItsSwatch) {
    const char* const names[16] = {"Black",     "Dark Blue",     "Dark Green",  "Dark Cyan",
                                   "Dark Red",  "Dark Magenta",  "Brown",       "Light Grey",
                                   "Dark Grey", "Light Blue",    "Light Green", "Light Cyan",
                                   "Light Red", "Light Magenta", "Yellow",      "White"};
    // The swatches draw the palette's levels 168, 84 and 252 as 175, 80 and 255.
    const QRgb swatches[16] = {
        qRgb(0, 0, 0),     qRgb(0, 0, 175),    qRgb(0, 175, 0),    qRgb(0, 175, 175),
        qRgb(175, 0, 0),   qRgb(175, 0, 175),  qRgb(175, 80, 0),   qRgb(175, 175, 175),
        qRgb(80, 80, 80),  qRgb(80, 80, 255),  qRgb(80, 255, 80),  qRgb(80, 255, 255),
        qRgb(255, 80, 80), qRgb(255, 80, 255), qRgb(255, 255, 80), qRgb(255, 255, 255)};
    ASSERT_EQ(W().ComboBoxEx1->count(), 16);
    ASSERT_EQ(W().ComboBoxEx2->count(), 8);
    EXPECT_EQ(W().ComboBoxEx1->maxVisibleItems(), 8);
    EXPECT_FALSE(W().ComboBoxEx1->isEditable());
    EXPECT_FALSE(W().ComboBoxEx2->isEditable());
    for (int n = 0; n < 16; ++n) {
        SCOPED_TRACE(names[n]);
        EXPECT_EQ(W().ComboBoxEx1->itemText(n), names[n]);
        // The icon is rendered to an image so that the pixels the user sees are compared, and not
        // a colour stored beside them.
        const QImage swatch = W().ComboBoxEx1->itemIcon(n).pixmap(16, 16).toImage();
        // The corner at (15, 15) is read next and would lie outside a smaller image.
        ASSERT_EQ(swatch.size(), QSize(16, 16));
        // Two opposite corners and a point in the middle show that the colour fills the swatch
        // with no border. The alpha byte is forced to 255 before comparing, so an image format
        // without alpha gives the same value.
        for (QPoint p : {QPoint(0, 0), QPoint(8, 8), QPoint(15, 15)})
            EXPECT_EQ(swatch.pixel(p) | 0xff000000u, swatches[n]);
        // The background box offers just the first eight colours, with the same names and swatches
        // as the foreground box.
        if (n < 8) {
            EXPECT_EQ(W().ComboBoxEx2->itemText(n), names[n]);
            EXPECT_EQ(W().ComboBoxEx2->itemIcon(n).pixmap(16, 16).toImage().pixel(8, 8) |
                          0xff000000u,
                      swatches[n]);
        }
    }

    ASSERT_EQ(W().ComboBox1->count(), 16);
    EXPECT_FALSE(W().ComboBox1->isEditable());
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(W().ComboBox1->itemText(row), platform::FromCp437(CharSetRowText(row)));
        EXPECT_EQ(W().ComboBox1->itemText(row).size(), 19);
    }
}

TEST_F(MainWindow, MenuTreeWithCaptionsAndStartStates) {
    QList<QAction*> menus = W().menuBar()->actions();
    ASSERT_EQ(menus.size(), 5);
    const QMenu* expectedMenus[] = {W().mnuFile, W().Image1, W().Modes1, W().PenTypes1, W().About1};
    const char* menuCaptions[] = {"&File", "Image", "Modes", "Pen Types", "Info"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(menus[i]->menu(), expectedMenus[i]);
        EXPECT_EQ(menus[i]->text(), menuCaptions[i]);
    }

    // Flags that can be combined. Plain is zero and stands for a visible, enabled item without a
    // check mark; Checked implies Checkable, which the check below takes into account.
    enum { Plain = 0, Disabled = 1, Hidden = 2, Checkable = 4, Checked = 8 };
    struct Item {
        QAction* action;
        const char* caption; // nullptr: a separator
        int state;
    };
    // Compares a menu with its expected items in order. A failed ASSERT leaves this lambda and not
    // the test, so the menus after it are still checked.
    auto check = [](QMenu* menu, std::vector<Item> items) {
        SCOPED_TRACE(menu->title().toStdString());
        const QList<QAction*> actions = menu->actions();
        // The loop indexes actions by the position in items, so unequal counts must stop here.
        ASSERT_EQ(actions.size(), qsizetype(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            SCOPED_TRACE(it.caption ? it.caption : "-");
            // Compares the action itself and not just its caption, which ties the member the
            // program uses to the place where the user finds it.
            EXPECT_EQ(actions[i], it.action);
            EXPECT_EQ(it.action->isSeparator(), it.caption == nullptr);
            if (it.caption) {
                EXPECT_EQ(it.action->text(), it.caption);
            }
            EXPECT_EQ(it.action->isVisible(), !(it.state & Hidden));
            // A hidden action always reads as disabled.
            if (!(it.state & Hidden)) {
                EXPECT_EQ(it.action->isEnabled(), !(it.state & Disabled));
            }
            EXPECT_EQ(it.action->isCheckable(), bool(it.state & (Checkable | Checked)));
            EXPECT_EQ(it.action->isChecked(), bool(it.state & Checked));
        }
    };
    TfrmDavoVavu& w = W();
    check(w.mnuFile, {{w.New1, "New", Disabled},
                      {w.mnuFileOpen, "&Open", Plain},
                      {w.mnuSave, "&Save", Disabled},
                      {w.mnuFileSave, "S&ave As", Disabled},
                      {w.N1, nullptr, Hidden},
                      {w.ClearHistory1, "Clear History", Disabled},
                      {w.file11, "", Hidden},
                      {w.file21, "", Hidden},
                      {w.file31, "", Hidden},
                      {w.file41, "", Hidden},
                      {w.file51, "", Hidden},
                      {w.mnuSep1, nullptr, Plain},
                      {w.mnuFileExit, "E&xit", Plain}});
    // The check mark at 25 Lines agrees with the document size of 25 that the start-up test
    // expects.
    check(w.Image1, {{w.transform1->menuAction(), "Transform", Disabled},
                     {w.Clear1, "Clear", Disabled},
                     {w.N2, nullptr, Plain},
                     {w.N25lines1, "25 Lines", Checked},
                     {w.N50Lines1, "50 Lines", Checkable},
                     {w.N100Lines1, "100 Lines", Checkable},
                     {w.N255Lines1, "255 Lines", Checkable},
                     {w.N500Lines1, "500 Lines", Checkable},
                     {w.N1000Lines1, "1000 Lines", Checkable}});
    // The member names are easily confused: ColorInvert1 is the vertical flip, while InvertColors1
    // inverts the foreground. Go by the captions.
    check(w.transform1, {{w.Flip1, "Flip &Horizontal", Plain},
                         {w.ColorInvert1, "Flip &Vertical", Plain},
                         {w.InvertColors1, "Invert &Foreground", Plain},
                         {w.InvertBackground1, "Invert &Background", Plain}});
    check(w.Modes1, {{w.PenMode1, "Pen Mode", Checked},
                     {w.BlockMode1, "Block Mode", Checkable},
                     {w.N3, nullptr, Plain},
                     {w.ColorGrab1, "Color Grab", Checkable},
                     {w.MenuMode1, "Menu Mode", Checkable},
                     {w.BigScreenMode1, "Big Screen Mode", Checkable}});
    check(w.PenTypes1, {{w.Pen11, "Pen 1", Checked},
                        {w.Pen21, "Pen 2", Checkable},
                        {w.Pen31, "Pen 3", Checkable},
                        {w.Pen41, "Pen 4", Checkable},
                        {w.Pen51, "Pen 5", Checkable},
                        {w.Pen61, "Pen 6", Checkable},
                        {w.Pen12, "Checkered Pen 1", Checkable},
                        {w.Pen22, "Checkered Pen 2", Checkable},
                        {w.Other1, "Other", Checkable},
                        {w.N5, nullptr, Plain},
                        {w.Antialiased1, "Anti-aliased", Checkable}});
    check(w.About1, {{w.About2, "About", Plain}, {w.WhatsNew1, "What's New", Plain}});

    // Pictures stand beside New, Open and Save As, the two flips and the eight pens only.
    const std::set<QAction*> pictured = {
        w.New1,  w.mnuFileOpen, w.mnuFileSave, w.Flip1, w.ColorInvert1, w.Pen11, w.Pen21,
        w.Pen31, w.Pen41,       w.Pen51,       w.Pen61, w.Pen12,        w.Pen22};
    for (QAction* title : menus) {
        SCOPED_TRACE(title->text().toStdString());
        EXPECT_TRUE(title->icon().isNull());
        std::vector<QAction*> items;
        for (QAction* item : title->menu()->actions()) {
            // A submenu's own action goes into the list as well, but the loop below passes over
            // it; its icon is checked right here.
            items.push_back(item);
            if (QMenu* sub = item->menu()) {
                EXPECT_TRUE(item->icon().isNull());
                for (QAction* inner : sub->actions()) items.push_back(inner);
            }
        }
        for (QAction* item : items) {
            if (item->isSeparator() || item->menu()) continue;
            SCOPED_TRACE(item->text().toStdString());
            // Works in both directions: a listed item without a picture fails, and so does an
            // unlisted item that has one.
            EXPECT_EQ(!item->icon().isNull(), pictured.count(item) == 1);
            if (pictured.count(item)) {
                // An icon can be non-null and still produce no pixmap, for instance when its image
                // could not be loaded.
                EXPECT_FALSE(item->icon().pixmap(16, 16).isNull());
            }
        }
    }
}

TEST_F(MainWindow, ScreenInUseEnablesCommandsAndNamesANewScreen) {
    struct Case {
        const char* caption;
        const char* fileName;
        bool value;
        const char* captionAfter;
        bool saveAfter;
    };
    const Case cases[] = {
        {"Korvane Win32 ver 1.3", "", true, "Korvane - New Screen", false},
        {"Korvane - /art/logo.ans", "/art/logo.ans", true, "Korvane - /art/logo.ans", true},
        {"Korvane - /art/logo.ans", "/art/logo.ans", false, "Korvane - /art/logo.ans", false},
        {"Korvane - New Screen", "", false, "Korvane - New Screen", false},
        // Only the exact start caption turns into the new-screen caption.
        {"Korvane Win32 ver 1.3 ", "", true, "Korvane Win32 ver 1.3 ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + (c.value ? " / true" : " / false"));
        W().setWindowTitle(c.caption);
        W().OpenDialog.FileName = c.fileName;
        // Starts from the opposite value so that the call under test is a real change. For a false
        // case this passes through true, which would rename the start caption; the false cases
        // therefore begin with other captions.
        W().SetScreenInUse(!c.value);
        W().SetScreenInUse(c.value);
        EXPECT_EQ(ScreenInUse, c.value);
        EXPECT_EQ(W().windowTitle(), c.captionAfter);
        // Save needs both a picture and a file name, so it has a column of its own. The other four
        // simply follow the value.
        const Commands expected{c.saveAfter, c.value, c.value, c.value, c.value};
        EXPECT_EQ(Enabled(), expected);
    }
}

TEST_F(MainWindow, NewEmptiesTheScreenAndKeepsViewColoursAndCaption) {
    Geometry(100, 30, 7, 9);
    Con().SetForeground(14);
    // Setting the index from code leaves the console's colour alone, so box and console are set
    // separately to agree.
    W().ComboBoxEx1->setCurrentIndex(14);
    Con().WriteText("xyz");
    // Makes sure that there was text at the expected place; without it, the checks for emptiness
    // could pass on a screen that was never written.
    ASSERT_EQ(Con().CellChar(7, 38), 'x');
    W().OpenDialog.FileName = "/art/logo.ans";
    W().setWindowTitle("Korvane - /art/logo.ans");
    W().SetScreenInUse(true);

    W().New1->trigger();

    // The first line, the line with the text and the last line. The first and the last lie outside
    // the rows in view, so New must clear more than what is shown.
    for (int line : {1, 38, 100}) {
        EXPECT_EQ(Con().FBuffer[line].Used, 0) << line;
        EXPECT_EQ(Con().CellChar(7, line), 0) << line;
    }
    EXPECT_EQ(Con().CellAttr(7, 38), 14) << "cleared in the current attribute";
    EXPECT_EQ(CellPixel(7, 9) | 0xff000000u, ConsolePalette[0]);
    EXPECT_EQ(Con().CursorX(), 1);
    EXPECT_EQ(Con().CursorY(), 1);
    EXPECT_EQ(Con().FTopLine, 30);
    EXPECT_EQ(W().FMaxLines, 100);
    EXPECT_EQ(Con().TextAttr(), 14);
    EXPECT_EQ(W().ComboBoxEx1->currentIndex(), 14);
    EXPECT_EQ(W().windowTitle(), "Korvane - /art/logo.ans");
    EXPECT_EQ(W().OpenDialog.FileName, "/art/logo.ans");
    EXPECT_FALSE(ScreenInUse);
    EXPECT_EQ(Enabled(), KNone);
}

TEST_F(MainWindow, ClearGoesBackToLightGreyOnBlackAndTheStartCaption) {
    // Keys sent in one step are read and drawn by the time the next step runs. That is why a check
    // of what they drew belongs in the following step.
    ASSERT_TRUE(RunLoop({
        [&] {
            // Yellow on blue, chosen in the boxes.
            W().ComboBoxEx1->setFocus();
            QTest::keyClick(W().ComboBoxEx1, Qt::Key_Y);
            // The letter picks an entry by its first character. Coming from Black, the next one
            // with a D is Dark Blue.
            QTest::keyClick(W().ComboBoxEx2, Qt::Key_D);
            ASSERT_EQ(W().ComboBoxEx2->currentText(), "Dark Blue");
            Keys("abc");
        },
        [&] {
            // The background is in the high four bits and the foreground in the low four: blue 1
            // and yellow 14 give 1 * 16 + 14 = 0x1E.
            ASSERT_EQ(Con().CellAttr(1, 1), 0x1E);
            EXPECT_EQ(W().windowTitle(), KNewScreen);
            EXPECT_EQ(Enabled(), KAllButSave);
            W().Clear1->trigger();
            // Unlike New, which keeps the caption, colours and view, Clear goes back to the start
            // caption and the start colours.
            EXPECT_EQ(W().windowTitle(), KTitle);
            EXPECT_EQ(Enabled(), KNone);
            EXPECT_FALSE(ScreenInUse);
            EXPECT_EQ(W().ComboBoxEx1->currentText(), "Light Grey");
            EXPECT_EQ(W().ComboBoxEx2->currentText(), "Black");
            EXPECT_EQ(Con().TextAttr(), 7);
            EXPECT_TRUE(LinesEmpty(1, 25));
            // Columns 1 and 2 had letters on blue and column 80 was untouched; after Clear they
            // must look alike.
            for (int x : {1, 2, 80}) EXPECT_EQ(CellPixel(x, 1), ConsolePalette[0]);
            Keys("d");
        },
        [&] {
            // Clear put the cursor home.
            EXPECT_EQ(Con().CellChar(1, 1), 'd');
            EXPECT_EQ(Con().CellAttr(1, 1), 7);
            EXPECT_EQ(W().windowTitle(), KNewScreen);
        },
    }));
}

TEST_F(MainWindow, ChoosingAColourSetsItAndHandsTheKeysBackToTheConsole) {
    ASSERT_TRUE(RunLoop({
        [&] {
            // From code: the box shows the entry, the console keeps its colour.
            W().ComboBoxEx1->setCurrentIndex(3);
            W().ComboBoxEx2->setCurrentIndex(4);
            W().ComboBox1->setCurrentIndex(5);
            EXPECT_EQ(Con().TextAttr(), 7);

            W().ComboBoxEx1->setFocus();
            QTest::keyClick(W().ComboBoxEx1, Qt::Key_Y); // the user picks "Yellow"
            EXPECT_EQ(W().ComboBoxEx1->currentText(), "Yellow");
            // Had the index 4 set from code reached the console, this would be 4 * 16 + 14 = 78.
            EXPECT_EQ(Con().TextAttr(), 14); // the background box was only set from code
            EXPECT_EQ(W().focusWidget(), W().Con);
            // The next key goes into the picture.
            QTest::keyClick(W().focusWidget(), Qt::Key_B);
        },
        [&] {
            EXPECT_EQ(Con().CellChar(1, 1), 'b');
            EXPECT_EQ(Con().CellAttr(1, 1), 14);
            EXPECT_EQ(W().XYEdit->text(), "2 / 1");

            W().ComboBoxEx2->setFocus();
            QTest::keyClick(W().ComboBoxEx2, Qt::Key_B); // "Brown"
            // The foreground 14 comes from the earlier pick of Yellow; choosing a background must
            // leave it in place.
            EXPECT_EQ(Con().TextAttr(), 6 * 16 + 14);
            EXPECT_EQ(W().focusWidget(), W().Con);

            W().ComboBox1->setFocus();
            // Row 5 was set from code above, so one step down lands on row 6, and this time it
            // counts as the user's choice.
            QTest::keyClick(W().ComboBox1, Qt::Key_Down);
            EXPECT_EQ(W().ComboBox1->currentIndex(), 6);
            EXPECT_EQ(W().focusWidget(), W().Con);
            // 59 is the scan code of F1, which types the first character of the chosen row; the
            // next step compares it with CharSets[6][0].
            Keys(Ext(59));
        },
        [&] { EXPECT_EQ(Con().CellChar(2, 1), CharSets[6][0]); },
    }));
}

// A list opened and closed again without a choice (Esc) also hands the keys back: the next
// letter goes into the picture instead of picking the entry it starts ("b" would pick
// "Black" and type the rest black on black).
TEST_F(MainWindow, AColourListClosedWithoutAChoiceHandsTheKeysBackToTheConsole) {
    // The steps run inside RunLoop, after the for loop has ended. The box is therefore captured by
    // value, while column is shared by reference and outlives them.
    std::vector<Step> steps;
    int column = 1;
    for (QComboBox* box : {W().ComboBoxEx1, W().ComboBoxEx2, W().ComboBox1}) {
        steps.push_back([&, box] {
            W().activateWindow();
            box->setFocus();
            box->showPopup();
            ASSERT_TRUE(box->view()->isVisible());
            // The open list has the keyboard, so Esc is sent to the list and not to the box.
            QTest::keyClick(box->view(), Qt::Key_Escape);
            EXPECT_FALSE(box->view()->isVisible());
            EXPECT_EQ(W().focusWidget(), W().Con) << box->objectName().toStdString();
            QTest::keyClick(W().focusWidget(), Qt::Key_B);
        });
        steps.push_back([&, box] {
            EXPECT_EQ(Con().CellChar(column, 1), 'b');
            // Attribute 7 and the unchanged indexes show that the letter was typed as text. Taken
            // by a box, it could have picked an entry beginning with B.
            EXPECT_EQ(Con().CellAttr(column, 1), 7);
            EXPECT_EQ(W().ComboBoxEx1->currentIndex(), 7);
            EXPECT_EQ(W().ComboBoxEx2->currentIndex(), 0);
            EXPECT_EQ(W().ComboBox1->currentIndex(), 0);
            // Moves on after the check, so the three boxes type their letters in columns 1, 2 and
            // 3.
            ++column;
        });
    }
    ASSERT_TRUE(RunLoop(steps));
}

TEST_F(MainWindow, PositionBoxTakesSevenTypedCharactersButShowsLongerPositions) {
    W().XYEdit->clear();
    // The eighth and ninth characters are dropped by the limit on typing.
    QTest::keyClicks(W().XYEdit, "123456789");
    EXPECT_EQ(W().XYEdit->text(), "1234567");
    Geometry(1000, 976, 80, 25);
    W().ShowPosition();
    EXPECT_EQ(W().XYEdit->text(), "80 / 1000");
    // Deleting must work above the limit, otherwise a long position could not be shortened by
    // hand. Nine characters become eight.
    QTest::keyClick(W().XYEdit, Qt::Key_Backspace);
    EXPECT_EQ(W().XYEdit->text(), "80 / 100");
    // Over seven characters a typed one cannot take the place of a selected one either.
    W().XYEdit->setSelection(0, 1);
    // Replacing one of eight characters leaves eight, still over the limit, so the key is refused
    // and the selected character must stay.
    QTest::keyClick(W().XYEdit, Qt::Key_9);
    EXPECT_EQ(W().XYEdit->text(), "80 / 100");
    W().XYEdit->end(false);
    QTest::keyClick(W().XYEdit, Qt::Key_9);
    EXPECT_EQ(W().XYEdit->text(), "80 / 100");
    // Shortened to seven, the user's own typing counts again.
    W().XYEdit->setSelection(0, 2);
    // Two of the eight characters are selected and one replaces them: 8 - 2 + 1 = 7, which fits
    // the limit again.
    QTest::keyClick(W().XYEdit, Qt::Key_7);
    EXPECT_EQ(W().XYEdit->text(), "7 / 100");
    QTest::keyClick(W().XYEdit, Qt::Key_5);
    EXPECT_EQ(W().XYEdit->text(), "7 / 100") << "eight characters: one too many";
}

// Alt with a letter is also how the keyboard opens a menu: the console still queues the key's
// code, and the menu whose title has that access letter opens.
TEST_F(MainWindow, AltLetterQueuesItsCodeAndOpensTheMenuWithThatLetter) {
    struct Case {
        Qt::Key key;
        char code;
        // A pointer to a member lets the table name a menu without a window; W().*c.opens finds
        // the actual menu when a step runs.
        QMenu* TfrmDavoVavu::*opens; // nullptr: no menu title has the letter
    };
    const Case cases[] = {
        {Qt::Key_F, 33, &TfrmDavoVavu::mnuFile},
        {Qt::Key_M, 50, nullptr}, // "Modes" has no access letter
        {Qt::Key_X, 45, nullptr}, // "E&xit" is the letter of an item, not of a title
    };
    // Looks at the five menus and not just the expected one, so a wrong menu opening is caught
    // too. With a null opens, they must all be closed.
    auto expectOpen = [&](const Case& c) {
        for (QMenu* menu : {W().mnuFile, W().Image1, W().Modes1, W().PenTypes1, W().About1})
            EXPECT_EQ(menu->isVisible(), c.opens && menu == W().*c.opens)
                << menu->title().toStdString();
    };
    std::vector<Step> steps;
    for (const Case& c : cases) {
        const std::string name = QKeySequence(c.key).toString().toStdString();
        steps.push_back([&, c, name] {
            SCOPED_TRACE(name);
            ASSERT_EQ(W().focusWidget(), W().Con);
            QTest::keyClick(W().Con, c.key, Qt::AltModifier);
            // Read directly from the queue, before the keyboard loop gets to run and take the
            // bytes. The braces make a string of two characters, so the leading zero is kept.
            EXPECT_EQ(Con().FKeyBuffer, std::string({'\0', c.code}));
            expectOpen(c);
        });
        // The keyboard loop has read the code and waits again: the menu stays open for the user.
        steps.push_back([&, c, name] {
            SCOPED_TRACE(name);
            EXPECT_TRUE(Con().FKeyBuffer.empty());
            expectOpen(c);
            // An open menu takes the keyboard, so it has to go before the next case presses its
            // key at the console.
            if (c.opens) (W().*c.opens)->close();
        });
    }
    ASSERT_TRUE(RunLoop(steps));
}

class Closing : public MainWindow {
protected:
    // An unsaved picture on the screen, then the window closed by close.
    void CloseWithUnsavedPicture(const std::function<void()>& close) {
        // Noted inside the step, right after closing. Looking after RunLoop returns could not tell
        // whether the close itself ended the program or the loop ended in some other way.
        bool closedInLoop = false;
        EXPECT_TRUE(RunLoop({
            [&] { Keys("unsaved"); },
            [&] {
                // Confirms that the typed text counts as a picture in use, since closing an empty
                // screen would say nothing about unsaved work.
                ASSERT_TRUE(ScreenInUse);
                close();
                closedInLoop = platform::Application::Instance().Terminated();
            },
        }));
        EXPECT_TRUE(closedInLoop);
        EXPECT_FALSE(W().isVisible());
        EXPECT_TRUE(Messages.empty()) << "closing asks nothing";
        // Closing must still write the settings although the picture is dropped without a
        // question.
        EXPECT_TRUE(QFileInfo::exists(ProgramDir + "korvane.ini"));
    }
};

TEST_F(Closing, FileExitEndsTheLoopWithoutAQuestionAndKeepsTheSettings) {
    CloseWithUnsavedPicture([&] { W().mnuFileExit->trigger(); });
}

TEST_F(Closing, TheCloseBoxDoesTheSame) {
    // close() sends the window the same close event as its close box, so this path is tested
    // without the menu command.
    CloseWithUnsavedPicture([&] { W().close(); });
}

} // namespace
