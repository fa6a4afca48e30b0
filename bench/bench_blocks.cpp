// Speed of the block routines on the real main window, against one redraw of the 80 by 25
// view in the same run: a drag step over a 40 by 12 selection (the old rectangle drawn back,
// the new one highlighted), an arrow step of a 40 by 12 floating block, and placing it. A drag
// step and an arrow step should each cost less than the redraw.
#include "support/BenchSupport.h"
#include "window/MainForm.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct TSetup {
    std::unique_ptr<TfrmDavoVavu> Window = benchsupport::MakeWindow(25);

    TSetup() {
        TMConsole& con = *Window->Con;
        benchsupport::FillEveryCell(con, 4711);
        // Shown, so that the drawing asks for repaints as it does for the user; the keyboard
        // loop is not wanted here.
        LoadedPending = false;
        Window->show();
        con.Redraw();
        QCoreApplication::processEvents();
    }

    // A 40 by 12 selection in the middle of the screen.
    void Select() {
        TfrmDavoVavu& w = *Window;
        w.FSelX1 = 20;
        w.FSelY1 = 7;
        w.FSelX2 = 59;
        w.FSelY2 = 18;
        w.FSelected = true;
    }
};

TSetup& Setup() {
    static TSetup setup;
    return setup;
}

// The "/screen:1" variants let the repaint each step asks for run before the next, as between
// two mouse moves or two key presses: what reaching the screen costs.
bool ToScreen(const benchmark::State& state) {
    return state.range(0) != 0;
}

void BM_DragStep(benchmark::State& state) {
    TSetup& s = Setup();
    TfrmDavoVavu& w = *s.Window;
    s.Select();
    for (auto _ : state) {
        w.DrawSelectionNormal();
        w.HighlightRect(w.FSelX1, w.FSelY1, w.FSelX2, w.FSelY2);
        if (ToScreen(state)) QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_DragStep)->ArgName("screen")->Arg(0)->Arg(1);

// The same over a picture as drawings usually are: the selection's rows in runs of eight cells
// of one attribute (the characters as before).
void BM_DragStepRuns(benchmark::State& state) {
    TSetup& s = Setup();
    TfrmDavoVavu& w = *s.Window;
    TMConsole& con = *w.Con;
    std::vector<TScreenLine> kept(con.FBuffer + 7, con.FBuffer + 19);
    for (int l = 7; l <= 18; ++l)
        for (int c = 1; c <= KMaxColumns; ++c)
            con.FBuffer[l].Cells[c].Attr = std::uint8_t(((c - 1) / 8 * 29 + l * 7) % 256);
    s.Select();
    for (auto _ : state) {
        w.DrawSelectionNormal();
        w.HighlightRect(w.FSelX1, w.FSelY1, w.FSelX2, w.FSelY2);
    }
    std::copy(kept.begin(), kept.end(), con.FBuffer + 7);
    con.Redraw();
}
BENCHMARK(BM_DragStepRuns);

void BM_ArrowStep(benchmark::State& state) {
    TSetup& s = Setup();
    TfrmDavoVavu& w = *s.Window;
    s.Select();
    w.Move1Click();
    bool right = true;
    for (auto _ : state) {
        if (right)
            w.MoveBlockRight();
        else
            w.MoveBlockLeft();
        right = !right;
        if (ToScreen(state)) QCoreApplication::processEvents();
    }
    w.SetBlockMoving(false);
}
BENCHMARK(BM_ArrowStep)->ArgName("screen")->Arg(0)->Arg(1);

void BM_PlaceBlock(benchmark::State& state) {
    TSetup& s = Setup();
    TfrmDavoVavu& w = *s.Window;
    s.Select();
    w.Copy1Click();
    w.MoveBlockRight();
    for (auto _ : state) {
        w.FCopyBlock = true;
        w.FBlockMoving = true;
        w.PlaceBlock();
    }
}
BENCHMARK(BM_PlaceBlock);

void BM_Redraw(benchmark::State& state) {
    TMConsole& con = *Setup().Window->Con;
    for (auto _ : state) {
        con.Redraw();
        if (ToScreen(state)) QCoreApplication::processEvents();
        benchmark::DoNotOptimize(con.Surface().constBits());
    }
}
BENCHMARK(BM_Redraw)->ArgName("screen")->Arg(0)->Arg(1);

void Summary(const benchsupport::TSummaryReporter::TTimes& t) {
    std::printf("\nRatios to one Redraw 80x25 (drag and arrow steps: target below 1):\n");
    using R = benchsupport::TSummaryReporter;
    R::Ratio(t, "drag step 40x12 / Redraw", "BM_DragStep/screen:0", "BM_Redraw/screen:0");
    R::Ratio(t, "drag step 40x12, runs of 8 / Redraw", "BM_DragStepRuns", "BM_Redraw/screen:0");
    R::Ratio(t, "arrow step 40x12 / Redraw", "BM_ArrowStep/screen:0", "BM_Redraw/screen:0");
    R::Ratio(t, "PlaceBlock 40x12 / Redraw", "BM_PlaceBlock", "BM_Redraw/screen:0");
    R::Ratio(t, "drag step 40x12 / Redraw, to the screen", "BM_DragStep/screen:1",
             "BM_Redraw/screen:1");
    R::Ratio(t, "arrow step 40x12 / Redraw, to the screen", "BM_ArrowStep/screen:1",
             "BM_Redraw/screen:1");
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
