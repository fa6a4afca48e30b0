#include "window/MainForm.h"

#include "console/PcScanCodes.h"
#include "platform/Application.h"
#include "tools/Unit2.h"

#include <QComboBox>

#include <algorithm>

namespace {

using namespace pckey;

bool IsArrow(std::uint8_t s) {
    return s == Up || s == Left || s == Right || s == Down;
}

// Enter on the last row shown, and a glyph typed into its last column where the view cannot
// scroll, move the cursor below the view, where typing would go on unseen (or past the
// document's last line); the view follows it down as the Down key would, and on the
// document's last line the cursor stays there.
void KeepCursorInView(TMConsole& con, int maxLines) {
    const int below = con.CursorY() - con.FDispLines;
    if (below <= 0) return;
    const int line = con.CursorY() + con.FTopLine - 1;
    const int lastTop = std::max(1, maxLines - con.FDispLines + 1);
    con.FTopLine = std::min(con.FTopLine + below, lastTop);
    con.MoveCursor(con.CursorX(), std::min(line - con.FTopLine + 1, con.FDispLines));
    con.Redraw();
}

// A glyph typed into the last column of the last row shown wraps by scrolling the view one
// line, and the console leaves the rows above with the pixels of the lines they showed
// before (a loader redraws once at its end). Typing shows each key at once, so the screen is
// brought back in step with the lines it now stands for.
void TypeGlyph(TMConsole& con, int maxLines, char c) {
    const int top = con.FTopLine;
    con.WriteText(c);
    if (con.CursorY() > con.FDispLines)
        KeepCursorInView(con, maxLines);
    else if (con.FTopLine != top)
        con.Redraw();
}

void PlainKey(TfrmDavoVavu& w, std::uint8_t k) {
    TMConsole& con = *w.Con;
    switch (k) {
    case Backspace:
        // At column 1 there is nothing to take back, and no reason to complain.
        if (con.CursorX() > 1) {
            // The blank left behind is on black, whatever the current background. The
            // background comes back from its box; a box without a choice (a loaded picture
            // ended on a background of 8 or more) gives back the one in force before.
            const std::uint8_t back = con.FBackColor;
            const int box = w.ComboBoxEx2->currentIndex();
            con.SetBackground(0);
            con.WriteText("\x08\x20\x08");
            con.SetBackground(box >= 0 ? std::uint8_t(box) : back);
            w.SetScreenInUse(true);
        }
        break;
    case Enter:
        if (w.FBlockMoving) {
            w.PlaceBlock();
        } else {
            con.WriteLine("");
            KeepCursorInView(con, w.FMaxLines);
            w.SetScreenInUse(true);
        }
        break;
    case Esc:
        // Also without a floating block: the last selection and target are redrawn anyway.
        w.DrawSelectionNormal();
        w.DrawTargetNormal();
        w.SetBlockMoving(false);
        break;
    default:
        if (k >= 31 && k <= 126) {
            TypeGlyph(con, w.FMaxLines, char(k));
            w.SetScreenInUse(true);
        }
        break;
    }
}

void PageDown(TfrmDavoVavu& w) {
    TMConsole& con = *w.Con;
    const int disp = con.FDispLines;
    if (con.CursorY() + con.FTopLine - 1 < disp) {
        con.MoveCursor(con.CursorX(), disp);
        return;
    }
    const int lastPageTop = w.FMaxLines - disp + 1;
    if (con.FTopLine + disp <= lastPageTop)
        con.FTopLine += disp;
    else if (con.FTopLine == 1)
        platform::Beep(); // the whole document fits the view
    else
        con.FTopLine = lastPageTop; // already there: a silent redraw
    con.Redraw();
}

void ExtendedKey(TfrmDavoVavu& w, std::uint8_t s) {
    TMConsole& con = *w.Con;
    const int x = con.CursorX();
    const int y = con.CursorY();
    switch (s) {
    case AltU: {
        const std::uint8_t a = con.CellAttr(std::uint8_t(x), y + con.FTopLine - 1);
        con.SetForeground(a & 15);
        con.SetBackground(a >> 4);
        w.ComboBoxEx1->setCurrentIndex(a & 15);
        // A blink bit gives 8..15, which the console shows as 0..7: the box shows that colour,
        // and Backspace later restores it.
        w.ComboBoxEx2->setCurrentIndex((a >> 4) & 7);
        break;
    }
    case Home:
        if (x > 1)
            con.MoveCursor(1, y);
        else
            platform::Beep();
        break;
    case End:
        if (x < con.Columns())
            con.MoveCursor(con.Columns(), y);
        else
            platform::Beep();
        break;
    case Left:
        if (w.FBlockMoving)
            w.MoveBlockLeft();
        else if (x > 1)
            con.MoveCursor(x - 1, y);
        else
            platform::Beep();
        break;
    case Right:
        if (w.FBlockMoving)
            w.MoveBlockRight();
        else if (x < con.Columns())
            con.MoveCursor(x + 1, y);
        else
            platform::Beep();
        break;
    case Up:
        if (w.FBlockMoving)
            w.MoveBlockUp();
        else if (y > 1)
            con.MoveCursor(x, y - 1);
        else if (con.FTopLine > 1)
            con.ScrollViewUp();
        else
            platform::Beep();
        break;
    case Down:
        if (w.FBlockMoving) {
            w.MoveBlockDown();
        } else if (y < con.FDispLines) {
            con.MoveCursor(x, y + 1);
        } else if (y + con.FTopLine > w.FMaxLines) {
            platform::Beep(); // the cursor is on the document's last line
        } else {
            con.ScrollViewDown();
            con.MoveCursor(x, con.FDispLines);
        }
        break;
    case PgUp:
        if (con.FTopLine == 1) {
            if (y == 1)
                platform::Beep();
            else
                con.MoveCursor(x, 1);
        } else {
            con.FTopLine = std::max(1, con.FTopLine - con.FDispLines);
            con.Redraw();
        }
        break;
    case PgDn:
        PageDown(w);
        break;
    default:
        if (s >= F1 && s <= F10) {
            int row = w.ComboBox1->currentIndex();
            if (row < 0 || row >= int(CharSets.size())) row = 0;
            TypeGlyph(con, w.FMaxLines, char(CharSets[row][s - F1]));
        }
        break;
    }
}

} // namespace

// The editor's keyboard loop: it runs from the console's first paint until the application
// terminates, and every other event of the program runs inside its wait for the next key.
// Nothing is kept across that wait; each key reads the editor's state afresh.
void TfrmDavoVavu::ConLoaded(TMConsole*) {
    platform::Application& app = platform::Application::Instance();
    for (;;) {
        const std::uint8_t k = std::uint8_t(Con->ReadKey());
        // While a block floats only Enter, Esc and the arrows get through.
        bool dropped = FBlockMoving && k != 0 && k != Enter && k != Esc;
        if (!dropped && k != 0) {
            PlainKey(*this, k);
        } else if (!dropped) {
            const std::uint8_t s = std::uint8_t(Con->ReadKey());
            dropped = FBlockMoving && !IsArrow(s);
            if (!dropped) {
                ExtendedKey(*this, s);
                if (s >= F1 && s <= F10) SetScreenInUse(true);
            }
        }
        if (!dropped) ShowPosition();
        if (app.Terminated()) return;
    }
}
