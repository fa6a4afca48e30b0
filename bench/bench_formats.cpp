// Speed of loading and saving in the real main window, 1000-line mode: a generated 1000-row
// colour picture and a fixture file loaded through LoadScreen, the screen exported as BMP, the
// picture saved as ANSI and as Ascii; and libansilove rendering the same bytes into memory
// when it is there. Ratios follow the usual table.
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
BENCHMARK(BM_LoadGenerated)->Unit(benchmark::kMillisecond);

void BM_LoadFixture(benchmark::State& state) {
    TSetup& s = Setup();
    if (s.FixtureBytes.empty()) {
        state.SkipWithError("fixture not found");
        return;
    }
    for (auto _ : state) s.Load(s.Fixture);
    state.SetBytesProcessed(state.iterations() * std::int64_t(s.FixtureBytes.size()));
}
BENCHMARK(BM_LoadFixture)->Unit(benchmark::kMillisecond);

void BM_BmpExport(benchmark::State& state) {
    TSetup& s = Setup();
    s.Load(s.Generated);
    for (auto _ : state) s.Save(2, "shot.bmp");
}
BENCHMARK(BM_BmpExport)->Unit(benchmark::kMillisecond);

// What a picture viewer does with an ANSI file: read it and make an image of it.
void BM_LoadAndBmp(benchmark::State& state) {
    TSetup& s = Setup();
    for (auto _ : state) {
        s.Load(s.Generated);
        s.Save(2, "shot.bmp");
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(s.GeneratedBytes.size()));
}
BENCHMARK(BM_LoadAndBmp)->Unit(benchmark::kMillisecond);

void BM_SaveAnsi(benchmark::State& state) {
    TSetup& s = Setup();
    s.Load(s.Generated);
    for (auto _ : state) s.Save(1, "saved.ans");
}
BENCHMARK(BM_SaveAnsi)->Unit(benchmark::kMillisecond);

void BM_SaveAscii(benchmark::State& state) {
    TSetup& s = Setup();
    s.Load(s.Generated);
    for (auto _ : state) s.Save(12, "saved.asc");
}
BENCHMARK(BM_SaveAscii)->Unit(benchmark::kMillisecond);

#ifdef KORVANE_HAVE_ANSILOVE
// libansilove renders the whole picture into a PNG held in memory.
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
BENCHMARK(BM_AnsiloveGenerated)->Unit(benchmark::kMillisecond);

void BM_AnsiloveFixture(benchmark::State& state) {
    if (Setup().FixtureBytes.empty()) {
        state.SkipWithError("fixture not found");
        return;
    }
    Ansilove(state, Setup().FixtureBytes);
}
BENCHMARK(BM_AnsiloveFixture)->Unit(benchmark::kMillisecond);
#endif

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                FNanoseconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() * 1e9 /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatios (real time, below 1 is faster):\n");
        Ratio("load + BMP / libansilove render", "BM_LoadAndBmp", "BM_AnsiloveGenerated");
        Ratio("load / libansilove render", "BM_LoadGenerated", "BM_AnsiloveGenerated");
        Ratio("fixture load / libansilove render", "BM_LoadFixture", "BM_AnsiloveFixture");
        std::fflush(stdout);
    }

private:
    void Ratio(const char* what, const std::string& ours, const std::string& base) {
        if (!FNanoseconds.count(ours) || !FNanoseconds.count(base)) return;
        std::printf("  %-40s %8.3f\n", what, FNanoseconds[ours] / FNanoseconds[base]);
    }
    std::map<std::string, double> FNanoseconds;
};

} // namespace

int main(int argc, char** argv) {
    benchsupport::TBenchSession session(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("generated picture: 1000 rows, %zu bytes; fixture: %zu bytes\n",
                Setup().GeneratedBytes.size(), Setup().FixtureBytes.size());
    RatioReporter reporter;
    session.Run(&reporter);
    // The window goes before the application object.
    Setup().Window.reset();
    return 0;
}
