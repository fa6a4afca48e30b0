// Loading and saving the same 1000-line mixed-colour picture in each of the eight colour-code
// sets and in ANSI and Ascii, so that one run shows all ten formats side by side.
//
// Load: the file goes through the main window's LoadScreen into a 1000-line document, as
// File > Open does. Save: the writer frame writes the picture to a file. The picture's rows
// stop short of the last column and hold no character any format takes for a code, so every
// format writes one file line per row and reads back every row.
#include "formats/Formats.h"
#include "formats/TextWriter.h"
#include "support/BenchSupport.h"
#include "window/MainForm.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct TFormat {
    const char* Name;
    int OpenEntry; // the open list's entry, which picks the reader
    std::unique_ptr<TTextCodes> (*MakeCodes)();
};

const TFormat KFormats[] = {
    {"ANSI", 1, MakeAnsiCodes},
    {"Ascii", 10, MakeAsciiCodes},
    {"Sansi", 2, MakeSansiCodes},
    {"WildCat", 3, MakeWildcatCodes},
    {"Pipe", 4, MakePipeCodes},
    {"Telegard", 5, MakeTelegardCodes},
    {"PCBoard", 6, MakePCBoardCodes},
    {"Adept", 7, MakeAdeptCodes},
    {"Synchronet", 8, MakeSynchronetCodes},
    {"Nexus", 9, MakeNexusCodes},
};

constexpr int KLines = 1000;

struct TBench {
    QTemporaryDir Folder;
    TMConsole Picture;
    std::unique_ptr<TfrmDavoVavu> Window;
};
TBench* g_bench = nullptr;

// Runs of 1 to 10 cells in random colours (every foreground, backgrounds 0 to 7), in letters,
// blanks and block characters; rows of 72 to 79 columns.
void DrawPicture(TMConsole& pic) {
    static const std::string glyphs =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz    \xb0\xb1\xb2\xdb\xdc\xdf";
    std::mt19937 random(1995);
    pic.Rows = KLines;
    pic.FDispLines = 25;
    for (int line = 1; line <= KLines; ++line) {
        const int length = 72 + int(random() % 8);
        int x = 1;
        while (x <= length) {
            const auto attr = std::uint8_t((random() % 8) << 4 | random() % 16);
            for (int run = 1 + int(random() % 10); run > 0 && x <= length; --run, ++x) {
                pic.FBuffer[line].Cells[x].Ch = std::uint8_t(glyphs[random() % glyphs.size()]);
                pic.FBuffer[line].Cells[x].Attr = attr;
            }
        }
        pic.FBuffer[line].Used = 1;
    }
}

QString FileOf(const TFormat& format) {
    return g_bench->Folder.filePath(QStringLiteral("picture-%1.txt").arg(format.Name));
}

void BM_Load(benchmark::State& state, const TFormat* format) {
    TfrmDavoVavu& w = *g_bench->Window;
    const QString path = FileOf(*format);
    for (auto _ : state) {
        w.OpenDialog.FilterIndex = format->OpenEntry;
        w.LoadScreen(path);
    }
    if (LastUsedLine(*w.Con, KLines) != KLines)
        state.SkipWithError("the load did not fill the document");
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

void BM_Save(benchmark::State& state, const TFormat* format) {
    const QString path = g_bench->Folder.filePath(QStringLiteral("saved-%1.txt").arg(format->Name));
    const auto codes = format->MakeCodes();
    for (auto _ : state)
        if (!RunTextWriter(g_bench->Picture, KLines, path, *codes))
            state.SkipWithError("the save failed");
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

} // namespace

int main(int argc, char** argv) {
    benchsupport::TBenchSession session(argc, argv);

    TBench bench;
    g_bench = &bench;
    DrawPicture(bench.Picture);
    bench.Window = benchsupport::MakeWindow(KLines);
    bench.Window->Con->FDispLines = 25;

    for (const TFormat& format : KFormats) {
        if (!RunTextWriter(bench.Picture, KLines, FileOf(format), *format.MakeCodes())) return 1;
        benchmark::RegisterBenchmark((std::string("Load/") + format.Name).c_str(), BM_Load, &format)
            ->Unit(benchmark::kMillisecond);
    }
    for (const TFormat& format : KFormats)
        benchmark::RegisterBenchmark((std::string("Save/") + format.Name).c_str(), BM_Save, &format)
            ->Unit(benchmark::kMillisecond);

    session.Run();
    return 0;
}
