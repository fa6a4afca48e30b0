// The console's glyphs painted outside the console: rows of codes in any colours and scale,
// pictures of console cells, and the icons menus show, all checked pixel by pixel against the
// font's bits.
#include "console/Glyphs.h"
#include "tests/support/ConsoleTestUtil.h"

#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

#include <string>

using consoletest::Colour;
using consoletest::GlyphAt;
using consoletest::Palette;
using consoletest::RectIs;

using namespace std::string_literals;

namespace {

// Box corners and lines, a shade, a letter with a descender, blank, NUL and the house.
const std::string KCodes = "\xDA\xC4\xBF\xB3\xB0gA \x00\x7F"s;

TEST(Glyphs, ARowOfCodesShowsEachGlyphInItsCell) {
    struct Case {
        int scale;
        QRgb fore, back;
    };
    const Case cases[] = {
        {1, ConsolePalette[14], ConsolePalette[1]},
        {3, ConsolePalette[15], ConsolePalette[0]},
        {2, qRgb(1, 2, 3), qRgb(250, 251, 252)}, // any colours, not only the palette's
    };
    for (const Case& c : cases) {
        const QImage image = GlyphImage(KCodes, QColor(c.fore), QColor(c.back), c.scale);
        ASSERT_EQ(image.size(), QSize(8 * c.scale * int(KCodes.size()), 12 * c.scale));
        for (std::size_t i = 0; i < KCodes.size(); ++i)
            EXPECT_TRUE(GlyphAt(image, int(i) * 8 * c.scale, 0, std::uint8_t(KCodes[i]),
                                Colour{c.fore}, Colour{c.back}, c.scale))
                << "code " << int(std::uint8_t(KCodes[i])) << " at scale " << c.scale;
    }
    EXPECT_TRUE(GlyphImage("", Qt::white, Qt::black).isNull());
}

TEST(Glyphs, DrawingOnATransparentBackLeavesTheUnlitPixels) {
    QImage canvas(40, 20, QImage::Format_RGB32);
    canvas.fill(ConsolePalette[13]);
    {
        QPainter painter(&canvas);
        DrawGlyphs(painter, 5, 3, "\xC5\xDB", ConsolePalette[10], Qt::transparent);
        DrawGlyphs(painter, 21, 3, "x", ConsolePalette[4], ConsolePalette[7]);
    }
    EXPECT_TRUE(GlyphAt(canvas, 5, 3, 0xC5, Palette(10), Palette(13)));
    EXPECT_TRUE(GlyphAt(canvas, 13, 3, 0xDB, Palette(10), Palette(13)));
    EXPECT_TRUE(GlyphAt(canvas, 21, 3, 'x', Palette(4), Palette(7)));
    // Nothing outside the three cells was touched.
    EXPECT_TRUE(RectIs(canvas, QRect(0, 0, 40, 3), Palette(13)));
    EXPECT_TRUE(RectIs(canvas, QRect(0, 15, 40, 5), Palette(13)));
    EXPECT_TRUE(RectIs(canvas, QRect(29, 0, 11, 20), Palette(13)));
}

TEST(Glyphs, CellsShowInTheirAttributesColoursRowByRow) {
    // Three cells two to a row: the short last row leaves its second cell transparent. The
    // blink bit (7) takes no part in the background, as in the console.
    const TScreenCell cells[] = {{0xDF, 0x1E, 0}, {0xDC, 0x4F, 0}, {'A', 0xF2, 0}};
    const QImage image = GlyphImage(cells, 2);
    ASSERT_EQ(image.size(), QSize(16, 24));
    EXPECT_TRUE(GlyphAt(image, 0, 0, 0xDF, Palette(14), Palette(1)));
    EXPECT_TRUE(GlyphAt(image, 8, 0, 0xDC, Palette(15), Palette(4)));
    EXPECT_TRUE(GlyphAt(image, 0, 12, 'A', Palette(2), Palette(7)));
    for (int y = 12; y < 24; ++y)
        for (int x = 8; x < 16; ++x) ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;

    const QImage scaled = GlyphImage(cells, 3, 2);
    ASSERT_EQ(scaled.size(), QSize(48, 24));
    EXPECT_TRUE(GlyphAt(scaled, 32, 0, 'A', Palette(2), Palette(7), 2));
}

TEST(Glyphs, AnIconHoldsTheUnscaledCell) {
    const QIcon icon = GlyphIcon(0xB1, 0x6E);
    ASSERT_EQ(icon.availableSizes(), QList<QSize>{QSize(8, 12)});
    // A menu asks for 16 by 16 and gets the cell as it is, not stretched.
    const QImage shown = icon.pixmap(QSize(16, 16)).toImage();
    ASSERT_EQ(shown.size(), QSize(8, 12));
    EXPECT_TRUE(GlyphAt(shown, 0, 0, 0xB1, Palette(14), Palette(6)));

    const TScreenCell flip[] = {{0xDF, 0x0F, 0}, {0xDC, 0x0F, 0}};
    const QImage picture = GlyphIcon(flip, 1).pixmap(QSize(16, 24)).toImage();
    ASSERT_EQ(picture.size(), QSize(8, 24));
    EXPECT_TRUE(GlyphAt(picture, 0, 0, 0xDF, Palette(15), Palette(0)));
    EXPECT_TRUE(GlyphAt(picture, 0, 12, 0xDC, Palette(15), Palette(0)));
}

} // namespace
