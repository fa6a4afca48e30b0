#pragma once
// The console's own 8 by 12 glyphs outside the console: the character-set box, its legend, the
// pen chooser's buttons and the menus' pictures show exactly what a cell will, since a system
// font's box-drawing glyphs do not reach the cell edges.
//
//   DrawGlyphs(painter, x, y, codes, fore, back)
//       Paints the code page 437 bytes `codes` as one row of 8 by 12 cells whose top left is
//       (x, y) in the painter's coordinates: lit pixels in fore, the others in back. A back
//       with alpha 0 (Qt::transparent) leaves the unlit pixels as they were. Pixel exact with
//       an unscaled painter; a scaled painter scales the cells without smoothing.
//   GlyphImage(codes, fore, back, scale = 1)
//       The same row as an ARGB32 image of 8 * scale * codes.size() by 12 * scale pixels, each
//       font pixel a scale by scale square.
//   GlyphImage(cells, columns, scale = 1)
//       Console cells (character and attribute, as the console shows them: foreground
//       Attr & 15, background (Attr >> 4) & 7, in ConsolePalette) laid out `columns` to a row.
//       The last row may be short; its missing cells are transparent.
//   GlyphIcon(code, attr)
//       One character in the colours of attribute attr, as an icon holding the 8 by 12 pixmap
//       alone, so that menus and buttons show it unscaled.
//   GlyphIcon(cells, columns)
//       A picture of several cells (as GlyphImage above) as an icon.
//
// The glyph bits are those of Cp437Font; nothing here reads a system font.

#include "console/MConsole.h"

#include <QColor>
#include <QIcon>
#include <QImage>

#include <cstdint>
#include <span>
#include <string_view>

class QPainter;

constexpr int KGlyphWidth = KCellWidth;
constexpr int KGlyphHeight = KCellHeight;

void DrawGlyphs(QPainter& painter, int x, int y, std::string_view codes, const QColor& fore,
                const QColor& back);
QImage GlyphImage(std::string_view codes, const QColor& fore, const QColor& back, int scale = 1);
QImage GlyphImage(std::span<const TScreenCell> cells, int columns, int scale = 1);
QIcon GlyphIcon(std::uint8_t code, std::uint8_t attr);
QIcon GlyphIcon(std::span<const TScreenCell> cells, int columns);
