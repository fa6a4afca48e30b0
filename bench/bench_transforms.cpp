// Speed of the four whole-picture transforms on a full 1000-line document in the real main
// window, against what one copy of the whole buffer and one redraw of the 80 by 25 view cost in
// the same run. Each transform should stay within twice that sum. The commands run the vector
// kernels where the processor has them; the same passes with the portable loops stand beside
// them, to show what the vector builds are kept for.
#include "support/BenchSupport.h"
#include "tools/Transforms.h"
#include "window/MainForm.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct TSetup {
    std::unique_ptr<TfrmDavoVavu> Window = benchsupport::MakeWindow(1000);
    // Where the buffer copy goes; as large as the buffer.
    std::unique_ptr<TScreenLine[]> Copy = std::make_unique<TScreenLine[]>(KMaxLines + 1);

    TSetup() {
        // Every cell of every line a different glyph and attribute, a few empty.
        benchsupport::FillEveryCell(*Window->Con, 777);
    }
};

TSetup& Setup() {
    static TSetup setup;
    return setup;
}

template <void (TfrmDavoVavu::*Command)()> void BM_Transform(benchmark::State& state) {
    TfrmDavoVavu& w = *Setup().Window;
    for (auto _ : state) {
        (w.*Command)();
        benchmark::DoNotOptimize(w.Con->FBuffer);
    }
}
BENCHMARK(BM_Transform<&TfrmDavoVavu::FlipHorizontal>)->Name("BM_FlipHorizontal");
BENCHMARK(BM_Transform<&TfrmDavoVavu::FlipVertical>)->Name("BM_FlipVertical");
BENCHMARK(BM_Transform<&TfrmDavoVavu::InvertColors1Click>)->Name("BM_InvertForeground");
BENCHMARK(BM_Transform<&TfrmDavoVavu::InvertBackgroundClick>)->Name("BM_InvertBackground");

// A command's pass with the portable kernel, ending with the same single redraw.
template <void (*Invert)(TScreenCell*, int, transforms::TKernel)>
void BM_InvertPortable(benchmark::State& state) {
    TMConsole& con = *Setup().Window->Con;
    for (auto _ : state) {
        for (int l = 1; l <= KMaxLines; ++l)
            Invert(con.FBuffer[l].Cells + 1, con.Columns(), transforms::TKernel::Portable);
        con.Redraw();
        benchmark::DoNotOptimize(con.FBuffer);
    }
}
BENCHMARK(BM_InvertPortable<transforms::InvertForeground>)->Name("BM_InvertForegroundPortable");
BENCHMARK(BM_InvertPortable<transforms::InvertBackground>)->Name("BM_InvertBackgroundPortable");

void BM_FlipVerticalPortable(benchmark::State& state) {
    TMConsole& con = *Setup().Window->Con;
    for (auto _ : state) {
        transforms::MirrorLines(con.FBuffer + 1, KMaxLines, con.Columns(),
                                transforms::TKernel::Portable);
        con.MoveCursor(1, 1);
        con.Redraw();
        benchmark::DoNotOptimize(con.FBuffer);
    }
}
BENCHMARK(BM_FlipVerticalPortable);

void BM_BufferCopy(benchmark::State& state) {
    TSetup& s = Setup();
    for (auto _ : state) {
        std::memcpy(s.Copy.get(), s.Window->Con->FBuffer, sizeof(TScreenLine) * (KMaxLines + 1));
        benchmark::DoNotOptimize(s.Copy.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BufferCopy);

void BM_Redraw(benchmark::State& state) {
    TMConsole& con = *Setup().Window->Con;
    for (auto _ : state) {
        con.Redraw();
        benchmark::DoNotOptimize(con.Surface().constBits());
    }
}
BENCHMARK(BM_Redraw);

void Summary(const benchsupport::TSummaryReporter::TTimes& t) {
    if (!t.count("BM_BufferCopy") || !t.count("BM_Redraw")) return;
    const double base = t.at("BM_BufferCopy") + t.at("BM_Redraw");
    std::printf("\nEach transform / (buffer copy + Redraw 80x25 = %.1f us), target at most 2:\n",
                base / 1000);
    for (const char* name :
         {"BM_FlipHorizontal", "BM_FlipVertical", "BM_InvertForeground", "BM_InvertBackground"})
        if (t.count(name)) std::printf("  %-28s %8.3f\n", name, t.at(name) / base);
    std::printf("The same passes with the portable kernels:\n");
    for (const char* name :
         {"BM_FlipVerticalPortable", "BM_InvertForegroundPortable", "BM_InvertBackgroundPortable"})
        if (t.count(name)) std::printf("  %-28s %8.3f\n", name, t.at(name) / base);
}

} // namespace

int main(int argc, char** argv) {
    benchsupport::TBenchSession session(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchsupport::TSummaryReporter reporter(Summary);
    session.Run(&reporter);
    // The window goes before the session's application object.
    Setup().Window.reset();
    return 0;
}
