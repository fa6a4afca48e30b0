/*
 * Helpers that compare what a console draws, or holds in its buffer, with what a test expects. The
 * pixel checks read an image, usually one from Grab, turn each pixel into a Colour and count or
 * report mismatches through Describe, so a failure names the colour as well as its hex value. The
 * buffer helpers work in order: MarkBeyondWideLines before a load of WideLine text, then
 * HoldsWideLines after it, both relying on the same glyph formula and mark. Screen and buffer
 * positions count from 1, pixels from 0.
 */
#include "tests/support/ConsoleTestUtil.h"

#include "console/Cp437Font.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

void PrintTo(const TScreenCell& cell, std::ostream* os) {
    char text[48];
    std::snprintf(text, sizeof text, "{Ch %d, Attr 0x%02X, Reserved %d}", cell.Ch, cell.Attr,
                  cell.Reserved);
    *os << text;
}

namespace consoletest {

namespace {

const char* const KColourNames[16] = {"Black",     "Dark Blue",     "Dark Green",  "Dark Cyan",
                                      "Dark Red",  "Dark Magenta",  "Brown",       "Light Grey",
                                      "Dark Grey", "Light Blue",    "Light Green", "Light Cyan",
                                      "Light Red", "Light Magenta", "Yellow",      "White"};

// The palette is searched from 0 upwards, so a colour that occurs twice gets the name of its
// lowest number. A colour outside the palette comes back as hex alone.
std::string Describe(Colour colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", qRed(colour.Value), qGreen(colour.Value),
                  qBlue(colour.Value));
    std::string s = text;
    for (int i = 0; i < 16; ++i)
        if (Palette(i) == colour) return s + " (" + KColourNames[i] + ")";
    return s;
}

} // namespace

void PrintTo(Colour colour, std::ostream* os) {
    *os << Describe(colour);
}

QImage Grab(TMConsole& console) {
    return console.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

::testing::AssertionResult GlyphAt(const QImage& image, int left, int top, std::uint8_t ch,
                                   Colour fore, Colour back, int scale) {
    const int width = KCellWidth * scale, height = KCellHeight * scale;
    // Checked before any pixel is read, because QImage::pixel gives no meaningful colour outside
    // the image.
    if (left < 0 || top < 0 || left + width > image.width() || top + height > image.height())
        return ::testing::AssertionFailure()
               << "the glyph box at (" << left << ", " << top << ") lies outside the "
               << image.width() << " by " << image.height() << " image";
    int wrong = 0;
    std::string first;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The top bit of a font row is the leftmost pixel, and dividing by scale maps a block
            // of image pixels to one font pixel. At scale 2, x = 5 gives 5 / 2 = 2 and tests bit
            // 0x20.
            const bool lit = Cp437Font[ch][y / scale] & (0x80u >> (x / scale));
            const Colour want = lit ? fore : back;
            const Colour got = PixelAt(image, left + x, top + y);
            if (got == want) continue;
            if (wrong++ == 0)
                first = "pixel (" + std::to_string(left + x) + ", " + std::to_string(top + y) +
                        ") is " + Describe(got) + ", expected " + Describe(want);
        }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the box at (" << left << ", " << top << ") does not show glyph " << int(ch) << " in "
           << Describe(fore) << " on " << Describe(back) << ": " << wrong
           << " pixels differ, first " << first;
}

::testing::AssertionResult CellShows(const QImage& image, int column, int row, std::uint8_t ch,
                                     int fore, int back) {
    ::testing::AssertionResult shows =
        GlyphAt(image, (column - 1) * KCellWidth, (row - 1) * KCellHeight, ch, Palette(fore),
                Palette(back));
    // GlyphAt speaks only of pixels, so a failure gets the cell in front. Cell (3, 2), for
    // instance, has its box at pixel (16, 12).
    if (shows) return shows;
    return ::testing::AssertionFailure()
           << "cell (" << column << ", " << row << "): " << shows.message();
}

::testing::AssertionResult RectIs(const QImage& image, const QRect& rect, Colour colour) {
    if (!image.rect().contains(rect))
        return ::testing::AssertionFailure() << "rectangle outside the image";
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (!(PixelAt(image, x, y) == colour))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << Describe(PixelAt(image, x, y))
                       << ", expected " << Describe(colour);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameImage(const QImage& actual, const QImage& expected) {
    // Equal sizes must be settled first, since the loops below use the coordinates of actual to
    // read expected as well.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << "size " << actual.width() << " by " << actual.height() << ", expected "
               << expected.width() << " by " << expected.height();
    int wrong = 0;
    std::string first;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const Colour got = PixelAt(actual, x, y);
            const Colour want = PixelAt(expected, x, y);
            if (got == want) continue;
            if (wrong++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                        Describe(got) + ", expected " + Describe(want);
        }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ, first " << first;
}

void FillPicture(TMConsole& console, int lines) {
    for (int l = 1; l <= lines; ++l) {
        for (int c = 1; c <= KMaxColumns; ++c) {
            TScreenCell& cell = console.FBuffer[l].Cells[c];
            // Gives codes 33 to 122, never 0. The next column moves the code by 1 and the next
            // line by 7, so a shift in either direction shows up.
            cell.Ch = std::uint8_t('!' + (l * 7 + c) % 90);
            // Below 128 the background stays within 0 to 7, so flipping bit 3 of an equal
            // foreground always lands in 8 to 15: 0x11 becomes 0x19.
            cell.Attr = std::uint8_t((l * 3 + c) % 128);
            // A glyph in its own background would be invisible; keep the two apart.
            if ((cell.Attr & 15) == (cell.Attr >> 4)) cell.Attr ^= 8;
            cell.Reserved = 1; // only ClearScreen may touch it
        }
        console.FBuffer[l].Used = 1;
    }
}

namespace {

constexpr int KWideColumns = 160;
// WideGlyph yields only A to Z and loaded cells are expected with attribute 7, so this mark cannot
// pass for document text.
const TScreenCell KBeyondMark{'#', 0x4E, 0};

std::uint8_t WideGlyph(int line, int column) {
    return std::uint8_t('A' + (line * 7 + column) % 26);
}

} // namespace

std::string WideLine(int line) {
    std::string text;
    for (int j = 1; j <= KWideColumns; ++j) text.push_back(char(WideGlyph(line, j)));
    return text;
}

void MarkBeyondWideLines(TMConsole& console, int rows) {
    for (int l = 1; l <= KMaxLines; ++l) {
        // Rows of the document are marked only right of column 80, rows below it from column 1.
        // Used is set below the document only; HoldsWideLines expects it to be still 1 there.
        for (int c = l > rows ? 1 : 81; c <= KMaxColumns; ++c)
            console.FBuffer[l].Cells[c] = KBeyondMark;
        if (l > rows) console.FBuffer[l].Used = 1;
    }
}

::testing::AssertionResult HoldsWideLines(const TMConsole& console, int rows) {
    const int whole = (rows - 1) / 3;
    for (int l = 1; l <= KMaxLines; ++l) {
        const TScreenLine& line = console.FBuffer[l];
        // k is the text line shown on row l and part its row within that line: 0 for columns 1 to
        // 80, 1 for 81 to 160, 2 for the empty row after the second wrap. Row 5 gives k = 2, part
        // = 1.
        const int k = l == rows ? whole + 1 : (l + 2) / 3;
        const int part = l == rows ? 0 : (l - 1) % 3;
        if (l <= rows && line.Used != (part == 2 ? 0 : 1))
            return ::testing::AssertionFailure()
                   << "Used of line " << l << " is " << int(line.Used);
        if (l > rows && line.Used != 1)
            return ::testing::AssertionFailure()
                   << "Used of line " << l << " below the document changed";
        for (int c = 1; c <= KMaxColumns; ++c) {
            TScreenCell want = KBeyondMark;
            if (l <= rows && c <= 80) {
                if (part == 2)
                    want = TScreenCell{0, 7, 0};
                else if (l == rows && c == 80)
                    want = TScreenCell{WideGlyph(k, KWideColumns), 7, 0};
                else
                    want = TScreenCell{WideGlyph(k, part * 80 + c), 7, 0};
            }
            const TScreenCell& got = line.Cells[c];
            if (!(got.Ch == want.Ch && got.Attr == want.Attr && got.Reserved == want.Reserved))
                return ::testing::AssertionFailure()
                       << "line " << l << " column " << c << " is " << ::testing::PrintToString(got)
                       << ", expected " << ::testing::PrintToString(want);
        }
    }
    return ::testing::AssertionSuccess();
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The condition is polled between slices of about 10 ms, so the wait can overrun the timeout
    // by a slice or by a slow handler. done() is called repeatedly and once more at the end, so it
    // must bear being asked again after it has held.
    while (!done() && clock.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

} // namespace consoletest
