/*
 * Rasterises code page 437 characters from the bitmap font into premultiplied ARGB images. Both
 * GlyphImage overloads size a blank image to whole cells and let PutGlyph set the pixels;
 * DrawGlyphs and the GlyphIcon overloads wrap that image for a painter or an icon.
 */
#include "console/Glyphs.h"

#include "console/Cp437Font.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

// One glyph into image at (left, top), each font pixel a scale by scale square.
void PutGlyph(QImage& image, int left, int top, std::uint8_t code, QRgb fore, QRgb back,
              int scale) {
    const std::uint8_t* rows = Cp437Font[code];
    for (int y = 0; y < KGlyphHeight * scale; ++y) {
        // Nothing is clipped here, so the caller's image must hold the whole scaled cell and use
        // 32-bit pixels.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(top + y)) + left;
        const std::uint8_t bits = rows[y / scale];
        for (int x = 0; x < KGlyphWidth * scale; ++x)
            line[x] = (bits & (0x80u >> (x / scale))) ? fore : back;
    }
}

QImage BlankImage(int columns, int rows, int scale) {
    QImage image(columns * KGlyphWidth * scale, rows * KGlyphHeight * scale,
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised; cells missing from a short last row keep this fill.
    image.fill(Qt::transparent);
    return image;
}

QIcon IconOf(const QImage& image) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

} // namespace

QImage GlyphImage(std::string_view codes, const QColor& fore, const QColor& back, int scale) {
    scale = std::max(scale, 1);
    QImage image = BlankImage(int(codes.size()), 1, scale);
    // The image format stores premultiplied colour, so a fully transparent back becomes 0 and adds
    // nothing when drawn.
    const QRgb f = qPremultiply(fore.rgba());
    const QRgb b = qPremultiply(back.rgba());
    for (std::size_t i = 0; i < codes.size(); ++i)
        PutGlyph(image, int(i) * KGlyphWidth * scale, 0, std::uint8_t(codes[i]), f, b, scale);
    return image;
}

QImage GlyphImage(std::span<const TScreenCell> cells, int columns, int scale) {
    scale = std::max(scale, 1);
    columns = std::max(columns, 1);
    // Rounds up: 10 cells in 4 columns give (10 + 3) / 4 = 3 rows.
    const int rows = int((cells.size() + columns - 1) / columns);
    QImage image = BlankImage(std::min(int(cells.size()), columns), rows, scale);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const TScreenCell& cell = cells[i];
        // With 4 columns, cell 9 lands in column 1 of row 2, counted from 0. Palette colours are
        // opaque and need no premultiplying.
        PutGlyph(image, int(i % columns) * KGlyphWidth * scale,
                 int(i / columns) * KGlyphHeight * scale, cell.Ch, ConsolePalette[cell.Attr & 15],
                 ConsolePalette[(cell.Attr >> 4) & 7], scale);
    }
    return image;
}

void DrawGlyphs(QPainter& painter, int x, int y, std::string_view codes, const QColor& fore,
                const QColor& back) {
    // Blocks and box lines must keep their hard edges even where the painter scales.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(x, y, GlyphImage(codes, fore, back));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

QIcon GlyphIcon(std::uint8_t code, std::uint8_t attr) {
    const TScreenCell cell{code, attr, 0};
    return IconOf(GlyphImage(std::span(&cell, 1), 1));
}

QIcon GlyphIcon(std::span<const TScreenCell> cells, int columns) {
    return IconOf(GlyphImage(cells, columns));
}
