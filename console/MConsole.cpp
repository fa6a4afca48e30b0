// The console control: its cells and their operations, the attribute and its colours, painting
// the view, the caret, keys and mouse. The cell kernels that draw are in MConsoleCells.cpp,
// the ANSI interpreter in MConsoleAnsi.cpp.
#include "console/MConsole.h"

#include "console/Cp437Font.h"
#include "console/DosKeys.h"
#include "platform/Application.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>

const QRgb ConsolePalette[16] = {
    qRgb(0x00, 0x00, 0x00), qRgb(0x00, 0x00, 0xA8), qRgb(0x00, 0xA8, 0x00), qRgb(0x00, 0xA8, 0xA8),
    qRgb(0xA8, 0x00, 0x00), qRgb(0xA8, 0x00, 0xA8), qRgb(0xA8, 0x54, 0x00), qRgb(0xA8, 0xA8, 0xA8),
    qRgb(0x54, 0x54, 0x54), qRgb(0x54, 0x54, 0xFC), qRgb(0x54, 0xFC, 0x54), qRgb(0x54, 0xFC, 0xFC),
    qRgb(0xFC, 0x54, 0x54), qRgb(0xFC, 0x54, 0xFC), qRgb(0xFC, 0xFC, 0x54), qRgb(0xFC, 0xFC, 0xFC)};

bool LoadedPending = true;

using consolecells::Back;
using consolecells::Fore;

namespace {

constexpr int KBlinkMs = 530;

} // namespace

// ---------------------------------------------------------------------------------------------
// Canvas

void TCanvas::FillRect(int left, int top, int right, int bottom) {
    FOwner.FillPixels(left, top, right, bottom, BrushColor);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    FOwner.DrawText(x, y, text.data(), int(text.size()), FontColor, BrushColor);
}

void TCanvas::CopyRect(int destLeft, int destTop, int srcLeft, int srcTop, int width, int height) {
    QImage& img = FOwner.FSurface;
    const QRect bounds = img.rect();
    const QRect src = QRect(srcLeft, srcTop, width, height).intersected(bounds);
    if (src.isEmpty()) return;
    const int dx = destLeft - srcLeft;
    const int dy = destTop - srcTop;
    const QRect dest = src.translated(dx, dy).intersected(bounds);
    if (dest.isEmpty()) return;
    const QRect from = dest.translated(-dx, -dy);
    const int bytes = from.width() * 4;
    // Rows are copied in the order that never reads a row already overwritten.
    if (dy <= 0) {
        for (int r = 0; r < from.height(); ++r)
            std::memmove(img.scanLine(dest.top() + r) + dest.left() * 4,
                         img.constScanLine(from.top() + r) + from.left() * 4, bytes);
    } else {
        for (int r = from.height() - 1; r >= 0; --r)
            std::memmove(img.scanLine(dest.top() + r) + dest.left() * 4,
                         img.constScanLine(from.top() + r) + from.left() * 4, bytes);
    }
    FOwner.Invalidate(dest);
}

const QImage& TCanvas::Image() const {
    return FOwner.FSurface;
}

// ---------------------------------------------------------------------------------------------
// Construction

TMConsole::TMConsole(QWidget* owner) : QWidget(owner), FCanvas(*this) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    FBlinkTimer.setInterval(KBlinkMs);
    connect(&FBlinkTimer, &QTimer::timeout, this, [this] {
        if (!FCaretExists) {
            FBlinkRunning = false;
            FBlinkTimer.stop();
            return;
        }
        // A caret made since the last tick keeps its visible phase one tick longer.
        if (FBlinkRestart) {
            FBlinkRestart = false;
            return;
        }
        FCaretBlinkOn = !FCaretBlinkOn;
        UpdateCaretArea();
    });

    FTopLine = 1;
    FCaret = true;
    FColumns = 80;
    FCursorX = 1;
    FCursorY = 1;
    FCaretHideCount = 0;
    FKeyBuffer.clear();
    FLargeCaret = false;
    Rows = 25;
    SetTextAttr(7);
    ResizeSurface(FColumns * KCellWidth, Rows * KCellHeight);
    ClearScreen();
}

TMConsole::~TMConsole() = default;

void TMConsole::Loaded() {
    ClearScreen();
}

void TMConsole::ResizeSurface(int width, int height) {
    setFixedSize(width, height);
    if (FSurface.width() == width && FSurface.height() == height) return;
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(BrushColour());
    if (!FSurface.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, FSurface);
    }
    FSurface = std::move(next);
    FSurfaceWidth = width;
    FSurfaceHeight = height;
    FSurfaceStride = FSurface.bytesPerLine();
    ForgetGlyphBits();
    Invalidate(rect());
}

// ---------------------------------------------------------------------------------------------
// Properties

void TMConsole::SetColumns(std::uint8_t value) {
    FColumns = value;
    SetScreenSize(value, Rows);
}

void TMConsole::SetRows(int value) {
    Rows = value;
    SetScreenSize(FColumns, value);
}

void TMConsole::SetTextAttr(std::uint8_t value) {
    value &= 0x7F;
    FTextAttr = value;
    FCanvas.FontColor = Fore(value);
    FCanvas.BrushColor = Back(value);
}

void TMConsole::CanvasToTextAttr() {
    // Whoever drew on the canvas in other colours (a highlight, a floating block) may not have
    // put them back; the next glyph the interpreter draws takes the canvas colours.
    SetTextAttr(FTextAttr);
}

void TMConsole::SetCaret(bool value) {
    CaretOff();
    FCaret = value;
    CaretOn();
}

void TMConsole::SetLargeCaret(bool value) {
    if (value == FLargeCaret) return;
    FLargeCaret = value;
    CaretOff();
    CaretOn();
}

// ---------------------------------------------------------------------------------------------
// Low-level drawing on the back buffer

void TMConsole::Invalidate(const QRect& r) {
    // Only what changed is repainted: under X a repaint of the whole control costs several
    // times one of a cell. A block drawn cell by cell asks for hundreds of cells before the
    // next paint, though, and each request costs the toolkit more than drawing the cell did;
    // past a few dozen the whole control is asked for once and later requests are dropped.
    if (!isVisible() || FWholeRepaintPending) return;
    constexpr int KMaxSeparateRepaints = 32;
    if (++FPendingRepaints > KMaxSeparateRepaints) {
        FWholeRepaintPending = true;
        update();
        return;
    }
    update(r);
}

void TMConsole::FlushGlyphArea() {
    if (FGlyphArea.isEmpty()) return;
    Invalidate(FGlyphArea);
    FGlyphArea = QRect();
}

void TMConsole::FillPixels(int left, int top, int right, int bottom, QRgb colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, FSurfaceWidth);
    bottom = std::min(bottom, FSurfaceHeight);
    if (left >= right || top >= bottom) return;
    uchar* bits = FSurface.bits();
    const qsizetype stride = FSurfaceStride;
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line + left, line + right, colour);
    }
    Invalidate(QRect(left, top, right - left, bottom - top));
}

void TMConsole::DrawGlyph(int px, int py, std::uint8_t ch, QRgb fore, QRgb back) {
    const int w = FSurfaceWidth;
    const int h = FSurfaceHeight;
    if (px >= w || py >= h || px + KCellWidth <= 0 || py + KCellHeight <= 0) return;
    if (px >= 0 && px + KCellWidth <= w && py >= 0 && py + KCellHeight <= h) {
        // The whole cell is on the surface: the common case, without per-pixel clipping.
        // bits() once per cell, not scanLine() per row: each of them checks for sharing.
        const qsizetype stride = FSurfaceStride;
        consolecells::Kernel().PutCell(reinterpret_cast<QRgb*>(FSurface.bits() + py * stride) + px,
                                       stride / 4, ch, fore, back);
        return;
    }
    const std::uint8_t* rows = Cp437Font[ch];
    for (int r = 0; r < KCellHeight; ++r) {
        const int y = py + r;
        if (y < 0 || y >= h) continue;
        auto* line = reinterpret_cast<QRgb*>(FSurface.scanLine(y));
        for (int i = 0; i < KCellWidth; ++i) {
            const int x = px + i;
            if (x < 0 || x >= w) continue;
            line[x] = (rows[r] & (0x80u >> i)) ? fore : back;
        }
    }
}

void TMConsole::DrawText(int px, int py, const char* text, int length, QRgb fore, QRgb back) {
    for (int i = 0; i < length; ++i)
        DrawGlyph(px + i * KCellWidth, py, std::uint8_t(text[i]), fore, back);
    Invalidate(QRect(px, py, length * KCellWidth, KCellHeight));
}

// ---------------------------------------------------------------------------------------------
// Cell operations

void TMConsole::WriteAt(const std::string& s, std::uint8_t x, int y, std::uint8_t attr) {
    if (x == 0 || x > FColumns || y <= 0 || y > Rows) return;
    CaretOff();
    const int length = std::min<int>(int(s.size()), FColumns - x + 1);
    const int line = y + FTopLine - 1;
    if (line >= 1 && line <= KMaxLines) {
        TScreenLine& l = FBuffer[line];
        for (int i = 0; i < length; ++i) {
            l.Cells[x + i].Ch = std::uint8_t(s[i]);
            l.Cells[x + i].Attr = attr;
        }
        // Glyph 0 of the font is blank, so the stored 0 draws as a blank box.
        DrawText((x - 1) * KCellWidth, (y - 1) * KCellHeight, s.data(), length, Fore(attr),
                 Back(attr));
    }
    CanvasToTextAttr();
    CaretOn();
}

std::uint8_t TMConsole::CellChar(std::uint8_t x, int line) const {
    if (x == 0 || x > FColumns || line <= 0 || line > Rows || line > KMaxLines) return 0;
    return FBuffer[line].Cells[x].Ch;
}

std::uint8_t TMConsole::CellAttr(std::uint8_t x, int line) const {
    if (x == 0 || x > FColumns || line <= 0 || line > Rows || line > KMaxLines) return 0;
    return FBuffer[line].Cells[x].Attr;
}

void TMConsole::MoveCursor(int x, int y) {
    if (x < 1 || x > FColumns || y < 1 || y > Rows) return;
    CaretOff();
    FCursorX = std::uint8_t(x);
    FCursorY = y;
    CaretOn();
}

void TMConsole::SetScreenSize(std::uint8_t columns, int rows) {
    MoveCursor(1, 1);
    FColumns = columns;
    Rows = rows;
    ResizeSurface(columns * KCellWidth, rows * KCellHeight);
    ClearScreen();
}

void TMConsole::ClearCells(int line, int fromColumn, int toColumn) {
    if (line < 1 || line > KMaxLines) return;
    fromColumn = std::max(fromColumn, 1);
    toColumn = std::min(toColumn, int(FColumns));
    TScreenCell* cells = FBuffer[line].Cells;
    for (int c = fromColumn; c <= toColumn; ++c) {
        cells[c].Ch = 0;
        cells[c].Attr = FTextAttr;
    }
}

void TMConsole::ClearToLineStart() {
    CaretOff();
    const int y = FCursorY;
    ClearCells(y + FTopLine - 1, 1, FCursorX);
    FCanvas.FillRect(0, (y - 1) * KCellHeight, FCursorX * KCellWidth, y * KCellHeight);
    CaretOn();
}

void TMConsole::ClearToLineEnd() {
    CaretOff();
    const int y = FCursorY;
    ClearCells(y + FTopLine - 1, FCursorX, FColumns);
    FCanvas.FillRect((FCursorX - 1) * KCellWidth, (y - 1) * KCellHeight, FColumns * KCellWidth,
                     y * KCellHeight);
    CaretOn();
}

void TMConsole::ClearLine() {
    CaretOff();
    const int y = FCursorY;
    ClearCells(y + FTopLine - 1, 1, FColumns);
    FCanvas.FillRect(0, (y - 1) * KCellHeight, FColumns * KCellWidth, y * KCellHeight);
    CaretOn();
}

void TMConsole::ClearToScreenStart() {
    CaretOff();
    ClearToLineStart();
    const int line = FCursorY + FTopLine - 1;
    for (int l = 1; l < line && l <= KMaxLines; ++l) ClearCells(l, 1, FColumns);
    FCanvas.FillRect(0, 0, width(), (FCursorY - 1) * KCellHeight);
    CaretOn();
}

void TMConsole::ClearToScreenEnd() {
    CaretOff();
    ClearToLineEnd();
    const int line = FCursorY + FTopLine - 1;
    for (int l = line + 1; l <= Rows && l <= KMaxLines; ++l) ClearCells(l, 1, FColumns);
    FCanvas.FillRect(0, FCursorY * KCellHeight, FSurface.width(), FSurface.height());
    CaretOn();
}

void TMConsole::ClearScreen() {
    CaretOff();
    FCursorX = 1;
    FCursorY = 1;
    const int last = std::min(Rows, KMaxLines);
    for (int l = 1; l <= last; ++l) {
        TScreenCell* cells = FBuffer[l].Cells;
        for (int c = 1; c <= FColumns; ++c) cells[c] = TScreenCell{0, FTextAttr, 0};
        FBuffer[l].Used = 0;
    }
    FCanvas.FillRect(0, 0, FSurface.width(), FSurface.height());
    CaretOn();
}

void TMConsole::DeleteLine() {
    CaretOff();
    const int y = FCursorY;
    MoveCursor(1, y);
    const int line = y + FTopLine - 1;
    const int last = std::min(Rows, KMaxLines);
    for (int l = line + 1; l <= last; ++l)
        if (l - 1 >= 1) FBuffer[l - 1] = FBuffer[l];
    // The rows below the cursor's move up on the surface as they did in the buffer.
    const int lastRowShown = Rows - FTopLine + 1;
    const int stripTop = y * KCellHeight;
    const int stripBottom = lastRowShown * KCellHeight;
    if (stripBottom > stripTop)
        FCanvas.CopyRect(0, stripTop - KCellHeight, 0, stripTop, FColumns * KCellWidth,
                         stripBottom - stripTop);
    if (last >= 1) ClearCells(last, 1, FColumns);
    FCanvas.FillRect(0, (lastRowShown - 1) * KCellHeight, FColumns * KCellWidth,
                     lastRowShown * KCellHeight);
    CaretOn();
}

void TMConsole::Click() {
    if (OnClick) OnClick(this);
    setFocus(Qt::MouseFocusReason);
}

// ---------------------------------------------------------------------------------------------
// Attributes and painting

void TMConsole::SetForeground(std::uint8_t n) {
    FForeColor = n;
    SetTextAttr(std::uint8_t((FTextAttr & 0xF0) | (n % 16)));
}

void TMConsole::SetBackground(std::uint8_t n) {
    FBackColor = n;
    SetTextAttr(std::uint8_t((n % 8) * 16 + (FTextAttr % 16)));
}

void TMConsole::Brighten() {
    const std::uint8_t fore = FTextAttr % 16;
    if (fore < 8) SetForeground(fore + 8);
}

void TMConsole::ResetAttr() {
    SetTextAttr(7);
}

bool TMConsole::DrawViewRow(int row) {
    const int line = FTopLine + row - 1;
    if (line < 1 || line > KMaxLines) return false;
    const TScreenCell* cells = FBuffer[line].Cells;
    const int py = (row - 1) * KCellHeight;
    if (py >= 0 && py + KCellHeight <= FSurfaceHeight && FColumns * KCellWidth <= FSurfaceWidth) {
        const qsizetype stride = FSurfaceStride;
        consolecells::Kernel().PutRow(reinterpret_cast<QRgb*>(FSurface.bits() + py * stride),
                                      stride / 4, cells + 1, FColumns);
    } else {
        for (int c = 1; c <= FColumns; ++c)
            DrawGlyph((c - 1) * KCellWidth, py, cells[c].Ch, Fore(cells[c].Attr),
                      Back(cells[c].Attr));
    }
    return true;
}

void TMConsole::Paint() {
    CaretOff();
    for (int r = 1; r <= FDispLines && r <= Rows; ++r) DrawViewRow(r);
    Invalidate(QRect(0, 0, FColumns * KCellWidth, std::min(FDispLines, Rows) * KCellHeight));
    CanvasToTextAttr();
    CaretOn();
    if (LoadedPending && OnLoaded) {
        LoadedPending = false;
        // The handler is the editor's keyboard loop, which runs until the program ends: it must
        // not run inside Qt's paint event, or nothing would be painted again.
        QTimer::singleShot(0, this, [this] {
            if (OnLoaded) OnLoaded(this);
        });
    }
}

void TMConsole::Redraw() {
    CaretOff();
    // The result is the whole control in the current background with the view's cells drawn
    // over it; only the pixels no cell covers are filled, since the cells overwrite the rest.
    const int w = FSurface.width();
    const int h = FSurface.height();
    for (int r = 1; r <= FDispLines; ++r)
        if (!DrawViewRow(r)) FCanvas.FillRect(0, (r - 1) * KCellHeight, w, r * KCellHeight);
    const int viewBottom = std::max(FDispLines, 0) * KCellHeight;
    FCanvas.FillRect(FColumns * KCellWidth, 0, w, std::min(viewBottom, h));
    FCanvas.FillRect(0, viewBottom, w, h);
    Invalidate(rect());
    CanvasToTextAttr();
    CaretOn();
}

void TMConsole::ScrollViewUp() {
    if (FTopLine <= 1) return;
    --FTopLine;
    Redraw();
}

void TMConsole::ScrollViewDown() {
    if (FTopLine + FDispLines - 1 >= KMaxLines) return;
    ++FTopLine;
    Redraw();
}

void TMConsole::paintEvent(QPaintEvent* event) {
    FPendingRepaints = 0;
    FWholeRepaintPending = false;
    if (!FPaintedOnce) {
        FPaintedOnce = true;
        Paint();
    }
    QPainter p(this);
    p.drawImage(event->rect(), FSurface, event->rect());
    if (FCaretExists && FCaretBlinkOn) {
        // An inverting caret stays visible on every colour, as the system caret does.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(FCaretRect, Qt::white);
    }
}

void TMConsole::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ResizeSurface(width(), height());
}

// ---------------------------------------------------------------------------------------------
// Caret and focus

inline QRect TMConsole::CaretRectAt(int x, int y) const {
    if (FLargeCaret) return QRect((x - 1) * KCellWidth, (y - 1) * KCellHeight, 9, 12);
    return QRect((x - 1) * KCellWidth, y * KCellHeight - 2, 8, 2);
}

QRect TMConsole::CaretRect() const {
    return FCaretExists ? FCaretRect : QRect();
}

inline void TMConsole::UpdateCaretArea() {
    Invalidate(FCaretRect);
}

void TMConsole::CreateCaret() {
    if (FCaretExists) UpdateCaretArea();
    FCaretRect = CaretRectAt(FCursorX, FCursorY);
    FCaretExists = true;
    FCaretBlinkOn = true;
    // Every write makes the caret again; restarting the timer each time would cost more than
    // the write. A running timer skips its next toggle instead, and stops by itself once no
    // caret is left.
    if (FBlinkRunning) {
        FBlinkRestart = true;
    } else {
        FBlinkRunning = true;
        FBlinkRestart = false;
        FBlinkTimer.start();
    }
    UpdateCaretArea();
}

void TMConsole::DestroyCaret() {
    if (!FCaretExists) return;
    FCaretExists = false;
    UpdateCaretArea();
}

void TMConsole::CaretOff() {
    ++FCaretHideCount;
    if (FCaretHideCount == 1) DestroyCaret();
}

void TMConsole::CaretOn() {
    // A focus change inside an open bracket can leave the count at 0 already; then the caret
    // is only put back at the cursor, never doubled.
    if (FCaretHideCount > 0) --FCaretHideCount;
    if (FCaretHideCount == 0 && FCaret) CreateCaret();
}

void TMConsole::focusInEvent(QFocusEvent*) {
    FCaretHideCount = 1;
    CaretOn();
}

void TMConsole::focusOutEvent(QFocusEvent*) {
    FCaretHideCount = 0;
    CaretOff();
}

bool TMConsole::focusNextPrevChild(bool) {
    // Tab is a key of the picture, not a way to leave the console.
    return false;
}

bool TMConsole::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        // Alt with a letter may be a menu's shortcut, which would take the key before it reaches
        // KeyDown; the console keeps it, so its code is queued, and the window opens the menu.
        auto* key = static_cast<QKeyEvent*>(e);
        if ((key->modifiers() & Qt::AltModifier) && key->key() >= Qt::Key_A &&
            key->key() <= Qt::Key_Z) {
            e->accept();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(e);
}

// ---------------------------------------------------------------------------------------------
// Keys

void TMConsole::keyPressEvent(QKeyEvent* event) {
    KeyEventScope scope(*event);
    std::uint16_t vk = VirtualKeyOf(*event);
    KeyDown(vk);
    event->accept();
}

void TMConsole::KeyDown(std::uint16_t& key) {
    TDosKey dos;
    if (key != 0 && TranslateKey(std::uint8_t(key & 0xFF), dos)) {
        if (dos.IsExtended) FKeyBuffer.push_back('\0');
        FKeyBuffer.push_back(char(dos.Code));
    }
}

char TMConsole::ReadKey() {
    auto& app = platform::Application::Instance();
    if (FKeyBuffer.empty()) {
        setFocus(Qt::OtherFocusReason);
        while (FKeyBuffer.empty() && !app.Terminated()) app.WaitAndProcessMessages();
    }
    if (FKeyBuffer.empty()) return 0;
    const char c = FKeyBuffer.front();
    FKeyBuffer.erase(0, 1);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Mouse

namespace {

// The pointer's pixel as the console reports it: fractions (a scaled screen) are cut toward
// zero, so that a position just left of or above the console stays in the first column or row
// as the cell arithmetic expects; rounding would carry -7.6 to -8, one column further out.
QPoint PixelOf(const QMouseEvent* event) {
    const QPointF p = event->position();
    return {int(p.x()), int(p.y())};
}

} // namespace

void TMConsole::mousePressEvent(QMouseEvent* event) {
    FPressed = true;
    const QPoint p = PixelOf(event);
    if (OnMouseDown) OnMouseDown(this, event->button(), event->modifiers(), p.x(), p.y());
}

void TMConsole::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = PixelOf(event);
    const bool wasPressed = FPressed;
    FPressed = false;
    if (wasPressed && rect().contains(p) && event->button() == Qt::LeftButton) Click();
    if (OnMouseUp) OnMouseUp(this, event->button(), event->modifiers(), p.x(), p.y());
}

void TMConsole::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = PixelOf(event);
    if (OnMouseMove) OnMouseMove(this, event->modifiers(), p.x(), p.y());
}
