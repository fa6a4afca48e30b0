#pragma once
// Cuts a file's bytes into text lines while reading it in chunks, so that a long file never
// has to be in memory as a whole. Lines end at CR LF, at a CR alone and at an LF alone (LF
// followed by CR ends two lines); the line ends are not part of the lines. A last line without
// a line end is still a line; a text that ends with a line end has no empty line after it.
// The text ends at its first byte 0.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// Where the picture text of a seekable file of `size` bytes ends. A file may end with a SAUCE
// record (128 bytes starting "SAUCE00"), optionally preceded by its comment block ("COMNT" and
// 64 bytes per comment line) and, before those, the Ctrl-Z that hid them from old viewers;
// all of that is description, not picture. Without a record, the whole file is text. -1 when
// the file cannot be read.
std::int64_t SauceTextEnd(int fd, std::int64_t size);

// Fills a buffer with up to `size` bytes; returns how many (0 at the end), or -1 on an error
// with errno set to the system's error number.
using TByteReader = std::function<std::ptrdiff_t(char* buffer, std::size_t size)>;

class TLineSource {
public:
    static constexpr std::size_t KWholeLines = std::numeric_limits<std::size_t>::max();

    // Reads through `reader`. A line longer than `maxPiece` is handed out in pieces of that
    // size; the last piece of a line is never empty unless the whole line is.
    explicit TLineSource(TByteReader reader, std::size_t maxPiece = KWholeLines);
    // Reads a file descriptor from its current position, at most `limit` bytes.
    TLineSource(int fd, std::int64_t limit, std::size_t maxPiece = KWholeLines);
    // Reads bytes held in memory (they must outlive the source).
    explicit TLineSource(std::string_view bytes, std::size_t maxPiece = KWholeLines);

    // The next piece of text. lineEnd tells whether it is the last piece of its line. False
    // at the end of the text, or on a read error (Failed() then tells).
    bool Next(std::string& piece, bool& lineEnd);
    // The next whole line, however long.
    bool NextLine(std::string& line);
    // Counts the lines ahead, stopping once `most` have been seen.
    int CountLines(int most);

    bool Failed() const { return FFailed; }
    // The system's error number of the failed read.
    int Error() const { return FError; }

private:
    bool Fill();
    bool EndOfLine(bool& lineEnd);

    TByteReader FReader;
    std::size_t FMaxPiece;
    std::vector<char> FBuffer;
    std::size_t FPos = 0;
    std::size_t FLen = 0;
    bool FSkipLF = false; // the last line ended in CR: an LF right after it belongs to it
    bool FInLine = false; // some of the current line has been handed out already
    bool FDone = false;
    bool FFailed = false;
    int FError = 0;
};

// Test seam: the nth read of a file descriptor from now (1 = the next one, counted over every
// source) fails with the error number `error`, as a failing disk would. SetReadFailure(0, 0)
// switches it off; the switch also turns itself off once it has fired.
void SetReadFailure(int nth, int error);
