// Attributes and colours, and how the view reaches the pixels: cells drawn in their own
// colours by Paint and Redraw, the one-time OnLoaded event, and scrolling the view by a line.
#include "console/MConsole.h"
#include "tests/support/ConsoleTestUtil.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using consoletest::CellShows;
using consoletest::Palette;
using consoletest::RectIs;
using consoletest::SameImage;

namespace {

// A mark no drawing of cells produces: light magenta is never a background.
void Mark(TMConsole& c, const QRect& r) {
    const QRgb brush = c.Canvas().BrushColor;
    c.Canvas().BrushColor = ConsolePalette[13];
    c.Canvas().FillRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    c.Canvas().BrushColor = brush;
}

} // namespace

TEST(ConsoleAttributes, OperationsSetTextAttrAndTheCanvasColours) {
    struct Case {
        const char* name;
        std::uint8_t start;
        std::function<void(TMConsole&)> op;
        std::uint8_t attr, fore, back; // TextAttr, FForeColor, FBackColor afterwards
    };
    const Case cases[] = {
        {"SetForeground(12)", 0x17, [](TMConsole& c) { c.SetForeground(12); }, 0x1C, 12, 99},
        {"SetForeground(20)", 0x17, [](TMConsole& c) { c.SetForeground(20); }, 0x14, 20, 99},
        {"SetBackground(9)", 0x07, [](TMConsole& c) { c.SetBackground(9); }, 0x17, 99, 9},
        {"SetBackground(15)", 0x4E, [](TMConsole& c) { c.SetBackground(15); }, 0x7E, 99, 15},
        {"TextAttr := 0x9E", 0x07, [](TMConsole& c) { c.SetTextAttr(0x9E); }, 0x1E, 99, 99},
        {"Brighten on 3", 0x13, [](TMConsole& c) { c.Brighten(); }, 0x1B, 11, 99},
        {"Brighten on 11", 0x1B, [](TMConsole& c) { c.Brighten(); }, 0x1B, 99, 99},
        {"ResetAttr", 0x4E, [](TMConsole& c) { c.ResetAttr(); }, 0x07, 99, 99},
        {"SetForeground(14), ResetAttr", 0x10,
         [](TMConsole& c) {
             c.SetForeground(14);
             c.ResetAttr();
         },
         0x07, 14, 99},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TMConsole c;
        c.SetTextAttr(k.start);
        c.FForeColor = 99;
        c.FBackColor = 99;
        k.op(c);
        EXPECT_EQ(c.TextAttr(), k.attr);
        EXPECT_EQ(c.FForeColor, k.fore);
        EXPECT_EQ(c.FBackColor, k.back);
        EXPECT_EQ(consoletest::Colour{c.Canvas().FontColor}, Palette(k.attr % 16));
        EXPECT_EQ(consoletest::Colour{c.Canvas().BrushColor}, Palette(k.attr / 16));
    }
}

// Both ways of drawing the view show each cell in its own colours, without bit 7, a character
// 0 as a blank box, and leave the current colours as they were.
TEST(ConsolePainting, PaintAndRedrawShowEachCellInItsColours) {
    struct Cell {
        int x, y;
        std::uint8_t ch, attr;
        int fore, back;
    };
    const Cell cells[] = {
        {1, 1, 0, 0x4E, 14, 4},    // a blank in dark red
        {2, 1, 'A', 159, 15, 1},   // bit 7 set: white on dark blue, not blinking, not grey
        {3, 1, 'A', 0x0E, 14, 0},  // a bright glyph
        {4, 1, 219, 0x1C, 12, 1},  // a full block
        {80, 25, 'Z', 0x70, 0, 7}, // the last cell of the view
        {5, 2, 0, 0x07, 7, 0},     // a cell nothing was written to
    };
    using Draw = void (TMConsole::*)();
    const std::pair<const char*, Draw> ways[] = {{"Paint", &TMConsole::Paint},
                                                 {"Redraw", &TMConsole::Redraw}};
    for (const auto& [name, draw] : ways) {
        SCOPED_TRACE(name);
        TMConsole c;
        c.FDispLines = 25;
        for (const Cell& k : cells) c.FBuffer[k.y].Cells[k.x] = TScreenCell{k.ch, k.attr, 0};
        Mark(c, c.Surface().rect());
        c.SetTextAttr(0x35);
        c.FForeColor = 3;
        c.FBackColor = 4;
        (c.*draw)();
        for (const Cell& k : cells)
            EXPECT_TRUE(CellShows(c.Surface(), k.x, k.y, k.ch, k.fore, k.back));
        EXPECT_EQ(c.TextAttr(), 0x35);
        EXPECT_EQ(c.FForeColor, 3);
        EXPECT_EQ(c.FBackColor, 4);
        EXPECT_EQ(consoletest::Colour{c.Canvas().FontColor}, Palette(5));
        EXPECT_EQ(consoletest::Colour{c.Canvas().BrushColor}, Palette(3));
        EXPECT_EQ(c.FBuffer[1].Cells[2].Attr, 159); // drawing only reads the buffer
    }
}

// Whatever colours were set on the canvas (a highlight drawn by the window), WriteAt, Paint
// and Redraw leave it in TextAttr's colours: the next glyph typed shows in them.
TEST(ConsolePainting, DrawingLeavesTheCanvasInTextAttrsColours) {
    const std::pair<const char*, std::function<void(TMConsole&)>> ops[] = {
        {"WriteAt", [](TMConsole& c) { c.WriteAt("x", 10, 10, 0x4E); }},
        {"Paint", [](TMConsole& c) { c.Paint(); }},
        {"Redraw", [](TMConsole& c) { c.Redraw(); }},
    };
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        ResetInterpreterState();
        TMConsole c;
        c.FDispLines = 25;
        c.SetTextAttr(0x1E);
        c.Canvas().FontColor = ConsolePalette[13];
        c.Canvas().BrushColor = ConsolePalette[2];
        op(c);
        EXPECT_EQ(consoletest::Colour{c.Canvas().FontColor}, Palette(14));
        EXPECT_EQ(consoletest::Colour{c.Canvas().BrushColor}, Palette(1));
        c.MoveCursor(3, 5);
        c.WriteText("A");
        EXPECT_TRUE(CellShows(c.Surface(), 3, 5, 'A', 14, 1));
        EXPECT_EQ(c.CellAttr(3, 5), 0x1E);
    }
}

// Every cell of a view full of different glyphs and colours, at two widths, from FTopLine 7.
TEST(ConsolePainting, PaintAndRedrawDrawEveryCellOfTheView) {
    using Draw = void (TMConsole::*)();
    for (const auto& [name, draw] :
         {std::pair<const char*, Draw>{"Paint", &TMConsole::Paint}, {"Redraw", &TMConsole::Redraw}})
        for (const int columns : {80, 37}) {
            SCOPED_TRACE(::testing::Message() << name << ", " << columns << " columns");
            TMConsole c;
            c.SetScreenSize(std::uint8_t(columns), 25);
            c.Rows = 1000;
            c.FDispLines = 25;
            c.FTopLine = 7;
            consoletest::FillPicture(c);
            (c.*draw)();
            int wrong = 0;
            for (int y = 1; y <= 25; ++y)
                for (int x = 1; x <= columns; ++x) {
                    const TScreenCell& cell = c.FBuffer[y + 6].Cells[x];
                    const auto shown =
                        CellShows(c.Surface(), x, y, cell.Ch, cell.Attr % 16, (cell.Attr / 16) % 8);
                    if (!shown && wrong++ < 3) ADD_FAILURE() << shown.message();
                }
            EXPECT_EQ(wrong, 0);
        }
}

// The same cells as a user sees them on a shown console, through its first paint and after a
// Redraw.
TEST(ConsolePainting, ShownConsoleShowsTheCells) {
    TMConsole c;
    c.FDispLines = 25;
    c.MoveCursor(40, 20); // the caret stays away from the cells looked at
    c.FBuffer[1].Cells[1] = TScreenCell{0, 0x4E, 0};
    c.FBuffer[1].Cells[2] = TScreenCell{'A', 159, 0};
    c.FBuffer[25].Cells[80] = TScreenCell{'B', 0x0B, 0};
    c.show();
    QImage seen = consoletest::Grab(c);
    EXPECT_TRUE(CellShows(seen, 1, 1, ' ', 14, 4));
    EXPECT_TRUE(CellShows(seen, 2, 1, 'A', 15, 1));
    EXPECT_TRUE(CellShows(seen, 80, 25, 'B', 11, 0));

    c.FBuffer[1].Cells[1] = TScreenCell{'q', 0x2F, 0};
    c.Redraw();
    QApplication::processEvents();
    seen = consoletest::Grab(c);
    EXPECT_TRUE(CellShows(seen, 1, 1, 'q', 15, 2));
    EXPECT_TRUE(CellShows(seen, 2, 1, 'A', 15, 1));
}

namespace {

// The region of every paint event the console gets, gathered.
class PaintRegions : public QObject {
public:
    explicit PaintRegions(QWidget& w) { w.installEventFilter(this); }
    QRegion Painted;
    int Events = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            Painted += static_cast<QPaintEvent*>(e)->region();
            ++Events;
        }
        return false;
    }
};

QRect CellBox(int x, int y, int cells = 1) {
    return QRect((x - 1) * KCellWidth, (y - 1) * KCellHeight, cells * KCellWidth, KCellHeight);
}

} // namespace

// A change asks the window system to repaint only the cells it changed (and the caret's
// place), never the whole control; a Redraw may ask for all of it.
TEST(ConsolePainting, AChangeRepaintsOnlyItsCells) {
    struct Case {
        const char* name;
        std::function<void(TMConsole&)> op;
        QRegion changed; // besides the caret
    };
    const Case cases[] = {
        {"WriteAt of one cell", [](TMConsole& c) { c.WriteAt("A", 10, 5, 0x1E); },
         QRegion(CellBox(10, 5))},
        {"WriteAt of three cells", [](TMConsole& c) { c.WriteAt("ABC", 79, 7, 0x1E); },
         QRegion(CellBox(79, 7, 2))},
        {"a typed glyph", [](TMConsole& c) { c.WriteText("A"); }, QRegion(CellBox(40, 20))},
        {"a line that wraps", [](TMConsole& c) { c.WriteText(std::string(45, 'x')); },
         QRegion(CellBox(40, 20, 41)) + CellBox(1, 21, 4)},
        {"glyphs apart", [](TMConsole& c) { c.WriteText("A\x1b[3;3HB"); },
         QRegion(CellBox(40, 20)) + CellBox(3, 3)},
        {"an erase to the line's end",
         [](TMConsole& c) {
             c.MoveCursor(70, 20);
             c.ClearToLineEnd();
         },
         QRegion(CellBox(70, 20, 11))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ResetInterpreterState();
        TMConsole c;
        c.FDispLines = 25;
        c.MoveCursor(40, 20);
        c.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
        QTest::qWait(50); // the first paints are over
        PaintRegions seen(c);
        const QRect caretBefore = c.CaretRect();
        k.op(c);
        QRegion allowed = k.changed + caretBefore + c.CaretRect();
        ASSERT_TRUE(consoletest::WaitUntil([&] { return seen.Events > 0; }));
        QTest::qWait(20);
        EXPECT_EQ(seen.Painted - allowed, QRegion()) << "painted beyond the change";
        EXPECT_EQ(k.changed - seen.Painted, QRegion()) << "a changed cell was not painted";
    }

    // A Redraw is allowed everything.
    TMConsole c;
    c.FDispLines = 25;
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    QTest::qWait(50);
    PaintRegions seen(c);
    c.Redraw();
    ASSERT_TRUE(consoletest::WaitUntil([&] { return seen.Events > 0; }));
    EXPECT_EQ(QRegion(c.rect()) - seen.Painted, QRegion());

    // A change of hundreds of cells one at a time (a block drawn cell by cell) repaints the
    // whole control once; afterwards a single cell is again repainted alone.
    seen.Painted = QRegion();
    seen.Events = 0;
    for (int y = 1; y <= 12; ++y)
        for (int x = 1; x <= 40; ++x) c.WriteAt("#", x, y, 0x1E);
    ASSERT_TRUE(consoletest::WaitUntil([&] { return seen.Events > 0; }));
    QTest::qWait(20);
    EXPECT_EQ(QRegion(c.rect()) - seen.Painted, QRegion());
    seen.Painted = QRegion();
    seen.Events = 0;
    const QRect caretBefore = c.CaretRect();
    c.WriteAt("A", 60, 20, 0x1E);
    ASSERT_TRUE(consoletest::WaitUntil([&] { return seen.Events > 0; }));
    QTest::qWait(20);
    EXPECT_EQ(seen.Painted - (QRegion(CellBox(60, 20)) + caretBefore + c.CaretRect()), QRegion());
    EXPECT_EQ(QRegion(CellBox(60, 20)) - seen.Painted, QRegion());
}

// Paint draws only the cells of the rows in use; Redraw fills the whole control with the
// current background first and draws every row shown.
TEST(ConsolePainting, PaintDrawsCellsRedrawFillsTheControl) {
    TMConsole c;
    c.SetScreenSize(80, 50);
    c.FDispLines = 25;
    c.Rows = 20;
    c.SetTextAttr(0x2F);
    c.FBuffer[22].Cells[1] = TScreenCell{'x', 0x07, 0};
    Mark(c, c.Surface().rect());

    c.Paint();
    EXPECT_TRUE(CellShows(c.Surface(), 1, 20, 0, 7, 0));
    EXPECT_TRUE(RectIs(c.Surface(), QRect(0, 240, 640, 360), Palette(13)));

    c.Redraw();
    EXPECT_TRUE(CellShows(c.Surface(), 1, 20, 0, 7, 0));
    EXPECT_TRUE(CellShows(c.Surface(), 1, 22, 'x', 7, 0));
    EXPECT_TRUE(RectIs(c.Surface(), QRect(0, 300, 640, 300), Palette(2)));
    EXPECT_EQ(c.TextAttr(), 0x2F);
}

TEST(ConsolePainting, OnLoadedIsRaisedOnceAfterTheFirstPaint) {
    LoadedPending = true;
    {
        // Painting while nobody listens leaves the event for later.
        TMConsole quiet;
        quiet.FDispLines = 25;
        quiet.show();
        quiet.Paint();
        QApplication::processEvents();
        EXPECT_TRUE(LoadedPending);
    }

    TMConsole c;
    c.FDispLines = 25;
    int raised = 0;
    int raisedInside = -1;
    c.OnLoaded = [&](TMConsole* sender) {
        if (++raised > 1) return;
        EXPECT_EQ(sender, &c);
        EXPECT_FALSE(LoadedPending);
        // Later paints come while this handler still runs.
        sender->Paint();
        sender->repaint();
        QApplication::processEvents();
        raisedInside = raised;
    };
    c.show();
    ASSERT_TRUE(consoletest::WaitUntil([&] { return raised > 0; }));
    EXPECT_EQ(raisedInside, 1);
    c.Paint();
    c.Redraw();
    c.repaint();
    consoletest::Grab(c);
    QApplication::processEvents();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(LoadedPending);
}

TEST(ConsolePainting, ScrollViewMovesWithinTheBufferAndRedraws) {
    enum Dir { Up, Down };
    struct Case {
        int top;
        Dir dir;
        int expectTop;
    };
    const Case cases[] = {
        {1, Up, 1}, {5, Up, 4}, {230, Down, 231}, {975, Down, 976}, {976, Down, 976},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (k.dir == Up ? "up" : "down") << " from FTopLine " << k.top);
        TMConsole c, twin;
        for (TMConsole* t : {&c, &twin}) {
            consoletest::FillPicture(*t);
            t->FDispLines = 25;
            t->SetTextAttr(0x30);
        }
        c.FTopLine = k.top;
        Mark(c, c.Surface().rect());
        k.dir == Up ? c.ScrollViewUp() : c.ScrollViewDown();
        EXPECT_EQ(c.FTopLine, k.expectTop);
        if (k.expectTop == k.top) {
            EXPECT_TRUE(RectIs(c.Surface(), c.Surface().rect(), Palette(13))) << "redrawn";
        } else {
            twin.FTopLine = k.expectTop;
            twin.Redraw();
            EXPECT_TRUE(SameImage(c.Surface(), twin.Surface()));
        }
    }
}

// The console draws with one of two builds of its cell kernels, whichever the processor runs
// best; each must give the font's pixels, so the portable build is held to the font and the
// AVX2 build to the portable one, on the same rows: every glyph in every colour pair, at the
// widths the editor uses and at the widest, on a surface whose lines are longer than the row,
// so that a store past a row's last cell shows too.
TEST(ConsoleCellKernels, BothBuildsDrawTheFontsPixels) {
    constexpr int KWidth = KMaxColumns * KCellWidth + 24;
    std::vector<TScreenCell> cells(KMaxColumns);
    const auto drawn = [&](const consolecells::TCellKernel& kernel, int columns, int pass) {
        QImage image(KWidth, 3 * KCellHeight, QImage::Format_RGB32);
        image.fill(ConsolePalette[13]);
        const qsizetype stride = image.bytesPerLine() / 4;
        auto* top = reinterpret_cast<QRgb*>(image.bits());
        for (int c = 0; c < columns; ++c) {
            const int n = pass * KMaxColumns + c;
            cells[c] = TScreenCell{std::uint8_t(n % 256), std::uint8_t((n * 7 + pass) % 256), 0};
        }
        kernel.PutRow(top + 8, stride, cells.data(), columns);
        // One cell alone, below the row, in the colours of the row's first cell.
        kernel.PutCell(top + 2 * KCellHeight * stride + 3, stride, cells[0].Ch,
                       consolecells::Fore(cells[0].Attr), consolecells::Back(cells[0].Attr));
        return image;
    };
    const consolecells::TCellKernel* avx2 = consolecells::Avx2Kernel();
    for (const int columns : {1, 37, 79, 80, KMaxColumns})
        for (int pass = 0; pass < 128; pass += columns < 80 ? 3 : 8) {
            SCOPED_TRACE(::testing::Message() << columns << " columns, pass " << pass);
            const QImage portable = drawn(consolecells::PortableKernel(), columns, pass);
            int wrong = 0;
            for (int c = 0; c < columns; ++c) {
                const auto shown = consoletest::CellShows(portable.copy(8, 0, KWidth - 8, 12),
                                                          c + 1, 1, cells[c].Ch, cells[c].Attr % 16,
                                                          (cells[c].Attr / 16) % 8);
                if (!shown && wrong++ < 3) ADD_FAILURE() << shown.message();
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_TRUE(CellShows(portable.copy(3, 2 * KCellHeight, 8, 12), 1, 1, cells[0].Ch,
                                  cells[0].Attr % 16, (cells[0].Attr / 16) % 8));
            EXPECT_TRUE(RectIs(portable, QRect(0, 0, 8, 12), Palette(13)));
            EXPECT_TRUE(RectIs(portable, QRect(8 + columns * 8, 0, KWidth - 8 - columns * 8, 24),
                               Palette(13)));
            if (avx2) {
                EXPECT_TRUE(SameImage(drawn(*avx2, columns, pass), portable));
            }
        }
    if (!avx2) GTEST_SKIP() << "this processor has no AVX2; only the portable build was drawn";
}
