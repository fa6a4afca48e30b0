// Speed of loading and saving in the real main window, 1000-line mode: a generated 1000-row
// colour picture and a fixture file loaded through LoadScreen, the screen exported as BMP, the
// picture saved as ANSI and as Ascii; and libansilove rendering the same bytes into memory
// when it is there.
//
// What compares with libansilove: it renders every row of a picture into one image, so the
// fair counterpart is our load plus the painting of every row into one image (a console whose
// view shows all 1000 lines), not the load plus a BMP of the 25 rows on the screen, which is
// kept beside it as what the editor does. libansilove's render always ends in a PNG encoding
// of its image, which its API gives no way to leave out: its figures include it.
//
// Every benchmark runs several repetitions; the ratio lines divide medians.
#include "formats/Document.h"
#include "formats/PictureExport.h"
#include "support/BenchSupport.h"
#include "window/MainForm.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#ifdef KORVANE_HAVE_ANSILOVE
#include <ansilove.h>
#endif

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int KRepetitions = 5;

const std::uint8_t KArtGlyphs[] = {' ', ' ', '.', ':', 'o', 'O', '#', '@', 'A',
                                   'z', 176, 177, 178, 219, 219, 220, 223, 254};

// 1000 rows of 79 columns ended by CR LF (a full 80th column would make the interpreter wrap
// before the line end and double every row), with SGR changes every few glyphs.
std::string GeneratedPicture() {
    std::string bytes = "\x1b[0m\x1b[2J";
    for (const std::string& row : benchsupport::AnsiArtRows(1000, 79, 4242, KArtGlyphs))
        bytes += row + "\r\n";
    return bytes;
}

// The window and the files, made once for the whole run.
struct TSetup {
    QTemporaryDir Dir;
    std::unique_ptr<TfrmDavoVavu> Window;
    QString Generated;
    QString Fixture;
    std::string GeneratedBytes;
    std::string FixtureBytes;

    TSetup() {
        Window = benchsupport::MakeWindow(1000);

        GeneratedBytes = GeneratedPicture();
        Generated = Dir.filePath("generated.ans");
        Write(Generated, GeneratedBytes);
        // The source tree's fixture, found beside this file.
        const std::string here = __FILE__;
        Fixture = QString::fromStdString(here.substr(0, here.rfind('/')) +
                                         "/../tests/fixtures/sauce_scene.ans");
        QFile f(Fixture);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray b = f.readAll();
            FixtureBytes.assign(b.constData(), std::size_t(b.size()));
        }
    }

    static void Write(const QString& path, const std::string& bytes) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), qint64(bytes.size()));
    }

    void Load(const QString& path) {
        Window->OpenDialog.FilterIndex = 1;
        Window->LoadScreen(path);
    }

    // A console whose view is the whole 1000-line picture: its surface is one image of every
    // row.
    TMConsole& Canvas() {
        if (!FCanvas) {
            FCanvas = std::make_unique<TMConsole>();
            FCanvas->SetScreenSize(80, 1000);
            FCanvas->Rows = 1000;
            FCanvas->FDispLines = 1000;
        }
        return *FCanvas;
    }
    std::unique_ptr<TMConsole> FCanvas;

    void Save(int format, const QString& name) {
        const QString path = Dir.filePath(name);
        Window->OpenDialog.FileName = path;
        Window->SaveDialog.FileName = path;
        Window->OpenDialog.FilterIndex = format;
        Window->SaveScreen();
    }
};

TSetup& Setup() {
    static TSetup setup;
    return setup;
}

void BM_LoadGenerated(benchmark::State& state) {
    TSetup& s = Setup();
    for (auto _ : state) s.Load(s.Generated);
    state.SetBytesProcessed(state.iterations() * std::int64_t(s.GeneratedBytes.size()));
}
BENCHMARK(BM_LoadGenerated)->Unit(benchmark::kMillisecond)->Repetitions(KRepetitions);

void BM_LoadFixture(benchmark::State& state) {
    TSetup& s = Setup();
    if (s.FixtureBytes.empty()) {
        state.SkipWithError("fixture not found");
        return;
    }
    for (auto _ : state) s.Load(s.Fixture);
    state.SetBytesProcessed(state.iterations() * std::int64_t(s.FixtureBytes.size()));
}
BENCHMARK(BM_LoadFixture)->Unit(benchmark::kMillisecond)->Repetitions(KRepetitions);

void BM_BmpExport(benchmark::State& state) {
    TSetup& s = Setup();
    s.Load(s.Generated);
    for (auto _ : state) s.Save(2, "shot.bmp");
}
BENCHMARK(BM_BmpExport)->Unit(benchmark::kMillisecond)->Repetitions(KRepetitions);

// What a picture viewer does with an ANSI file: read it and make an image of it.
void BM_LoadAndBmp(benchmark::State& state) {
    TSetup& s = Setup();
    for (auto _ : state) {
        s.Load(s.Generated);
        s.Save(2, "shot.bmp");
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(s.GeneratedBytes.size()));
}
BENCHMARK(BM_LoadAndBmp)->Unit(benchmark::kMillisecond)->Repetitions(KRepetitions);

// The same load with every row painted into one image: the reader's own feed loop into a
// console that shows all 1000 lines, then the repaint a load ends with.
void BM_LoadAndRenderAllRows(benchmark::State& state) {
    TSetup& s = Setup();
    TMConsole& canvas = s.Canvas();
    for (auto _ : state) {
        LoadPicture(canvas, s.Generated, ReadAnsiLine, 1000);
        canvas.Redraw();
        benchmark::DoNotOptimize(canvas.Surface().constBits());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(s.GeneratedBytes.size()));
}
BENCHMARK(BM_LoadAndRenderAllRows)->Unit(benchmark::kMillisecond)->Repetitions(KRepetitions);

void BM_SaveAnsi(benchmark::State& state) {
    TSetup& s = Setup();
    s.Load(s.Generated);
    for (auto _ : state) s.Save(1, "saved.ans");
}
BENCHMARK(BM_SaveAnsi)->Unit(benchmark::kMillisecond)->Repetitions(KRepetitions);

void BM_SaveAscii(benchmark::State& state) {
    TSetup& s = Setup();
    s.Load(s.Generated);
    for (auto _ : state) s.Save(12, "saved.asc");
}
BENCHMARK(BM_SaveAscii)->Unit(benchmark::kMillisecond)->Repetitions(KRepetitions);

#ifdef KORVANE_HAVE_ANSILOVE
// libansilove renders the whole picture into a PNG held in memory (the PNG encoding included:
// ansilove_ansi always ends with it).
void Ansilove(benchmark::State& state, const std::string& bytes) {
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    for (auto _ : state) {
        ansilove_ctx ctx;
        ansilove_options options;
        if (ansilove_init(&ctx, &options) != 0) {
            state.SkipWithError("ansilove_init failed");
            return;
        }
        ctx.buffer = copy.data();
        ctx.length = copy.size();
        ctx.maplen = 0;
        options.columns = 80;
        if (ansilove_ansi(&ctx, &options) != 0) {
            state.SkipWithError(ansilove_error(&ctx));
            ansilove_clean(&ctx);
            return;
        }
        if (ctx.png.length <= 0) {
            state.SkipWithError("no picture rendered");
            ansilove_clean(&ctx);
            return;
        }
        benchmark::DoNotOptimize(ctx.png.buffer);
        ansilove_clean(&ctx);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
}

void BM_AnsiloveGenerated(benchmark::State& state) {
    Ansilove(state, Setup().GeneratedBytes);
}
BENCHMARK(BM_AnsiloveGenerated)->Unit(benchmark::kMillisecond)->Repetitions(KRepetitions);

void BM_AnsiloveFixture(benchmark::State& state) {
    if (Setup().FixtureBytes.empty()) {
        state.SkipWithError("fixture not found");
        return;
    }
    Ansilove(state, Setup().FixtureBytes);
}
BENCHMARK(BM_AnsiloveFixture)->Unit(benchmark::kMillisecond)->Repetitions(KRepetitions);
#endif

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const double ns =
                run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // With repetitions the median stands for the benchmark; a single run stands for
            // itself.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                FMedian[run.run_name.function_name] = ns;
            else if (run.run_type == Run::RT_Iteration)
                FSingle[run.run_name.function_name] = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatios of medians (real time, below 1 is faster; libansilove's times "
                    "include its PNG encoding, which its API cannot leave out):\n");
        Ratio("load + every row into one image / libansilove", "BM_LoadAndRenderAllRows",
              "BM_AnsiloveGenerated");
        Ratio("load + BMP of the screen / libansilove", "BM_LoadAndBmp", "BM_AnsiloveGenerated");
        Ratio("load / libansilove", "BM_LoadGenerated", "BM_AnsiloveGenerated");
        Ratio("fixture load / libansilove", "BM_LoadFixture", "BM_AnsiloveFixture");
        std::fflush(stdout);
    }

private:
    double Time(const std::string& name) {
        if (FMedian.count(name)) return FMedian[name];
        if (FSingle.count(name)) return FSingle[name];
        return 0;
    }
    void Ratio(const char* what, const std::string& ours, const std::string& base) {
        const double a = Time(ours), b = Time(base);
        if (a <= 0 || b <= 0) return;
        std::printf("  %-48s %8.3f  (%.2f ms / %.2f ms)\n", what, a / b, a / 1e6, b / 1e6);
    }
    std::map<std::string, double> FMedian;
    std::map<std::string, double> FSingle;
};

} // namespace

int main(int argc, char** argv) {
    benchsupport::TBenchSession session(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("generated picture: 1000 rows, %zu bytes; fixture: %zu bytes\n",
                Setup().GeneratedBytes.size(), Setup().FixtureBytes.size());
    RatioReporter reporter;
    session.Run(&reporter);
    // The window and the canvas go before the application object.
    Setup().Window.reset();
    Setup().FCanvas.reset();
    return 0;
}
