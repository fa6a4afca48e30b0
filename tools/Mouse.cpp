// Mouse painting, erasing and selecting on the console, the pens of the Pen Types menu, the
// pen and block modes and the colour grab of the Modes menu.
#include "window/MainForm.h"

#include "console/Glyphs.h"
#include "tools/Unit2.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

#include <string>

namespace {

// A pixel position's cell. Division truncates toward zero, so the 7 pixels left of the console
// still count as column 1 and the 11 above it as row 1.
struct TCell {
    int X;
    int Y;
};
TCell CellAt(int x, int y) {
    return {x / KCellWidth + 1, y / KCellHeight + 1};
}

bool OnShownScreen(const TMConsole& con, TCell cell) {
    return cell.X >= 1 && cell.X <= con.Columns() && cell.Y >= 1 && cell.Y <= con.FDispLines;
}

// Marks the buffer line that screen row `row` shows as holding picture.
void MarkUsed(TMConsole& con, int row) {
    const int line = row + con.FTopLine - 1;
    if (line >= 1 && line <= KMaxLines) con.FBuffer[line].Used = 1;
}

void Erase(TMConsole& con, TCell cell) {
    con.WriteAt(" ", std::uint8_t(cell.X), cell.Y, 0);
    MarkUsed(con, cell.Y);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The console's mouse events

void TfrmDavoVavu::ConMouseDown(TMConsole*, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                                int y) {
    const TCell cell = CellAt(x, y);
    // While another button is held the console hears presses beyond its edges too.
    if (!OnShownScreen(*Con, cell)) return;
    const int x0 = Con->CursorX();
    const int y0 = Con->CursorY();
    Con->MoveCursor(cell.X, cell.Y);
    ShowPosition();

    if (button == Qt::LeftButton) {
        if (FColorGrab) {
            const std::uint8_t a =
                Con->CellAttr(Con->CursorX(), Con->CursorY() + Con->FTopLine - 1);
            Con->SetForeground(a & 15);
            Con->SetBackground(a >> 4);
            ComboBoxEx1->setCurrentIndex(a & 15);
            // A blink bit gives 8..15, which the console shows as 0..7: the box shows that
            // colour, as after Alt+U, so that Backspace later restores it.
            ComboBoxEx2->setCurrentIndex((a >> 4) & 7);
            Con->MoveCursor(x0, y0);
            FColorGrab = false;
            ColorGrab1->setChecked(false);
            ShowPosition();
            Con->unsetCursor();
            CGLabel->hide();
            // FLeftDown stays clear: a drag after the grab click changes nothing.
            return;
        }
        if (FSelected) {
            DrawSelectionNormal();
            FSelected = false;
        }
        // Painting starts with the first move, not with the press.
        FLeftDown = true;
        if (!FPenMode) {
            FSelX1 = FSelX2 = cell.X;
            FSelY1 = FSelY2 = cell.Y;
        }
    } else if (button == Qt::RightButton) {
        if (FBlockMoving) return;
        if (FPenMode) {
            FRightDown = true;
            Erase(*Con, cell);
        } else if (FSelected) {
            const QPoint corner = frameGeometry().topLeft();
            // The chosen item's handler runs once the menu has closed.
            rightclickmenu->exec(QPoint(corner.x() + x + 8, corner.y() + y + 30));
        }
    }
}

void TfrmDavoVavu::ConMouseMove(TMConsole*, Qt::KeyboardModifiers, int x, int y) {
    if (!FBlockMoving && !FLeftDown && !FRightDown) return;
    TCell cell = CellAt(x, y);
    bool onScreen = true;
    if (OnShownScreen(*Con, cell)) {
        Con->MoveCursor(cell.X, cell.Y);
    } else {
        // Beyond the edge the move acts again on the cell the last one reached, which leaves
        // it as it was; so a drag never writes outside the shown screen.
        cell = {Con->CursorX(), Con->CursorY()};
        onScreen = OnShownScreen(*Con, cell);
    }
    ShowPosition();

    if (onScreen) {
        if (FLeftDown && FPenMode) {
            std::uint8_t attr = Con->TextAttr();
            if (FAntiAlias) attr ^= 8;
            // Checkered pens alternate by the screen column.
            const std::uint8_t ch = (FSolidPen || cell.X % 2 == 1) ? PenChar : PenChar2;
            Con->WriteAt(std::string(1, char(ch)), std::uint8_t(cell.X), cell.Y, attr);
            MarkUsed(*Con, cell.Y);
        } else if (FLeftDown) {
            FSelected = true;
            // Still sees the previous corner, so it takes the previous highlight away.
            DrawSelectionNormal();
            HighlightRect(FSelX1, FSelY1, cell.X, cell.Y);
            FSelX2 = cell.X;
            FSelY2 = cell.Y;
        } else if (FRightDown) {
            Erase(*Con, cell);
        }
    }
    SetScreenInUse(true);
}

void TfrmDavoVavu::ConMouseUp(TMConsole*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    FLeftDown = false;
    FRightDown = false;
    const TCell cell = CellAt(x, y);
    // The highlight is not redrawn: the corner only moves to where the button came up.
    if (FSelected && OnShownScreen(*Con, cell)) {
        FSelX2 = cell.X;
        FSelY2 = cell.Y;
    }
}

// ---------------------------------------------------------------------------------------------
// Pen Types

namespace {

// Exactly one pen item carries the check mark.
void CheckPen(TfrmDavoVavu& w, QAction* chosen) {
    for (QAction* item :
         {w.Pen11, w.Pen21, w.Pen31, w.Pen41, w.Pen51, w.Pen61, w.Pen12, w.Pen22, w.Other1})
        item->setChecked(item == chosen);
}

void SolidPen(TfrmDavoVavu& w, QAction* item, std::uint8_t ch) {
    w.FSolidPen = true;
    CheckPen(w, item);
    PenChar = ch;
}

void CheckeredPen(TfrmDavoVavu& w, QAction* item, std::uint8_t odd, std::uint8_t even) {
    w.FSolidPen = false;
    CheckPen(w, item);
    PenChar = odd;
    PenChar2 = even;
}

} // namespace

void TfrmDavoVavu::Pen11Click() {
    SolidPen(*this, Pen11, 219); // full block
}
void TfrmDavoVavu::Pen21Click() {
    SolidPen(*this, Pen21, 178); // dark shade
}
void TfrmDavoVavu::Pen31Click() {
    SolidPen(*this, Pen31, 177); // medium shade
}
void TfrmDavoVavu::Pen41Click() {
    SolidPen(*this, Pen41, 176); // light shade
}
void TfrmDavoVavu::Pen51Click() {
    SolidPen(*this, Pen51, 220); // lower half block
}
void TfrmDavoVavu::Pen61Click() {
    SolidPen(*this, Pen61, 223); // upper half block
}
void TfrmDavoVavu::Pen12Click() {
    CheckeredPen(*this, Pen12, 220, 223); // lower and upper half blocks
}
void TfrmDavoVavu::Pen22Click() {
    CheckeredPen(*this, Pen22, 222, 221); // right and left half blocks
}

void TfrmDavoVavu::Other1Click() {
    // The pen goes on painting the character in force until the chooser's "Ok".
    FSolidPen = true;
    CheckPen(*this, Other1);
    if (Form2) Form2->show();
}

void TfrmDavoVavu::Antialiased1Click() {
    FAntiAlias = !FAntiAlias;
    Antialiased1->setChecked(FAntiAlias);
    antialiaslabel->setVisible(FAntiAlias);
}

void TfrmDavoVavu::DrawPenPictures() {
    // A solid pen's picture is two cells of its character, a checkered pen's its two
    // characters side by side: what a stroke over two columns leaves.
    const struct {
        QAction* Item;
        std::uint8_t Odd, Even;
    } pens[] = {{Pen11, 219, 219}, {Pen21, 178, 178}, {Pen31, 177, 177}, {Pen41, 176, 176},
                {Pen51, 220, 220}, {Pen61, 223, 223}, {Pen12, 220, 223}, {Pen22, 222, 221}};
    // In the console's start-up colours, light grey on black.
    for (const auto& pen : pens) {
        const TScreenCell cells[2] = {{pen.Odd, 7, 0}, {pen.Even, 7, 0}};
        pen.Item->setIcon(GlyphIcon(cells, 2));
    }
}

// ---------------------------------------------------------------------------------------------
// Modes

void TfrmDavoVavu::PenMode1Click() {
    FPenMode = true;
    PenMode1->setChecked(true);
    BlockMode1->setChecked(false);
    PenTypes1->menuAction()->setEnabled(true);
}

void TfrmDavoVavu::BlockMode1Click() {
    FPenMode = false;
    PenMode1->setChecked(false);
    BlockMode1->setChecked(true);
    PenTypes1->menuAction()->setEnabled(false);
}

void TfrmDavoVavu::ColorGrab1Click() {
    FColorGrab = !FColorGrab;
    ColorGrab1->setChecked(FColorGrab);
    CGLabel->setVisible(FColorGrab);
    if (FColorGrab)
        Con->setCursor(Qt::PointingHandCursor);
    else
        Con->unsetCursor();
}
