#pragma once
// Helpers for tests that look at the console's real pixels: gtest printers for colours and
// cells, pixel grabs of a shown console, and checks of a cell box or a rectangle against the
// palette, with failures that name the colours involved.

#include "console/MConsole.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

// Cells compare by their three bytes.
inline bool operator==(const TScreenCell& a, const TScreenCell& b) {
    return a.Ch == b.Ch && a.Attr == b.Attr && a.Reserved == b.Reserved;
}
void PrintTo(const TScreenCell& cell, std::ostream* os);

namespace consoletest {

// A colour that gtest prints as #RRGGBB with its palette name.
struct Colour {
    QRgb Value = 0;
    friend bool operator==(Colour a, Colour b) {
        return qRed(a.Value) == qRed(b.Value) && qGreen(a.Value) == qGreen(b.Value) &&
               qBlue(a.Value) == qBlue(b.Value);
    }
};
void PrintTo(Colour colour, std::ostream* os);

inline Colour Palette(int number) {
    return Colour{ConsolePalette[number]};
}
inline Colour PixelAt(const QImage& image, int x, int y) {
    return Colour{image.pixel(x, y)};
}

// What a user sees of a console that is shown: the widget rendered with its caret.
QImage Grab(TMConsole& console);

// The 8 by 12 box of screen cell (column, row) shows glyph ch in colour fore on back.
::testing::AssertionResult CellShows(const QImage& image, int column, int row, std::uint8_t ch,
                                     int fore, int back);
// The box of glyph ch with its top left at (left, top), each font pixel a scale by scale
// square, shows the lit pixels in fore and the others in back (anywhere in an image: widgets
// and pictures as well as the console).
::testing::AssertionResult GlyphAt(const QImage& image, int left, int top, std::uint8_t ch,
                                   Colour fore, Colour back, int scale = 1);
// Every pixel of rect has the colour.
::testing::AssertionResult RectIs(const QImage& image, const QRect& rect, Colour colour);
// The two images have the same size and the same colours everywhere.
::testing::AssertionResult SameImage(const QImage& actual, const QImage& expected);

// Fills lines 1..lines, columns 1..255 with a picture in which every cell differs from its
// neighbours (character and attribute from line and column), with Reserved 1 and every Used 1.
void FillPicture(TMConsole& console, int lines = KMaxLines);

// Pictures of lines 160 glyphs wide, each followed by CR LF: on an 80-column console a line
// takes three rows (the glyph in column 80 wraps, the 160th wraps again, then CR LF), so a
// document of `rows` lines (rows - 1 a multiple of 3) holds (rows - 1) / 3 of them whole and
// the start of the next on its last line, where the cursor stays in column 80 and the glyphs
// after the 79th overwrite that cell.
std::string WideLine(int line);
// Marks every cell a load of such a picture must not touch: columns 81..255 of every line and
// every line below `rows`.
void MarkBeyondWideLines(TMConsole& console, int rows);
// The console holds such a picture as said above, and the marks are untouched.
::testing::AssertionResult HoldsWideLines(const TMConsole& console, int rows);

// Runs the event loop until done() holds or timeoutMs has passed; returns done().
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

} // namespace consoletest
