#pragma once
// TMConsole: the text console the whole editor rests on. The picture is its buffer of 1000
// lines of 255 cells; it interprets ANSI text written to it, paints its cells as 8 by 12
// pixel boxes into a back buffer of its own, shows a caret at the cursor and turns key presses
// into PC keyboard codes that a blocking read hands out.

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct TScreenCell {
    std::uint8_t Ch = 0;
    std::uint8_t Attr = 0;
    std::uint8_t Reserved = 0;
};

constexpr int KMaxColumns = 255;
constexpr int KMaxLines = 1000;
constexpr int KCellWidth = 8;
constexpr int KCellHeight = 12;

struct TScreenLine {
    TScreenCell Cells[KMaxColumns + 1]; // index 1..255; 0 unused so columns read as they count
    std::uint8_t Used = 0;
};

// The 16 colours of the PC text mode, by colour number.
extern const QRgb ConsolePalette[16];
// ANSI colour order to PC colour number (its own inverse).
extern const std::uint8_t AnsiColorMap[8];

// The cell kernels (MConsoleCells.cpp): every cell the console draws whole ends in one of
// these. Coordinates are pixels of a 32-bit surface; stride is its line length in pixels.
namespace consolecells {

inline QRgb Fore(std::uint8_t attr) {
    return ConsolePalette[attr & 15];
}
// Bit 7 of an attribute is stored but never shown.
inline QRgb Back(std::uint8_t attr) {
    return ConsolePalette[(attr >> 4) & 7];
}

struct TCellKernel {
    const char* Name;
    // Glyph ch as an opaque 8 by 12 box in fore on back, its top left pixel at dst.
    void (*PutCell)(QRgb* dst, qsizetype stride, std::uint8_t ch, QRgb fore, QRgb back);
    // `columns` cells side by side (cells[0] leftmost), each in its own attribute's colours.
    void (*PutRow)(QRgb* dst, qsizetype stride, const TScreenCell* cells, int columns);
};

// The build the console draws with: the AVX2 one where the processor has AVX2.
const TCellKernel& Kernel();
// Both builds, so that a test can hold them to the same pixels; the AVX2 one is null where
// the processor (or the compiler) lacks it.
const TCellKernel& PortableKernel();
const TCellKernel* Avx2Kernel();

} // namespace consolecells

class TMConsole;

// The interpreter's state (MConsoleAnsi.cpp) belongs to the program, not to a console, so text
// written a character at a time still forms escape sequences. This puts it back as the program
// starts: outside any sequence, saved cursor (1, 1), none of the R Z CR watch's bytes seen.
// For tests and fuzz targets, whose runs must not leak an unfinished sequence into the next.
void ResetInterpreterState();

using TNotifyEvent = std::function<void(TMConsole* sender)>;
using TESC6nReply = std::function<void(const std::string& reply)>;
using TMouseEvent = std::function<void(TMConsole* sender, Qt::MouseButton button,
                                       Qt::KeyboardModifiers shift, int x, int y)>;
using TMouseMoveEvent =
    std::function<void(TMConsole* sender, Qt::KeyboardModifiers shift, int x, int y)>;

// True until the first paint of a console with OnLoaded assigned raises that event.
extern bool LoadedPending;

// The drawing surface other parts of the editor draw on (the block highlight and the floating
// block). Drawing here changes no cell.
class TCanvas {
public:
    explicit TCanvas(TMConsole& owner) : FOwner(owner) {}
    QRgb FontColor = 0;
    QRgb BrushColor = 0;
    // Fills left..right-1, top..bottom-1 with the brush colour.
    void FillRect(int left, int top, int right, int bottom);
    // Draws code page 437 text opaquely: each byte an 8 by 12 box in the brush colour with its
    // glyph in the font colour.
    void TextOut(int x, int y, const std::string& text);
    // Copies a rectangle of the surface to another place on it.
    void CopyRect(int destLeft, int destTop, int srcLeft, int srcTop, int width, int height);
    // The pixels, as the user sees them without the caret.
    const QImage& Image() const;

private:
    TMConsole& FOwner;
};

class TMConsole : public QWidget {
    Q_OBJECT

public:
    explicit TMConsole(QWidget* owner = nullptr);
    ~TMConsole() override;

    // Published fields, in declaration order.
    std::string About = "TMConsole v1.00";
    bool Caret() const { return FCaret; }
    void SetCaret(bool value);
    std::uint8_t Columns() const { return FColumns; }
    void SetColumns(std::uint8_t value);
    std::uint8_t FCursorX = 1;
    int FCursorY = 1;
    std::uint8_t FForeColor = 0;
    std::uint8_t FBackColor = 0;
    std::uint8_t FCaretHideCount = 0;
    std::string FKeyBuffer;
    bool LargeCaret() const { return FLargeCaret; }
    void SetLargeCaret(bool value);
    std::uint8_t TextAttr() const { return FTextAttr; }
    void SetTextAttr(std::uint8_t value);

    TESC6nReply OnESC6n;
    TNotifyEvent OnLoaded;
    TNotifyEvent OnRZ;
    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    TScreenLine FBuffer[KMaxLines + 1]; // lines 1..1000; 0 unused
    int FTopLine = 1;
    int FDispLines = 0;
    // Lines in use. A plain store (as the window does) sets it without resizing or clearing;
    // SetRows resizes and clears.
    int Rows = 25;
    void SetRows(int value);

    TCanvas& Canvas() { return FCanvas; }

    // Cell operations: 1-based coordinates, out-of-range ones ignored.
    void WriteAt(const std::string& s, std::uint8_t x, int y, std::uint8_t attr);
    std::uint8_t CellChar(std::uint8_t x, int line) const;
    std::uint8_t CellAttr(std::uint8_t x, int line) const;
    void MoveCursor(int x, int y);
    std::uint8_t CursorX() const { return FCursorX; }
    int CursorY() const { return FCursorY; }
    void SetScreenSize(std::uint8_t columns, int rows);
    void ClearToLineStart();
    void ClearToLineEnd();
    void ClearLine();
    void ClearToScreenStart();
    void ClearToScreenEnd();
    void ClearScreen();
    void DeleteLine();
    void Click();
    // The load step after the layout's properties are applied.
    void Loaded();

    // Attributes, colours, painting.
    void SetForeground(std::uint8_t n);
    void SetBackground(std::uint8_t n);
    void Brighten();
    void ResetAttr();
    void Paint();
    void Redraw();
    void ScrollViewUp();
    void ScrollViewDown();

    // The interpreter.
    void WriteText(char c) { WriteText(std::string_view(&c, 1)); }
    void WriteText(std::string_view s);
    void WriteLine(const std::string& s);
    void ExecuteSequence(std::uint8_t final);

    // Caret.
    void CaretOff();
    void CaretOn();
    // Where the caret is drawn now, or an empty rectangle when there is none.
    QRect CaretRect() const;
    bool CaretExists() const { return FCaretExists; }

    // Keys.
    // Queues the codes of a key press, given as a virtual-key number (see DosKeys).
    void KeyDown(std::uint16_t& key);
    bool HasKey() const { return !FKeyBuffer.empty(); }
    char ReadKey();

    // The pixels of the surface (back buffer), without the caret.
    const QImage& Surface() const { return FSurface; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    friend class TCanvas;

    void DrawText(int px, int py, const char* text, int length, QRgb fore, QRgb back);
    void DrawGlyph(int px, int py, std::uint8_t ch, QRgb fore, QRgb back);
    // Draws the cells of screen row `row` of the view; false when it shows no buffer line.
    bool DrawViewRow(int row);
    void FillPixels(int left, int top, int right, int bottom, QRgb colour);
    // Asks the window system to repaint that part of the control (when it is shown).
    void Invalidate(const QRect& r);
    // The glyphs of a write are gathered into one rectangle while they run along the rows,
    // and that is asked for once.
    void AddGlyphArea(int px, int py);
    void FlushGlyphArea();
    // The interpreter draws glyphs straight into the surface's pixels, fetched once per write
    // (bits() checks for sharing every time); anything else that may touch the surface, or
    // let other code run, makes it fetch them again.
    void FetchGlyphBits();
    void ForgetGlyphBits() { FGlyphBits = nullptr; }
    // The canvas colours back to those of TextAttr.
    void CanvasToTextAttr();
    // Stores and draws a glyph at the cursor and moves on; true when it wrapped, which the
    // R Z CR watch counts as LF and CR.
    bool WriteGlyph(std::uint8_t b);
    // Reads a whole colour sequence starting at s[i] in one go; false when it is not one.
    bool TakeWholeColourSequence(std::string_view s, std::size_t& i);
    void CreateCaret();
    void UpdateCaretArea();
    void DestroyCaret();
    void ClearCells(int line, int fromColumn, int toColumn);
    void ResizeSurface(int width, int height);
    QRect CaretRectAt(int x, int y) const;
    QRgb BrushColour() const { return FCanvas.BrushColor; }

    bool FCaret = true;
    std::uint8_t FColumns = 80;
    bool FLargeCaret = false;
    std::uint8_t FTextAttr = 7;
    TCanvas FCanvas;
    QImage FSurface;
    // FSurface's size and line length, read for every glyph drawn.
    int FSurfaceWidth = 0;
    int FSurfaceHeight = 0;
    qsizetype FSurfaceStride = 0;
    QRect FGlyphArea;
    // The repaints asked for since the last paint, and whether the whole control is asked for.
    int FPendingRepaints = 0;
    bool FWholeRepaintPending = false;
    QRgb* FGlyphBits = nullptr;
    qsizetype FGlyphStride = 0; // in pixels
    void (*FGlyphKernel)(QRgb*, qsizetype, std::uint8_t, QRgb, QRgb) = nullptr;
    bool FCaretExists = false;
    QRect FCaretRect;
    bool FCaretBlinkOn = true;
    bool FBlinkRestart = false;
    bool FBlinkRunning = false; // FBlinkTimer's state, without asking it for every bracket
    QTimer FBlinkTimer;
    bool FPressed = false;
    bool FPaintedOnce = false;
};
