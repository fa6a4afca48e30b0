// The console's picture store: a new console's cells, cursor placement, cell reads, WriteAt,
// resizing and the erase family, checked on the buffer and on the pixels of the surface.
#include "console/MConsole.h"
#include "tests/support/ConsoleTestUtil.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using consoletest::Palette;
using consoletest::SameImage;

namespace {

using Buffer = std::vector<TScreenLine>;

Buffer Snapshot(const TMConsole& c) {
    return Buffer(c.FBuffer, c.FBuffer + KMaxLines + 1);
}

// Compares lines 1..1000, columns 1..255 and Used; reports how many cells differ and the first.
::testing::AssertionResult SameBuffer(const TMConsole& c, const Buffer& expected) {
    // Counts differing Used values and differing cells together. The post-increment in the tests
    // below raises it on each difference but builds the text for the first one alone.
    int wrong = 0;
    std::string first;
    for (int l = 1; l <= KMaxLines; ++l) {
        if (c.FBuffer[l].Used != expected[l].Used && wrong++ == 0)
            first =
                "Used of line " + std::to_string(l) + " is " + std::to_string(c.FBuffer[l].Used);
        // Goes on past the columns in use, up to KMaxColumns, so a write that strays beyond column
        // 80 is noticed too.
        for (int x = 1; x <= KMaxColumns; ++x) {
            const TScreenCell& got = c.FBuffer[l].Cells[x];
            if (got == expected[l].Cells[x]) continue;
            if (wrong++ == 0)
                first = "line " + std::to_string(l) + " column " + std::to_string(x) + " is " +
                        ::testing::PrintToString(got) + ", expected " +
                        ::testing::PrintToString(expected[l].Cells[x]);
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " differences, first " << first;
}

// The colour is an index into ConsolePalette, not an RGB value. The painter ends with the
// function, so the image can be compared or painted again straight afterwards.
void Fill(QImage& image, const QRect& rect, int colour) {
    QPainter p(&image);
    p.fillRect(rect, QColor(ConsolePalette[colour]));
}

// A rectangle given as left, top, right, bottom with the right and bottom edges excluded.
QRect Edges(int left, int top, int right, int bottom) {
    // QRect wants a width and a height, hence the subtractions. Edges(32, 24, 640, 36) is x 32, y
    // 24, 608 wide and 12 high: columns 5 to 80 of the third row.
    return QRect(left, top, right - left, bottom - top);
}

// A console showing 25 rows of a picture that fills the whole buffer.
std::unique_ptr<TMConsole> PictureConsole(int topLine = 1) {
    // FDispLines and FTopLine are set directly, so the explicit Redraw at the end is what brings
    // the surface in line with the buffer. It must come after all three changes, because callers
    // copy the surface as their starting image.
    auto c = std::make_unique<TMConsole>();
    consoletest::FillPicture(*c);
    c->FDispLines = 25;
    c->FTopLine = topLine;
    c->Redraw();
    return c;
}

} // namespace

TEST(ConsoleBuffer, NewConsoleHasItsDefaults) {
    static_assert(sizeof(TScreenCell) == 3, "a cell is three bytes");
    TMConsole c;
    EXPECT_EQ(c.About, "TMConsole v1.00");
    EXPECT_TRUE(c.Caret());
    EXPECT_FALSE(c.LargeCaret());
    EXPECT_EQ(c.Columns(), 80);
    EXPECT_EQ(c.Rows, 25);
    EXPECT_EQ(c.CursorX(), 1);
    EXPECT_EQ(c.CursorY(), 1);
    EXPECT_EQ(c.FTopLine, 1);
    EXPECT_EQ(c.FDispLines, 0);
    EXPECT_EQ(c.TextAttr(), 7);
    EXPECT_EQ(c.FForeColor, 0);
    EXPECT_EQ(c.FBackColor, 0);
    EXPECT_EQ(c.FCaretHideCount, 0);
    EXPECT_TRUE(c.FKeyBuffer.empty());
    // A cell is 8 by 12 pixels, so 80 columns give 640 and 25 rows give 300.
    EXPECT_EQ(c.width(), 640);
    EXPECT_EQ(c.height(), 300);
    EXPECT_TRUE(consoletest::RectIs(c.Surface(), QRect(0, 0, 640, 300), Palette(0)));

    // Starts from value-initialised lines and sets only the attribute of the 80 by 25 cells in
    // use. The comparison therefore also demands that the rest of the buffer is still in its
    // initial state.
    Buffer expected(KMaxLines + 1);
    for (int l = 1; l <= 25; ++l)
        for (int x = 1; x <= 80; ++x) expected[l].Cells[x].Attr = 7;
    EXPECT_TRUE(SameBuffer(c, expected));
}

TEST(ConsoleBuffer, MoveCursorOnlyWithinColumnsAndRowsInUse) {
    struct Case {
        int rows, x, y;
        bool moves;
    };
    // A refused move leaves both coordinates alone; nothing is clamped to the nearest valid cell.
    // The row limit is Rows, not the number of rows that fit in the window, which is why (5, 300)
    // is accepted once Rows is 1000.
    const Case cases[] = {
        {25, 0, 5, false},   {25, 81, 5, false}, {25, 5, 0, false},    {25, 5, 26, false},
        {25, 261, 5, false}, // 261 is 5 when cut to eight bits
        {25, -1, 5, false},  {25, 80, 25, true}, {1000, 5, 300, true}, {1000, 5, 1001, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "MoveCursor(" << k.x << ", " << k.y << ") with " << k.rows << " rows");
        TMConsole c;
        // Assigning the field changes the limit alone; SetRows would also resize the control and
        // clear the cells.
        c.Rows = k.rows;
        // The starting point (2, 2) differs from a new console's (1, 1) and from each coordinate
        // in the table, so a move that was refused cannot be mistaken for one that was made or for
        // a reset.
        c.MoveCursor(2, 2);
        c.MoveCursor(k.x, k.y);
        EXPECT_EQ(c.CursorX(), k.moves ? k.x : 2);
        EXPECT_EQ(c.CursorY(), k.moves ? k.y : 2);
    }
}

TEST(ConsoleBuffer, CellGettersReadOnlyTheCellsInUse) {
    TMConsole c;
    consoletest::FillPicture(c);
    struct Case {
        int rows, x, line;
        bool inRange;
    };
    const Case cases[] = {
        {25, 1, 26, false}, {1000, 1, 700, true}, {25, 0, 1, false},  {25, 81, 1, false},
        {25, 80, 25, true}, {25, 1, 0, false},    {25, 1, -3, false}, {1000, 1, 1000, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "cell (" << k.x << ", " << k.line << ") with " << k.rows << " rows");
        c.Rows = k.rows;
        const TScreenCell held =
            (k.line >= 1 && k.line <= KMaxLines) ? c.FBuffer[k.line].Cells[k.x] : TScreenCell{};
        EXPECT_EQ(c.CellChar(std::uint8_t(k.x), k.line), k.inRange ? held.Ch : 0);
        EXPECT_EQ(c.CellAttr(std::uint8_t(k.x), k.line), k.inRange ? held.Attr : 0);
        // Zero is also the answer for a cell out of range, so the picture must hold something else
        // here or the comparison above would prove nothing.
        if (k.inRange) {
            EXPECT_NE(held.Ch, 0);
        }
    }
}

TEST(ConsoleBuffer, WriteAtStoresAndDrawsOnlyWhatFits) {
    struct Case {
        std::string text;
        int x, y, topLine;
        std::uint8_t attr;
        int stored;     // characters that land in the buffer
        int fore, back; // colours they are drawn in
    };
    // "ABC" at column 79 stores A and B in columns 79 and 80 and drops C; it does not wrap to the
    // next row. The low four bits of the attribute are the text colour and the next three the
    // background: 159 is 0x9F, which gives 15 on 1, not 15 on 9.
    const Case cases[] = {
        {"ABC", 79, 1, 1, 7, 2, 7, 0},  {std::string(1, '\0'), 3, 2, 1, 0x4E, 1, 14, 4},
        {"A", 10, 5, 1, 159, 1, 15, 1}, {"xy", 4, 3, 11, 0x2A, 2, 10, 2},
        {"A", 0, 1, 1, 7, 0, 0, 0},     {"A", 81, 1, 1, 7, 0, 0, 0},
        {"A", 1, 0, 1, 7, 0, 0, 0},     {"A", 1, 26, 1, 7, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "WriteAt of " << k.text.size() << " characters at ("
                                          << k.x << ", " << k.y << "), FTopLine " << k.topLine);
        auto c = PictureConsole(k.topLine);
        // An attribute that no case uses, so the check at the end can tell whether WriteAt left
        // the console's own attribute alone.
        c->SetTextAttr(0x35);
        c->MoveCursor(6, 7);
        const Buffer before = Snapshot(*c);
        QImage expectedImage = c->Surface().copy();
        const QRgb font = c->Canvas().FontColor, brush = c->Canvas().BrushColor;

        c->WriteAt(k.text, std::uint8_t(k.x), k.y, k.attr);

        Buffer expected = before;
        const int line = k.y + k.topLine - 1;
        for (int i = 0; i < k.stored; ++i) {
            expected[line].Cells[k.x + i].Ch = std::uint8_t(k.text[i]);
            expected[line].Cells[k.x + i].Attr = k.attr;
            EXPECT_TRUE(consoletest::CellShows(c->Surface(), k.x + i, k.y, std::uint8_t(k.text[i]),
                                               k.fore, k.back));
            // The cell has just been checked by itself, so its pixels are copied into the expected
            // image. The whole-image comparison that follows is then about the cells around it.
            const QRect box((k.x + i - 1) * 8, (k.y - 1) * 12, 8, 12);
            QPainter(&expectedImage).drawImage(box, c->Surface(), box);
        }
        EXPECT_TRUE(SameBuffer(*c, expected));
        EXPECT_TRUE(SameImage(c->Surface(), expectedImage)); // nothing else drawn
        EXPECT_EQ(c->TextAttr(), 0x35);
        EXPECT_EQ(c->Canvas().FontColor, font);
        EXPECT_EQ(c->Canvas().BrushColor, brush);
        EXPECT_EQ(c->CursorX(), 6);
        EXPECT_EQ(c->CursorY(), 7);
    }
}

TEST(ConsoleBuffer, WriteAtBeyondTheLastBufferLineStoresAndDrawsNothing) {
    auto c = PictureConsole(990);
    c->Rows = 1000;
    const Buffer before = Snapshot(*c);
    const QImage image = c->Surface().copy();
    c->WriteAt("Z", 1, 20, 0x1F); // would be line 1009
    EXPECT_TRUE(SameBuffer(*c, before));
    EXPECT_TRUE(SameImage(c->Surface(), image));
}

// Every erase from the cursor at (5, 3): the cells it clears to (0, TextAttr) and the
// rectangles it fills, against a picture in every cell of the buffer.
TEST(ConsoleBuffer, EraseFamilyClearsItsCellsAndFillsItsRectangles) {
    using Op = void (TMConsole::*)();
    // The cleared function speaks of buffer lines and the filled rectangles of window pixels. The
    // two are kept apart because they differ once FTopLine is not 1.
    struct Case {
        const char* name;
        Op op;
        int topLine, rows;
        std::function<bool(int line, int column)> cleared;
        std::vector<QRect> filled;
        bool home; // the cursor goes to (1, 1) and the cleared lines lose Used
    };
    const Case cases[] = {
        {"ClearToLineStart",
         &TMConsole::ClearToLineStart,
         1,
         25,
         [](int l, int x) { return l == 3 && x <= 5; },
         {Edges(0, 24, 40, 36)},
         false},
        {"ClearToLineEnd",
         &TMConsole::ClearToLineEnd,
         1,
         25,
         [](int l, int x) { return l == 3 && x >= 5; },
         {Edges(32, 24, 640, 36)},
         false},
        {"ClearLine",
         &TMConsole::ClearLine,
         11,
         25,
         [](int l, int) { return l == 13; },
         {Edges(0, 24, 640, 36)},
         false},
        {"ClearToScreenStart",
         &TMConsole::ClearToScreenStart,
         1,
         25,
         [](int l, int x) { return l < 3 || (l == 3 && x <= 5); },
         {Edges(0, 24, 40, 36), Edges(0, 0, 640, 24)},
         false},
        {"ClearToScreenStart",
         &TMConsole::ClearToScreenStart,
         11,
         25,
         [](int l, int x) { return l < 13 || (l == 13 && x <= 5); },
         {Edges(0, 24, 40, 36), Edges(0, 0, 640, 24)},
         false},
        {"ClearToScreenEnd",
         &TMConsole::ClearToScreenEnd,
         1,
         25,
         [](int l, int x) { return (l > 3 && l <= 25) || (l == 3 && x >= 5); },
         {Edges(32, 24, 640, 36), Edges(0, 36, 640, 300)},
         false},
        {"ClearToScreenEnd",
         &TMConsole::ClearToScreenEnd,
         1,
         1000,
         [](int l, int x) { return l > 3 || (l == 3 && x >= 5); },
         {Edges(32, 24, 640, 36), Edges(0, 36, 640, 300)},
         false},
        {"ClearScreen",
         &TMConsole::ClearScreen,
         11,
         25,
         [](int l, int) { return l <= 25; },
         {Edges(0, 0, 640, 300)},
         true},
        {"ClearScreen",
         &TMConsole::ClearScreen,
         1,
         1000,
         [](int, int) { return true; },
         {Edges(0, 0, 640, 300)},
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message()
                     << k.name << " with FTopLine " << k.topLine << ", " << k.rows << " rows");
        auto c = PictureConsole(k.topLine);
        c->Rows = k.rows;
        c->SetTextAttr(0x4E);
        c->MoveCursor(5, 3);
        Buffer expected = Snapshot(*c);
        QImage expectedImage = c->Surface().copy();

        (c.get()->*k.op)();

        // Walks the entire buffer but only columns 1 to 80, so the cells further right stay as
        // they were in the snapshot and must not have been touched.
        for (int l = 1; l <= KMaxLines; ++l) {
            bool any = false;
            for (int x = 1; x <= 80; ++x)
                if (k.cleared(l, x)) {
                    expected[l].Cells[x].Ch = 0;
                    expected[l].Cells[x].Attr = 0x4E;
                    // Only ClearScreen resets Reserved; the other erases change the character and
                    // the attribute and leave this byte as it was.
                    if (k.home) expected[l].Cells[x].Reserved = 0;
                    any = true;
                }
            if (any && k.home) expected[l].Used = 0;
        }
        // Colour 4 is the background half of the attribute 0x4E set above.
        for (const QRect& r : k.filled) Fill(expectedImage, r, 4);
        EXPECT_TRUE(SameBuffer(*c, expected));
        EXPECT_TRUE(SameImage(c->Surface(), expectedImage));
        EXPECT_EQ(c->CursorX(), k.home ? 1 : 5);
        EXPECT_EQ(c->CursorY(), k.home ? 1 : 3);
        EXPECT_EQ(c->FTopLine, k.topLine);
        EXPECT_EQ(c->TextAttr(), 0x4E);
    }
}

TEST(ConsoleBuffer, DeleteLineMovesTheLinesBelowUp) {
    struct Case {
        int x, y;
    };
    for (const Case k : {Case{7, 4}, Case{7, 25}}) {
        SCOPED_TRACE(::testing::Message() << "cursor at (" << k.x << ", " << k.y << ")");
        auto c = PictureConsole();
        // The values alternate 1, 0, 1, 0, so a line that moved without its Used differs from the
        // expectation.
        for (int l = 1; l <= KMaxLines; ++l) c->FBuffer[l].Used = l % 2; // Used moves too
        c->SetTextAttr(0x1F);
        c->MoveCursor(k.x, k.y);
        const Buffer before = Snapshot(*c);
        const QImage image = c->Surface().copy();

        c->DeleteLine();

        Buffer expected = before;
        for (int l = k.y; l < 25; ++l) expected[l] = before[l + 1];
        for (int x = 1; x <= 80; ++x) {
            expected[25].Cells[x].Ch = 0;
            expected[25].Cells[x].Attr = 0x1F;
        }
        QImage expectedImage = image.copy();
        // For row 4 the 21 rows starting at y 48 move to y 36, a block 252 pixels high. For row 25
        // that height would be zero, so there is nothing to draw.
        if (k.y < 25)
            QPainter(&expectedImage)
                .drawImage(QPoint(0, (k.y - 1) * 12), image,
                           QRect(0, k.y * 12, 640, (25 - k.y) * 12));
        Fill(expectedImage, QRect(0, 288, 640, 12), 1);
        EXPECT_TRUE(SameBuffer(*c, expected));
        EXPECT_TRUE(SameImage(c->Surface(), expectedImage));
        EXPECT_EQ(c->CursorX(), 1);
        EXPECT_EQ(c->CursorY(), k.y);
    }
}

TEST(ConsoleBuffer, SetScreenSizeHomesResizesAndClearsOnlyTheNewSize) {
    TMConsole c;
    consoletest::FillPicture(c);
    c.FDispLines = 25;
    c.FTopLine = 1;
    c.SetTextAttr(0x4E);
    c.MoveCursor(10, 10);
    Buffer expected = Snapshot(c);

    c.SetScreenSize(79, 23);

    for (int l = 1; l <= 23; ++l) {
        for (int x = 1; x <= 79; ++x) expected[l].Cells[x] = TScreenCell{0, 0x4E, 0};
        expected[l].Used = 0;
    }
    EXPECT_TRUE(SameBuffer(c, expected));
    EXPECT_EQ(c.CursorX(), 1);
    EXPECT_EQ(c.CursorY(), 1);
    EXPECT_EQ(c.Columns(), 79);
    EXPECT_EQ(c.Rows, 23);
    EXPECT_EQ(c.width(), 632);
    EXPECT_EQ(c.height(), 276);
    EXPECT_EQ(c.FTopLine, 1);
    // The number of displayed lines is not adjusted to the new size, though only 23 rows are in
    // use now.
    EXPECT_EQ(c.FDispLines, 25);
    EXPECT_TRUE(consoletest::RectIs(c.Surface(), c.Surface().rect(), Palette(4)));
    EXPECT_EQ(c.Surface().size(), QSize(632, 276));
}

TEST(ConsoleBuffer, ColumnsAndRowsAccessorsResizeAndClear) {
    TMConsole c;
    consoletest::FillPicture(c);
    c.SetColumns(40);
    EXPECT_EQ(c.width(), 320);
    EXPECT_EQ(c.CellChar(40, 25), 0);
    EXPECT_NE(c.FBuffer[1].Cells[41].Ch, 0); // beyond the new width
    EXPECT_NE(c.FBuffer[26].Cells[1].Ch, 0); // beyond the lines in use

    consoletest::FillPicture(c);
    c.SetRows(50);
    EXPECT_EQ(c.Rows, 50);
    EXPECT_EQ(c.height(), 600);
    // The 40 columns set earlier are kept, so the width is still 320 while 50 rows of 12 pixels
    // give 600.
    EXPECT_EQ(c.Surface().size(), QSize(320, 600));
    EXPECT_EQ(c.CellChar(40, 50), 0);
    EXPECT_EQ(c.FBuffer[50].Used, 0);
    EXPECT_NE(c.FBuffer[51].Cells[1].Ch, 0);
}

TEST(ConsoleBuffer, LoadedClearsTheScreen) {
    TMConsole c;
    consoletest::FillPicture(c);
    // Moves the cursor off (1, 1), so that its return there can be seen.
    c.MoveCursor(3, 3);
    c.Loaded();
    EXPECT_EQ(c.CursorX(), 1);
    EXPECT_EQ(c.CursorY(), 1);
    EXPECT_EQ(c.CellChar(80, 25), 0);
    EXPECT_EQ(c.CellAttr(80, 25), 7);
    EXPECT_EQ(c.FBuffer[25].Used, 0);
}
