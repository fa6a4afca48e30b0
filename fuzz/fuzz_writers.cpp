// Each of the ten text writers on an arbitrary picture, and its file read back through the
// format's own reader. The input fills the console's cells and Used flags: byte 0 picks the
// format, byte 1 the document size, then every line is a byte d followed by its cells: d & 1
// is the Used flag and d / 2 the number of (character, attribute) pairs that fill the line
// from column 1 (up to 80, beyond the 79 of menu mode); d / 2 above 80 skips d / 2 - 80
// lines, so that the last lines of a document are in reach.
//
// Byte 0 from 10 to 19 (ANSI) and from 20 to 29 (Ascii) also checks the picture that comes
// back: the input's characters are then taken from those a text line can carry (no line
// ends, no control bytes the interpreter acts on, no Ctrl-Z), attributes without the blink
// bit, and no row reaches its last column (the interpreter's wrap there would add a row).
// Every character must come back where it was, in ANSI in its colours; a blank keeps at least
// its background, since ANSI codes no foreground for a blank.
#include "console/MConsole.h"
#include "formats/FormatTable.h"
#include "formats/Formats.h"
#include "formats/TextWriter.h"
#include "fuzz/support/FuzzEnv.h"

#include <QString>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TWrittenFormat {
    std::unique_ptr<TTextCodes> (*Codes)();
    int Entry; // the open-list entry that reads it back
    const char* Name;
};

const TWrittenFormat KFormats[10] = {
    {MakeAnsiCodes, 1, "picture.ans"},    {MakeSansiCodes, 2, "picture.san"},
    {MakeWildcatCodes, 3, "picture.wc"},  {MakePipeCodes, 4, "picture.pip"},
    {MakeTelegardCodes, 5, "picture.tg"}, {MakePCBoardCodes, 6, "picture.pcb"},
    {MakeAdeptCodes, 7, "picture.ad"},    {MakeSynchronetCodes, 8, "picture.syn"},
    {MakeNexusCodes, 9, "picture.nx"},    {MakeAsciiCodes, 10, "picture.asc"},
};

enum class TCheck { None, Ansi, Ascii };

std::string ReadWhole(const std::string& path) {
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) fuzz::Fail("the written file is missing");
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// The bytes a picture cell may hold when the round trip is checked.
struct TSafeCharacters {
    TSafeCharacters() {
        for (int b = 1; b < 256; ++b)
            if (b != 7 && b != 8 && b != 10 && b != 13 && b != 26 && b != 27)
                Bytes[Count++] = std::uint8_t(b);
    }
    std::array<std::uint8_t, 256> Bytes{};
    std::size_t Count = 0;
};

void CheckRoundTrip(const std::vector<TScreenLine>& saved, const std::vector<int>& lengths,
                    const TMConsole& read, TCheck check) {
    for (std::size_t line = 1; line < saved.size(); ++line) {
        for (int column = 1; column <= lengths[line]; ++column) {
            const TScreenCell& was = saved[line].Cells[column];
            const TScreenCell& now = read.FBuffer[line].Cells[column];
            const std::uint8_t ch = was.Ch != 0 ? was.Ch : std::uint8_t(' ');
            if (check == TCheck::Ascii) {
                if (now.Ch != ch) fuzz::Fail("Ascii: a character did not come back");
                continue;
            }
            if (ch != ' ') {
                if (now.Ch != ch) fuzz::Fail("ANSI: a character did not come back");
                if (now.Attr != was.Attr) fuzz::Fail("ANSI: a character lost its colours");
            } else {
                if (now.Ch != ' ' && now.Ch != 0) fuzz::Fail("ANSI: a blank came back drawn");
                if ((now.Attr >> 4) != (was.Attr >> 4))
                    fuzz::Fail("ANSI: a blank lost its background");
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const TWrittenFormat& format = KFormats[data[0] % 10];
    const TCheck check = data[0] >= 10 && data[0] < 20   ? TCheck::Ansi
                         : data[0] >= 20 && data[0] < 30 ? TCheck::Ascii
                                                         : TCheck::None;
    const TWrittenFormat& written = check == TCheck::Ansi    ? KFormats[0]
                                    : check == TCheck::Ascii ? KFormats[9]
                                                             : format;
    const fuzz::TGeometry geometry = fuzz::GeometryOf(data[1]);
    TMConsole& con = fuzz::FreshConsole(geometry);
    static const TSafeCharacters safe;
    const int widest = check == TCheck::None ? 80 : geometry.Columns - 1;

    std::size_t i = 2;
    int lastLine = 0;
    for (int line = 1; line <= KMaxLines && i < size;) {
        const std::uint8_t d = data[i++];
        const int count = d / 2;
        if (count > 80) {
            line += count - 80;
            continue;
        }
        TScreenLine& l = con.FBuffer[line];
        lastLine = line++;
        std::memset(static_cast<void*>(&l), 0, sizeof l);
        l.Used = d & 1;
        for (int column = 1; column <= count && i + 1 < size; ++column, i += 2) {
            if (column > widest) continue;
            l.Cells[column].Ch = data[i];
            l.Cells[column].Attr = data[i + 1];
            if (check != TCheck::None) {
                l.Cells[column].Ch = safe.Bytes[data[i] % safe.Count];
                l.Cells[column].Attr = data[i + 1] & 0x7F;
            }
        }
    }

    std::vector<TScreenLine> saved;
    std::vector<int> lengths;
    if (check != TCheck::None) {
        const int rows = std::min(lastLine, geometry.Lines);
        saved.assign(con.FBuffer, con.FBuffer + rows + 1);
        for (int line = 0; line <= rows; ++line) lengths.push_back(LineLength(con, line));
    }

    static std::string paths[10];
    std::string& path = paths[written.Entry - 1];
    if (path.empty()) path = fuzz::ScratchPath(written.Name);
    const long before = fuzz::MessageCount();
    if (!RunTextWriter(con, geometry.Lines, QString::fromStdString(path), *written.Codes()))
        fuzz::Fail("a save to the scratch folder failed");
    if (fuzz::MessageCount() != before + 1) fuzz::Fail("a save showed no message, or several");

    const std::string bytes = ReadWhole(path);
    TMConsole& back = fuzz::FreshConsole(geometry);
    fuzz::FeedAsLoad(back, ReaderForEntry(TOpenEntry(written.Entry)), bytes, geometry.Lines);
    if (check != TCheck::None) CheckRoundTrip(saved, lengths, back, check);
    return 0;
}
