#pragma once
// The console's visible screen as a picture file: BMP and JPEG.

#include "console/MConsole.h"

#include <QImage>
#include <QString>

// The screen as painted: Columns * 8 by FDispLines * 12 pixels, rows FTopLine onwards.
QImage ScreenPicture(const TMConsole& con);

// Write the picture. A file that cannot be created throws EFCreateError "Cannot create file
// %s"; a failed write throws EInOutError with the system's message. Either way a file that
// was there before stays as it was.
// An uncompressed 16-colour bitmap in the standard layout (4 bits per pixel, bottom-up rows).
void SaveBmp(const QImage& picture, const QString& path);
// The same bitmap of the screen as painted after a Redraw, taken from the cells in view: each
// pixel's palette index is its cell's foreground or background, as the glyph's bit says.
void SaveScreenBmp(const TMConsole& con, const QString& path);
// A colour, baseline JPEG at `quality` (1..100).
void SaveJpeg(const QImage& picture, const QString& path, int quality);

// The quality the user's answer stands for: a whole decimal number limited to 1..100, or 75
// for anything else.
int JpegQualityFromText(const QString& text);
// Asks for the quality; Cancel counts as the default 75.
int AskJpegQuality();
