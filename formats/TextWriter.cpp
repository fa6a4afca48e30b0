// The frame the ten text writers share.

#include "formats/TextWriter.h"

#include "platform/Application.h"
#include "platform/SafeFile.h"

#include <algorithm>
#include <cstring>

int LineLength(const TMConsole& con, int line) {
    if (line < 1 || line > KMaxLines) return 0;
    const TScreenLine& l = con.FBuffer[line];
    if (l.Used == 0) return 0;
    // Scanning from the right leaves gaps inside the row: A, 0, B gives 3. A space counts as text,
    // since only 0 means empty.
    for (int column = con.Columns(); column >= 1; --column)
        if (l.Cells[column].Ch != 0) return column;
    return 0;
}

int LastUsedLine(const TMConsole& con, int maxLines) {
    for (int line = std::min(maxLines, KMaxLines); line >= 1; --line)
        if (LineLength(con, line) > 0) return line;
    return 0;
}

bool RunTextWriter(const TMConsole& con, int maxLines, const QString& path, TTextCodes& codes) {
    platform::TSafeFile file;
    if (!file.Create(path)) {
        platform::MessageBox(QStringLiteral("I/O Error: %1.  File Not Saved.").arg(file.Error()),
                             QStringLiteral("Error Saving"), platform::TMsgIcon::Error);
        return false;
    }
    // Reads the error when called, so it has to run straight after the step that failed. Returning
    // false lets a caller report and leave in one statement.
    auto failed = [&file] {
        platform::ShowException(QString::fromLocal8Bit(std::strerror(file.Error())));
        return false;
    };

    const int count = LastUsedLine(con, maxLines);
    // The frame does not reset prev between rows, so a colour carries over a line end. With Pipe's
    // start value 7, a first cell of 0x1F gets |15 and then |17.
    std::uint8_t prev = codes.StartAttr();
    std::string row;
    codes.Header(row);
    if (!row.empty() && !file.Write(row)) return failed();

    const int columns = con.Columns();
    // An empty row inside the range has length 0 and by default still goes out as a bare line end,
    // which keeps the rows below it in place.
    for (int line = 1; line <= count; ++line) {
        row.clear();
        codes.BeginRow();
        const int length = LineLength(con, line);
        const TScreenCell* cells = con.FBuffer[line].Cells;
        for (int column = 1; column <= length; ++column) {
            const std::uint8_t ch = cells[column].Ch != 0 ? cells[column].Ch : std::uint8_t(' ');
            codes.PutCell(ch, cells[column].Attr, prev, row);
        }
        codes.EndRow(row, length, columns);
        if (!file.Write(row)) return failed();
    }
    if (!file.Commit()) return failed();

    platform::MessageBox(QStringLiteral("Saved %1 lines to %2").arg(count).arg(path),
                         QStringLiteral("Saved"), platform::TMsgIcon::None);
    return true;
}
