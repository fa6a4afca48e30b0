#pragma once
// The frame every text writer runs in: which rows and columns are written, when a format is
// asked for colour codes, how rows end, the safe replace of the target file and the two
// messages. A format supplies only its codes.

#include "console/MConsole.h"

#include <QString>

#include <cstdint>
#include <string>

// Columns of buffer line `line` a writer writes: 0 for a line never used, else the last column
// (up to Columns) holding a character other than 0.
int LineLength(const TMConsole& con, int line);
// Rows a writer writes: the last line 1..maxLines whose LineLength is above 0, or 0.
int LastUsedLine(const TMConsole& con, int maxLines);

class TTextCodes {
public:
    virtual ~TTextCodes() = default;

    // Bytes before the first row.
    virtual void Header(std::string& out) { (void)out; }
    // The previous attribute before the first row.
    virtual std::uint8_t StartAttr() const { return 0; }
    // Called before the first cell of every row.
    virtual void BeginRow() {}
    // One cell: ch is the cell's character with 0 already turned into a blank. The frame's
    // rule: when attr differs from prev, the format's codes for the change, then prev := attr;
    // then the character.
    virtual void PutCell(std::uint8_t ch, std::uint8_t attr, std::uint8_t& prev, std::string& row) {
        if (attr != prev) {
            AttrChange(prev, attr, row);
            prev = attr;
        }
        row.push_back(char(ch));
    }
    // The codes for a change of attribute from prev to attr.
    virtual void AttrChange(std::uint8_t prev, std::uint8_t attr, std::string& row) {
        (void)prev, (void)attr, (void)row;
    }
    // Ends a row of `length` columns (of `columns` in use): by default CR LF, except after a
    // full row. The console wraps after a glyph in the last column by itself, so a line end
    // there would leave an empty row below it on reading; the next row's text follows
    // directly, and a file whose last row is full ends without a line end.
    virtual void EndRow(std::string& row, int length, int columns) {
        if (length < columns) row += "\r\n";
    }
};

// Writes rows 1..LastUsedLine of the console to `path` through `codes`. The file is written to
// a temporary file beside the target and renamed over it only when complete, so a failure
// never leaves a damaged target. Shows "I/O Error: " for a file that cannot be created, the
// standard error box for a failed write, and "Saved N lines to PATH" when done. Returns true
// when the file was completed.
bool RunTextWriter(const TMConsole& con, int maxLines, const QString& path, TTextCodes& codes);
