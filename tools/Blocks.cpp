// Blocks: the selection's highlight, the block menu's Erase and the two colour replacements,
// and the floating block of Move and Copy, which the arrow keys push over the screen until
// Enter places it or Esc takes it back.
#include "tools/Blocks.h"

#include "window/MainForm.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

std::uint8_t HighlightFore(std::uint8_t f) {
    if (f <= 3) return std::uint8_t(f + 4);
    if (f <= 7) return std::uint8_t(f - 4);
    return f;
}

std::uint8_t HighlightBack(std::uint8_t b) {
    if (b <= 7) return std::uint8_t(b + 8);
    if (b <= 15) return std::uint8_t(b - 8);
    return b;
}

namespace {

// A rectangle of screen cells, both corners included.
struct TRect {
    int Left, Top, Right, Bottom;
};

TRect Ordered(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The cells of r that may be read, drawn or changed: on the shown screen, and showing a buffer
// line in use. Whatever the corners hold, the loops over the result stay within them.
TRect Reachable(const TMConsole& con, TRect r) {
    // Screen row y shows line y + FTopLine - 1, which must lie in 1..Rows (and the buffer).
    const int firstRow = std::max(1, 2 - con.FTopLine);
    const int lastRow =
        std::min({con.FDispLines, con.Rows - con.FTopLine + 1, KMaxLines - con.FTopLine + 1});
    return {std::max(r.Left, 1), std::max(r.Top, firstRow), std::min(r.Right, int(con.Columns())),
            std::min(r.Bottom, lastRow)};
}

bool Contains(const TRect& r, int x, int y) {
    return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}

TScreenCell& CellAt(TMConsole& con, int x, int y) {
    return con.FBuffer[y + con.FTopLine - 1].Cells[x];
}

// Draws one character box on the canvas; the buffer is not touched.
void DrawCell(TMConsole& con, int x, int y, std::uint8_t ch, QRgb fore, QRgb back) {
    // These run for every cell of a drag step: one string for all of them.
    static std::string glyph(1, ' ');
    glyph[0] = char(ch);
    TCanvas& canvas = con.Canvas();
    canvas.FontColor = fore;
    canvas.BrushColor = back;
    canvas.TextOut((x - 1) * KCellWidth, (y - 1) * KCellHeight, glyph);
}

// A cell in its own colours, the background with all four bits: bit 7 shows as the bright
// colour here, unlike the console's own painting.
void DrawNormal(TMConsole& con, int x, int y) {
    const TScreenCell& cell = CellAt(con, x, y);
    DrawCell(con, x, y, cell.Ch, ConsolePalette[cell.Attr & 15], ConsolePalette[cell.Attr >> 4]);
}

// The highlight colours of every attribute's two halves, looked up rather than worked out for
// each cell.
struct THighlightColours {
    QRgb Fore[16], Back[16];
    THighlightColours() {
        for (int n = 0; n < 16; ++n) {
            Fore[n] = ConsolePalette[HighlightFore(std::uint8_t(n))];
            Back[n] = ConsolePalette[HighlightBack(std::uint8_t(n))];
        }
    }
};
const THighlightColours KHighlight;

void DrawHighlighted(TMConsole& con, int x, int y, const TScreenCell& cell) {
    DrawCell(con, x, y, cell.Ch, KHighlight.Fore[cell.Attr & 15], KHighlight.Back[cell.Attr >> 4]);
}

// The console draws its own text in the colours of TextAttr: after drawing here the canvas goes
// back to them, so that what is typed next shows in its cell's own colours.
void RestoreCanvas(TMConsole& con) {
    con.SetTextAttr(con.TextAttr());
}

template <typename Draw> void ForEachCell(TMConsole& con, TRect r, Draw draw) {
    const TRect reach = Reachable(con, r);
    for (int y = reach.Top; y <= reach.Bottom; ++y)
        for (int x = reach.Left; x <= reach.Right; ++x) draw(x, y);
}

// The cells of r that can be reached, row by row, each in the colours `colours` gives its
// attribute (the same attribute, the same colours). Neighbours with the same attribute go to the
// canvas as one string: in a picture most cells share their attribute with the cell beside them,
// and every string costs the console a call of its own.
template <typename Colours> void DrawRuns(TMConsole& con, TRect r, Colours colours) {
    const TRect reach = Reachable(con, r);
    static std::string text;
    TCanvas& canvas = con.Canvas();
    for (int y = reach.Top; y <= reach.Bottom; ++y) {
        const TScreenCell* cells = con.FBuffer[y + con.FTopLine - 1].Cells;
        for (int x = reach.Left; x <= reach.Right;) {
            const std::uint8_t attr = cells[x].Attr;
            int end = x + 1;
            while (end <= reach.Right && cells[end].Attr == attr) ++end;
            text.resize(std::size_t(end - x));
            for (int i = x; i < end; ++i) text[std::size_t(i - x)] = char(cells[i].Ch);
            colours(attr, canvas.FontColor, canvas.BrushColor);
            canvas.TextOut((x - 1) * KCellWidth, (y - 1) * KCellHeight, text);
            x = end;
        }
    }
}

// No rectangle: nothing is left out.
constexpr TRect KNone{1, 1, 0, 0};

// The frame the three block edits share: the ordered selection, cell by cell with the caret
// hidden; WriteAt draws each new cell, so the highlight goes as the edit runs.
template <typename Edit> void EditSelection(TfrmDavoVavu& w, Edit edit) {
    TMConsole& con = *w.Con;
    con.CaretOff();
    ForEachCell(con, Ordered(w.FSelX1, w.FSelY1, w.FSelX2, w.FSelY2),
                [&](int x, int y) { edit(x, y, CellAt(con, x, y)); });
    con.CaretOn();
}

void WriteCell(TMConsole& con, int x, int y, std::uint8_t ch, std::uint8_t attr) {
    con.WriteAt(std::string(1, char(ch)), std::uint8_t(x), y, attr);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The selection

void TfrmDavoVavu::HighlightRect(int x1, int y1, int x2, int y2) {
    Con->CaretOff();
    DrawRuns(*Con, Ordered(x1, y1, x2, y2), [](std::uint8_t attr, QRgb& fore, QRgb& back) {
        fore = KHighlight.Fore[attr & 15];
        back = KHighlight.Back[attr >> 4];
    });
    Con->CaretOn();
    RestoreCanvas(*Con);
}

void TfrmDavoVavu::DrawSelectionNormal() {
    Con->CaretOff();
    DrawRuns(*Con, Ordered(FSelX1, FSelY1, FSelX2, FSelY2),
             [](std::uint8_t attr, QRgb& fore, QRgb& back) {
                 fore = ConsolePalette[attr & 15];
                 back = ConsolePalette[attr >> 4];
             });
    Con->CaretOn();
    RestoreCanvas(*Con);
}

// "Erase": empty cells in light grey on black, whatever the colours chosen; the screen shows
// blanks and the writers count nothing there.
void TfrmDavoVavu::BlockErase() {
    EditSelection(*this, [&](int x, int y, TScreenCell& cell) {
        WriteCell(*Con, x, y, ' ', 7);
        cell.Ch = 0;
    });
}

// "Replace Foreground": the current foreground over each cell's own background; an empty cell
// becomes a blank so that the colour shows.
void TfrmDavoVavu::FillwithForeground1Click() {
    const std::uint8_t fore = Con->FForeColor & 15;
    EditSelection(*this, [&](int x, int y, TScreenCell& cell) {
        WriteCell(*Con, x, y, cell.Ch ? cell.Ch : ' ', std::uint8_t((cell.Attr & 0xF0) | fore));
    });
}

// "Replace Background": the current background (bit 7 for 8..15) under each cell's own
// foreground, and every line of the rectangle marked as used, so that its blanks are saved.
void TfrmDavoVavu::FillwithBackground1Click() {
    const std::uint8_t back = std::uint8_t((Con->FBackColor & 15) << 4);
    EditSelection(*this, [&](int x, int y, TScreenCell& cell) {
        WriteCell(*Con, x, y, cell.Ch ? cell.Ch : ' ', std::uint8_t(back | (cell.Attr & 15)));
        Con->FBuffer[y + Con->FTopLine - 1].Used = 1;
    });
}

// ---------------------------------------------------------------------------------------------
// The floating block

namespace {

// The target starts as the ordered selection, and the selection is stored in order.
void StartFloat(TfrmDavoVavu& w, bool copy) {
    w.SetBlockMoving(true);
    w.FCopyBlock = copy;
    if (w.FSelX2 > w.FSelX1) {
        w.FDestX1 = w.FSelX1;
        w.FDestX2 = w.FSelX2;
    } else {
        w.FDestX1 = w.FSelX2;
        w.FDestX2 = w.FSelX1;
        std::swap(w.FSelX1, w.FSelX2);
    }
    if (w.FSelY2 > w.FSelY1) {
        w.FDestY1 = w.FSelY1;
        w.FDestY2 = w.FSelY2;
    } else {
        w.FDestY1 = w.FSelY2;
        w.FDestY2 = w.FSelY1;
        std::swap(w.FSelY1, w.FSelY2);
    }
}

// The old target from the buffer, except the cells in `skip1` or `skip2`.
void DrawTargetNormal(TfrmDavoVavu& w, TRect skip1, TRect skip2) {
    TMConsole& con = *w.Con;
    con.CaretOff();
    ForEachCell(con, {w.FDestX1, w.FDestY1, w.FDestX2, w.FDestY2}, [&](int x, int y) {
        if (!Contains(skip1, x, y) && !Contains(skip2, x, y)) DrawNormal(con, x, y);
    });
    con.CaretOn();
    RestoreCanvas(con);
}

// Blanks on black in the source's cells as the corners stand (nothing when they are out of
// order), except those in `skip`; the buffer keeps the block until Enter.
void BlankSource(TfrmDavoVavu& w, TRect skip) {
    TMConsole& con = *w.Con;
    con.CaretOff();
    TCanvas& canvas = con.Canvas();
    const QRgb brush = canvas.BrushColor;
    ForEachCell(con, {w.FSelX1, w.FSelY1, w.FSelX2, w.FSelY2}, [&](int x, int y) {
        if (!Contains(skip, x, y)) DrawCell(con, x, y, ' ', canvas.FontColor, ConsolePalette[0]);
    });
    canvas.BrushColor = brush;
    con.CaretOn();
}

// One arrow step: the old target shows the buffer again, the source its blanks, and the block
// is drawn at its new place. Each cell is drawn once, in the look it ends with: the first two
// leave out what a later one draws over.
void Step(TfrmDavoVavu& w, int dx, int dy) {
    const TRect source{w.FSelX1, w.FSelY1, w.FSelX2, w.FSelY2};
    const TRect next{w.FDestX1 + dx, w.FDestY1 + dy, w.FDestX2 + dx, w.FDestY2 + dy};
    DrawTargetNormal(w, source, next);
    BlankSource(w, next);
    w.FDestX1 = next.Left;
    w.FDestY1 = next.Top;
    w.FDestX2 = next.Right;
    w.FDestY2 = next.Bottom;
    w.DrawFloatingBlock();
}

// The target cells with the source cells they show: target (x, y) shows source
// (FSelX1 + x - FDestX1, FSelY1 + y - FDestY1). Only target cells that can be reached are
// visited. A source cell can lie out of reach only when a new selection was anchored during
// the float and leaves less room than the block needs; such a target cell keeps what the
// buffer holds there, in the preview and when the block is placed.
template <typename Visit> void ForEachTargetCell(TfrmDavoVavu& w, Visit visit) {
    TMConsole& con = *w.Con;
    const TRect target = Reachable(con, {w.FDestX1, w.FDestY1, w.FDestX2, w.FDestY2});
    const TRect any = Reachable(con, {1, 1, con.Columns(), con.FDispLines});
    for (int y = target.Top; y <= target.Bottom; ++y)
        for (int x = target.Left; x <= target.Right; ++x) {
            const int sx = w.FSelX1 + (x - w.FDestX1);
            const int sy = w.FSelY1 + (y - w.FDestY1);
            visit(x, y, sx, sy, Contains(any, sx, sy));
        }
}

} // namespace

void TfrmDavoVavu::Move1Click() {
    StartFloat(*this, false);
}

void TfrmDavoVavu::Copy1Click() {
    StartFloat(*this, true);
}

void TfrmDavoVavu::SetBlockMoving(bool value) {
    FBlockMoving = value;
    blockmovelabel->setVisible(value);
    for (QMenu* menu : {mnuFile, Image1, Modes1, PenTypes1, About1})
        menu->menuAction()->setEnabled(!value);
}

void TfrmDavoVavu::DrawTargetNormal() {
    ::DrawTargetNormal(*this, KNone, KNone);
}

void TfrmDavoVavu::BlankSource() {
    ::BlankSource(*this, KNone);
}

// The block at its target, each source character in the highlight colours of its own
// attribute; the cursor ends on the block's bottom left cell.
void TfrmDavoVavu::DrawFloatingBlock() {
    Con->CaretOff();
    const std::uint8_t attr = Con->TextAttr();
    int row = 0;
    ForEachTargetCell(*this, [&](int x, int y, int sx, int sy, bool sourceReachable) {
        if (y != row) {
            row = y;
            Con->MoveCursor(FDestX1, y);
        }
        if (sourceReachable)
            DrawHighlighted(*Con, x, y, CellAt(*Con, sx, sy));
        else
            DrawNormal(*Con, x, y);
    });
    Con->CaretOn();
    Con->SetTextAttr(attr);
}

void TfrmDavoVavu::MoveBlockLeft() {
    if (FDestX1 > 1) Step(*this, -1, 0);
}

void TfrmDavoVavu::MoveBlockRight() {
    if (FDestX2 + 1 <= Con->Columns()) Step(*this, 1, 0);
}

void TfrmDavoVavu::MoveBlockUp() {
    if (FDestY1 > 1) Step(*this, 0, -1);
}

void TfrmDavoVavu::MoveBlockDown() {
    if (FDestY2 + 1 <= Con->FDispLines) Step(*this, 0, 1);
}

void TfrmDavoVavu::PlaceBlock() {
    // The source cells as they are before anything changes, so that a target overlapping the
    // source receives the source as it was.
    struct TPlacement {
        int X, Y;
        TScreenCell Cell;
    };
    std::vector<TPlacement> placements;
    ForEachTargetCell(*this, [&](int x, int y, int sx, int sy, bool sourceReachable) {
        if (sourceReachable) placements.push_back({x, y, CellAt(*Con, sx, sy)});
    });

    Con->CaretOff();
    // A move leaves blanks that the writers count.
    if (!FCopyBlock)
        ForEachCell(*Con, {FSelX1, FSelY1, FSelX2, FSelY2},
                    [&](int x, int y) { WriteCell(*Con, x, y, ' ', 7); });
    for (const TPlacement& p : placements) {
        TScreenCell& cell = CellAt(*Con, p.X, p.Y);
        cell.Ch = p.Cell.Ch;
        cell.Attr = p.Cell.Attr;
        Con->FBuffer[p.Y + Con->FTopLine - 1].Used = 1;
    }
    Con->Redraw();
    Con->CaretOn();
    FCopyBlock = false;
    SetBlockMoving(false);
}
