#pragma once
// A whole document into and out of the console: a file loaded through a reader, the console
// saved in a document format. Nothing here knows the main window: the caller passes the
// console, the paths and the document's line count, and shows the outcome in its own boxes.

#include "console/MConsole.h"
#include "formats/FormatTable.h"
#include "formats/Formats.h"

#include <QString>

#include <cstddef>

class TLineSource;

// How long the pieces are that `reader` takes a line in: the interpreter keeps its state from
// one write to the next, so the ANSI reader takes long lines in pieces; the others need whole
// lines.
std::size_t LinePieceOf(TLineReader reader);

// Feeds the lines of `lines` to `reader`, one trailing Ctrl-Z dropped from each line, up to and
// including the line that starts on the document's last line `maxLines`. A reader's error
// (EConvertError) leaves at once; a read error shows in lines.Failed().
void FeedLines(TMConsole& con, TLineReader reader, TLineSource& lines, int maxLines);

// Empties the console (light grey on black, view at line 1) and reads the file at `path` into
// it through `reader`; with no reader the file is only opened and counted. Returns the line
// count the view is placed by: the file's lines, at most maxLines. A file that cannot be
// opened or read throws EFOpenError "Cannot open file %s"; a reader's EConvertError passes
// through, leaving what was read so far on the console.
int LoadPicture(TMConsole& con, const QString& path, TLineReader reader, int maxLines);

// Writes the console in the document format `format`: a text format to `textPath` through
// its writer, BMP or JPEG of the screen to `picturePath`; a number outside the save list
// writes nothing. The caret is off and the screen repainted from the cells while it runs. True
// when a text writer completed its file. A picture that cannot be written throws
// (PictureExport.h).
bool SavePicture(TMConsole& con, TSaveFormat format, const QString& textPath,
                 const QString& picturePath, int maxLines);

// Writes the whole console in the text format `format` to `path` (TextWriter.h); false, and
// nothing written, for a picture format.
bool SaveText(const TMConsole& con, TSaveFormat format, const QString& path, int maxLines);
