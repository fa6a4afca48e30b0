// Loading a file: the console is emptied, the file is cut into lines and every line goes to the
// reader of the file's format, up to the document's last line.

#include "formats/Document.h"
#include "formats/LineSource.h"
#include "platform/SysUtils.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The interpreter keeps its own state from one write to the next, so the ANSI reader can take
// a line in pieces; a file that is one endless line then costs no more memory than this.
constexpr std::size_t KAnsiPiece = 64 * 1024;

constexpr std::uint8_t KCtrlZ = 26;

[[noreturn]] void CannotOpen(const QString& path) {
    throw platform::EFOpenError(platform::FormatMessage("Cannot open file %s", path.toStdString()));
}

class TInputFile {
public:
    explicit TInputFile(const QString& path)
        : FFd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~TInputFile() {
        if (FFd >= 0) ::close(FFd);
    }
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;
    int Fd() const { return FFd; }

private:
    int FFd;
};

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

    TInputFile file(path);
    struct stat st {};
    if (file.Fd() < 0 || ::fstat(file.Fd(), &st) != 0 || S_ISDIR(st.st_mode)) CannotOpen(path);
    std::int64_t textEnd = std::numeric_limits<std::int64_t>::max();
    if (S_ISREG(st.st_mode)) {
        textEnd = SauceTextEnd(file.Fd(), st.st_size);
        if (textEnd < 0) CannotOpen(path);
    }

    // The view needs the line count before the first line is fed, but never more of it than
    // the document can hold.
    int limit = 0;
    {
        TLineSource counter(file.Fd(), textEnd);
        limit = std::min(counter.CountLines(maxLines), maxLines);
        if (counter.Failed() || ::lseek(file.Fd(), 0, SEEK_SET) != 0) CannotOpen(path);
    }

    if (reader != nullptr) {
        TLineSource lines(file.Fd(), textEnd, LinePieceOf(reader));
        FeedLines(con, reader, lines, maxLines);
        if (lines.Failed()) CannotOpen(path);
    }
    return limit;
}
