// Loading a file: the console is emptied, the file is cut into lines and every line goes to the
// reader of the file's format, up to the document's last line.

#include "formats/Document.h"
#include "formats/LineSource.h"
#include "platform/InputFile.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace {

// The interpreter keeps its own state from one write to the next, so the ANSI reader can take
// a line in pieces; a file that is one endless line then costs no more memory than this.
constexpr std::size_t KAnsiPiece = 64 * 1024;

constexpr std::uint8_t KCtrlZ = 26;

[[noreturn]] void CannotOpen(const QString& path) {
    throw platform::EFOpenError(platform::FormatMessage("Cannot open file %s", path.toStdString()));
}

// A read that failed part way: the system's own words for it.
[[noreturn]] void ReadFailed(int error) {
    if (error == 0) error = EIO;
    throw platform::EInOutError(std::strerror(error), error);
}

} // namespace

std::size_t LinePieceOf(TLineReader reader) {
    return reader == &ReadAnsiLine ? KAnsiPiece : TLineSource::KWholeLines;
}

void FeedLines(TMConsole& con, TLineReader reader, TLineSource& lines, int maxLines) {
    std::string piece;
    bool lineEnd = true;
    int startLine = 0;
    for (;;) {
        if (lineEnd) startLine = con.CursorY() + con.FTopLine - 1;
        if (!lines.Next(piece, lineEnd)) break;
        if (lineEnd && !piece.empty() && std::uint8_t(piece.back()) == KCtrlZ) piece.pop_back();
        reader(con, piece, lineEnd);
        // The line that starts on the document's last line is the last one read.
        if (lineEnd && startLine >= maxLines) break;
    }
}

int LoadPicture(TMConsole& con, const QString& path, TLineReader reader, int maxLines) {
    con.SetBackground(0);
    con.SetForeground(7);
    con.ClearScreen();
    con.FTopLine = 1;

    // Only a regular file is opened, and the open never waits (a FIFO, a device and a folder
    // are refused at once).
    const platform::TInputFile file(path);
    if (!file.IsOpen()) CannotOpen(path);
    // A size of 0 may be a file of the kernel's that reports none; it is read to its end.
    std::int64_t textEnd = std::numeric_limits<std::int64_t>::max();
    if (file.Size() > 0) {
        errno = 0;
        textEnd = SauceTextEnd(file.Fd(), file.Size());
        if (textEnd < 0) ReadFailed(errno);
    }

    // The view needs the line count before the first line is fed, but never more of it than
    // the document can hold.
    int limit = 0;
    {
        TLineSource counter(file.Fd(), textEnd);
        limit = std::min(counter.CountLines(maxLines), maxLines);
        if (counter.Failed()) ReadFailed(counter.Error());
        if (::lseek(file.Fd(), 0, SEEK_SET) != 0) ReadFailed(errno);
    }

    if (reader != nullptr) {
        TLineSource lines(file.Fd(), textEnd, LinePieceOf(reader));
        FeedLines(con, reader, lines, maxLines);
        if (lines.Failed()) ReadFailed(lines.Error());
    }
    return limit;
}
