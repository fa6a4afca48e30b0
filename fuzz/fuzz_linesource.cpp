// The loader's line cutting and its SAUCE handling against a plain model of both, written
// from their descriptions: lines end at CR LF, a lone CR or a lone LF, the text ends at its
// first byte 0, and a file's SAUCE record (with its comments and the Ctrl-Z before them) is
// not picture text. The bytes reach the cutter in reads of sizes the input picks, and lines
// come out in pieces of a size it picks, so every chunk boundary and piece boundary is met.
#include "formats/LineSource.h"
#include "fuzz/support/FuzzEnv.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> ModelLines(std::string_view text) {
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line.push_back(c);
            open = true;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

std::int64_t ModelSauceEnd(std::string_view file) {
    const std::int64_t size = std::int64_t(file.size());
    if (size < 128 || file.substr(file.size() - 128, 7) != "SAUCE00") return size;
    std::int64_t end = size - 128;
    const int comments = std::uint8_t(file[file.size() - 128 + 104]);
    const std::int64_t block = 5 + 64 * std::int64_t(comments);
    if (comments > 0 && end >= block && file.substr(std::size_t(end - block), 5) == "COMNT")
        end -= block;
    if (end > 0 && file[std::size_t(end - 1)] == 26) --end;
    return end;
}

constexpr std::size_t KPieces[8] = {1, 2, 3, 7, 64, 4096, 65536, TLineSource::KWholeLines};

// Cuts everything the source hands out and checks it against the model's lines.
void CheckAgainstModel(TLineSource& source, const std::vector<std::string>& model,
                       std::size_t maxPiece) {
    std::size_t index = 0;
    std::string line, piece;
    bool lineEnd = false;
    while (source.Next(piece, lineEnd)) {
        if (piece.size() > maxPiece) fuzz::Fail("a piece is longer than asked for");
        if (!lineEnd && piece.size() != maxPiece) fuzz::Fail("a middle piece is not full");
        if (lineEnd && piece.empty() && !line.empty())
            fuzz::Fail("the last piece of a line is empty");
        line += piece;
        if (!lineEnd) continue;
        if (index >= model.size()) fuzz::Fail("more lines than the text holds");
        if (line != model[index]) fuzz::Fail("a line differs from the text");
        ++index;
        line.clear();
    }
    if (!line.empty()) fuzz::Fail("a line was left unfinished");
    if (source.Failed()) fuzz::Fail("a read that never failed was reported as failed");
    if (index != model.size()) fuzz::Fail("fewer lines than the text holds");
    if (source.Next(piece, lineEnd)) fuzz::Fail("a line after the end");
}

} // namespace

// data[0]: the piece size; data[1]: bit 7 fails the reads after the sizes run out, the rest
// counts the read sizes that follow; then those sizes, then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t maxPiece = KPieces[data[0] % 8];
    const bool failLate = (data[1] & 0x80) != 0;
    const std::size_t readCount = std::min<std::size_t>(data[1] & 0x7f, size - 2);
    const std::vector<std::uint8_t> reads(data + 2, data + 2 + readCount);
    const std::string_view text(reinterpret_cast<const char*>(data) + 2 + readCount,
                                size - 2 - readCount);
    const std::vector<std::string> model = ModelLines(text);

    // In memory, in one read.
    {
        TLineSource source(text, maxPiece);
        CheckAgainstModel(source, model, maxPiece);
    }
    // Through a reader that hands out the bytes in the sizes the input gave (0 ends early
    // for the model too; after the sizes run out, the rest in one read or a failure).
    {
        std::size_t delivered = text.size(); // a read of size 0 ends the text early
        std::size_t sized = 0;               // what the given sizes deliver
        for (const std::uint8_t n : reads) {
            if (n == 0) {
                delivered = sized;
                break;
            }
            sized = std::min(text.size(), sized + n);
        }
        // The failing read comes only when the sizes run out before the text does, and before
        // the cutter has met the byte 0 that ends the text.
        const bool willFail = failLate && sized < delivered && text.find('\0') >= sized;
        std::size_t pos = 0, call = 0;
        TLineSource source(
            [&](char* buffer, std::size_t want) -> std::ptrdiff_t {
                if (pos >= delivered) return 0;
                std::size_t n = delivered - pos;
                if (call < reads.size())
                    n = std::min<std::size_t>(n, reads[call]);
                else if (failLate)
                    return -1;
                ++call;
                n = std::min(n, want);
                std::memcpy(buffer, text.data() + pos, n);
                pos += n;
                return std::ptrdiff_t(n);
            },
            maxPiece);
        if (!willFail) {
            CheckAgainstModel(source, ModelLines(text.substr(0, delivered)), maxPiece);
        } else {
            std::string piece;
            bool lineEnd = false;
            while (source.Next(piece, lineEnd)) {
            }
            if (!source.Failed()) fuzz::Fail("a failed read went unreported");
        }
    }
    // Counting, with limits below and above the number of lines.
    for (const int most : {0, 1, 3, 1000}) {
        TLineSource source(text, maxPiece);
        if (source.CountLines(most) != std::min<int>(most, int(model.size())))
            fuzz::Fail("the line count differs from the text");
    }

    // The same bytes as a file, possibly with a SAUCE record at its end: the record and what
    // belongs to it are cut off, and what remains is read through the descriptor.
    const int fd = memfd_create("fuzz", MFD_CLOEXEC);
    if (fd < 0) return 0;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    if (::write(fd, file.data(), file.size()) != std::ptrdiff_t(file.size())) {
        ::close(fd);
        return 0;
    }
    const std::int64_t end = SauceTextEnd(fd, std::int64_t(size));
    if (end != ModelSauceEnd(file)) fuzz::Fail("the SAUCE end differs");
    if (::lseek(fd, 0, SEEK_SET) == 0) {
        TLineSource source(fd, end, maxPiece);
        CheckAgainstModel(source, ModelLines(file.substr(0, std::size_t(end))), maxPiece);
    }
    ::close(fd);
    return 0;
}
