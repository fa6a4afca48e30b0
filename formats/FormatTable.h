#pragma once
// What a document format is, in one table: its place in the open list and in the save list,
// the texts of both lists' filter entries, the extension a typed name gets, the reader and
// the writer's codes. The reader dispatch, the two numberings, the save dispatch, the dialog
// filters and the default extensions all come from it.
//
// The two lists number the formats differently (the open list has no pictures and puts Ascii
// last; the save list has BMP and JPEG as 2 and 3), so each numbering is its own type and one
// cannot be passed for the other. Both convert from the dialogs' plain FilterIndex explicitly;
// a number outside its list names no format.

#include "formats/Formats.h"
#include "platform/FileDialogs.h"

#include <QList>
#include <QString>

#include <memory>

// An open-list entry: which reader a file is read with, 1..10. Also the type of a
// recent-files entry.
enum class TOpenEntry : int {
    Ansi = 1,
    Sansi,
    Wildcat,
    Pipe,
    Telegard,
    PCBoard,
    Adept,
    Synchronet,
    Nexus,
    Ascii,
};

// A save-list entry: the document's format, 1..12.
enum class TSaveFormat : int {
    Ansi = 1,
    Bmp,
    Jpeg,
    Sansi,
    Wildcat,
    Pipe,
    Telegard,
    PCBoard,
    Adept,
    Synchronet,
    Nexus,
    Ascii,
};

struct TFormat {
    TSaveFormat Save;
    // 0 for a format no reader opens (the pictures).
    int OpenNumber;
    const char* SaveFilter;  // the save list's text, e.g. "ANSI Files (*.ans)"
    const char* SavePattern; // e.g. "*.ans"
    const char* OpenFilter;  // the open list's text; nullptr for the pictures
    const char* OpenPattern;
    const char* Extension;                      // without its dot, e.g. "ans"
    TLineReader Reader;                         // nullptr for the pictures
    std::unique_ptr<TTextCodes> (*MakeCodes)(); // nullptr for the pictures

    constexpr bool IsText() const { return MakeCodes != nullptr; }
};

// The format of a save-list entry, or nullptr outside 1..12.
const TFormat* FormatOf(TSaveFormat format);
// The format an open-list entry reads, or nullptr outside 1..10.
const TFormat* FormatOf(TOpenEntry entry);

// The reader of an open-list entry, or nullptr for a number outside the list.
TLineReader ReaderForEntry(TOpenEntry entry);
// The open-list entry as the document's format. A number outside the list drew nothing; the
// document stays a plain ANSI picture, so that its format is always one a save can write.
TSaveFormat FormatOfEntry(TOpenEntry entry);
// The open-list entry a text format is read back with; a picture format has none (0).
TOpenEntry OpenEntryOfFormat(TSaveFormat format);

// The dialogs' lists, in their order.
QList<platform::TFileFilter> OpenFilters();
QList<platform::TFileFilter> SaveFilters();
// The extension the save dialog completes a typed name with; empty outside the list.
QString DefaultExtension(TSaveFormat format);
