/*
 * Cuts a byte stream into lines, or into bounded pieces of long lines, and finds where a file's
 * text ends ahead of its trailing SAUCE data. The descriptor and memory constructors wrap their
 * source as a byte reader; Fill pulls chunks from it and Next scans them, leaving each line stop
 * to EndOfLine. Flags carried between calls let a line or a CR LF pair straddle two chunks.
 * Counting consumes the source, so reading the lines afterwards needs a rewound descriptor and a
 * new source.
 */
#include "formats/LineSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t KChunk = 64 * 1024;

int g_readFailCountdown = 0;
int g_readFailError = 0;

bool IsStop(char c) {
    return c == '\r' || c == '\n' || c == 0;
}

} // namespace

void SetReadFailure(int nth, int error) {
    g_readFailCountdown = nth > 0 ? nth : 0;
    g_readFailError = error;
}

// A piece size of 0 is raised to 1; with 0, Next would hand out empty middle pieces forever
// without advancing.
TLineSource::TLineSource(TByteReader reader, std::size_t maxPiece)
    : FReader(std::move(reader)), FMaxPiece(std::max<std::size_t>(maxPiece, 1)), FBuffer(KChunk) {}

TLineSource::TLineSource(int fd, std::int64_t limit, std::size_t maxPiece)
    : TLineSource(
          [fd, left = limit](char* buffer, std::size_t size) mutable -> std::ptrdiff_t {
              if (left <= 0) return 0;
              const std::size_t want = std::min<std::int64_t>(std::int64_t(size), left);
              if (g_readFailCountdown > 0 && --g_readFailCountdown == 0) {
                  errno = g_readFailError;
                  return -1;
              }
              // A read interrupted by a signal is retried, so it does not end the text as an
              // error.
              for (;;) {
                  const ssize_t n = ::read(fd, buffer, want);
                  if (n < 0 && errno == EINTR) continue;
                  if (n > 0) left -= n;
                  return n;
              }
          },
          maxPiece) {}

TLineSource::TLineSource(std::string_view bytes, std::size_t maxPiece)
    : TLineSource(
          [bytes](char* buffer, std::size_t size) mutable -> std::ptrdiff_t {
              const std::size_t n = std::min(size, bytes.size());
              std::memcpy(buffer, bytes.data(), n);
              bytes.remove_prefix(n);
              return std::ptrdiff_t(n);
          },
          maxPiece) {}

bool TLineSource::Fill() {
    FPos = FLen = 0;
    if (FDone) return false;
    // Cleared first, so that an error number left by an earlier call is not reported as this
    // read's.
    errno = 0;
    const std::ptrdiff_t n = FReader(FBuffer.data(), FBuffer.size());
    if (n <= 0) {
        FFailed = n < 0;
        // A reader that gave no reason still failed.
        if (FFailed) FError = errno != 0 ? errno : EIO;
        FDone = true;
        return false;
    }
    FLen = std::size_t(n);
    return true;
}

// The byte at FPos ends the line being cut.
bool TLineSource::EndOfLine(bool& lineEnd) {
    const char c = FBuffer[FPos++];
    const bool hadLine = FInLine;
    FInLine = false;
    lineEnd = true;
    if (c == 0) {
        // Nothing after the first 0 belongs to the text.
        FDone = true;
        // Dropping the rest of the buffer sends the following Next to Fill, which stops at FDone.
        FPos = FLen = 0;
        return hadLine;
    }
    // The LF may lie in a chunk not read yet, so it is remembered here and skipped by Next.
    if (c == '\r') FSkipLF = true;
    return true;
}

bool TLineSource::Next(std::string& piece, bool& lineEnd) {
    piece.clear();
    for (;;) {
        if (FPos == FLen && !Fill()) {
            // After a read error the unfinished piece is not reported as a line.
            if (FFailed) return false;
            const bool hadLine = FInLine || !piece.empty();
            FInLine = false;
            lineEnd = true;
            return hadLine;
        }
        if (FSkipLF) {
            FSkipLF = false;
            if (FBuffer[FPos] == '\n') {
                ++FPos;
                // Back to the top, because the skipped LF may have been the chunk's last byte.
                continue;
            }
        }
        if (piece.size() >= FMaxPiece) {
            // The piece is full; hand it out as a middle piece only when the line goes on, so
            // that the last piece of a line always holds the line's last byte.
            FInLine = true;
            // With pieces of 4, "abcd" and a line end give one last piece, while "abcde" gives
            // "abcd" and then "e".
            if (IsStop(FBuffer[FPos])) return EndOfLine(lineEnd);
            lineEnd = false;
            return true;
        }
        const std::size_t room = FMaxPiece - piece.size();
        // Compared by subtraction because FPos + room could overflow when the piece size is
        // unlimited.
        const std::size_t stop = FLen - FPos < room ? FLen : FPos + room;
        std::size_t i = FPos;
        while (i < stop && !IsStop(FBuffer[i])) ++i;
        piece.append(FBuffer.data() + FPos, i - FPos);
        if (i > FPos) FInLine = true;
        FPos = i;
        if (i < stop) return EndOfLine(lineEnd);
    }
}

bool TLineSource::NextLine(std::string& line) {
    std::string piece;
    bool lineEnd = false;
    line.clear();
    while (Next(piece, lineEnd)) {
        line += piece;
        if (lineEnd) return true;
    }
    return false;
}

namespace {

// Reads at an offset without moving the descriptor's position; a file ending early counts as
// failure.
bool ReadAt(int fd, char* buffer, std::size_t size, std::int64_t offset) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, buffer + got, size - got, off_t(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += std::size_t(n);
    }
    return true;
}

} // namespace

std::int64_t SauceTextEnd(int fd, std::int64_t size) {
    constexpr std::int64_t KRecord = 128;
    constexpr std::int64_t KCommentLine = 64;
    if (size < KRecord) return size;
    char record[KRecord];
    if (!ReadAt(fd, record, KRecord, size - KRecord)) return -1;
    if (std::memcmp(record, "SAUCE00", 7) != 0) return size;
    std::int64_t end = size - KRecord;
    const int comments = std::uint8_t(record[104]);
    const std::int64_t block = 5 + comments * KCommentLine;
    // For 1000 bytes and 2 comments, end is 872 and block 133, so the id is looked for at 739; a
    // Ctrl-Z at 738 makes the result 738.
    if (comments > 0 && end >= block) {
        char id[5];
        if (!ReadAt(fd, id, 5, end - block)) return -1;
        if (std::memcmp(id, "COMNT", 5) == 0) end -= block;
    }
    if (end > 0) {
        char eof = 0;
        if (!ReadAt(fd, &eof, 1, end - 1)) return -1;
        if (eof == 26) --end;
    }
    return end;
}

int TLineSource::CountLines(int most) {
    // Counting holds no line: pieces keep even a line of a gigabyte small.
    const std::size_t saved = FMaxPiece;
    FMaxPiece = std::min<std::size_t>(saved, 4096);
    std::string piece;
    bool lineEnd = false;
    int count = 0;
    while (count < most && Next(piece, lineEnd))
        if (lineEnd) ++count;
    FMaxPiece = saved;
    return count;
}
