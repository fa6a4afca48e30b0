// Each of the ten text writers on an arbitrary picture, and its file read back through the
// format's own reader. The input fills the console's cells and Used flags: byte 0 picks the
// format, byte 1 the document size, then every line is a byte d followed by its cells: d & 1
// is the Used flag and d / 2 the number of (character, attribute) pairs that fill the line
// from column 1 (up to 80, beyond the 79 of menu mode); d / 2 above 80 skips d / 2 - 80
// lines, so that the last lines of a document are in reach.
#include "console/MConsole.h"
#include "formats/Formats.h"
#include "formats/TextWriter.h"
#include "fuzz/support/FuzzEnv.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct TFormat {
    std::unique_ptr<TTextCodes> (*Codes)();
    int Entry; // the open-list entry that reads it back
    const char* Name;
};

const TFormat KFormats[10] = {
    {MakeAnsiCodes, 1, "picture.ans"},    {MakeSansiCodes, 2, "picture.san"},
    {MakeWildcatCodes, 3, "picture.wc"},  {MakePipeCodes, 4, "picture.pip"},
    {MakeTelegardCodes, 5, "picture.tg"}, {MakePCBoardCodes, 6, "picture.pcb"},
    {MakeAdeptCodes, 7, "picture.ad"},    {MakeSynchronetCodes, 8, "picture.syn"},
    {MakeNexusCodes, 9, "picture.nx"},    {MakeAsciiCodes, 10, "picture.asc"},
};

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const TFormat& format = KFormats[data[0] % 10];
    const fuzz::TGeometry geometry = fuzz::GeometryOf(data[1]);
    TMConsole& con = fuzz::FreshConsole(geometry);

    std::size_t i = 2;
    for (int line = 1; line <= KMaxLines && i < size;) {
        const std::uint8_t d = data[i++];
        const int count = d / 2;
        if (count > 80) {
            line += count - 80;
            continue;
        }
        TScreenLine& l = con.FBuffer[line++];
        std::memset(static_cast<void*>(&l), 0, sizeof l);
        l.Used = d & 1;
        for (int column = 1; column <= count && i + 1 < size; ++column, i += 2) {
            l.Cells[column].Ch = data[i];
            l.Cells[column].Attr = data[i + 1];
        }
    }

    static std::string paths[10];
    std::string& path = paths[data[0] % 10];
    if (path.empty()) path = fuzz::ScratchPath(format.Name);
    const long before = fuzz::MessageCount();
    if (!RunTextWriter(con, geometry.Lines, QString::fromStdString(path), *format.Codes()))
        fuzz::Fail("a save to the scratch folder failed");
    if (fuzz::MessageCount() != before + 1) fuzz::Fail("a save showed no message, or several");

    const std::string bytes = ReadWhole(path);
    TMConsole& back = fuzz::FreshConsole(geometry);
    fuzz::FeedAsLoad(back, ReaderForEntry(format.Entry), bytes, geometry.Lines);
    return 0;
}
