// Speed of the mouse on the real main window: one painting move and one move of a selection
// drag over the whole 80 by 25 view, each delivered as a mouse event to the console, against
// one Redraw of the 80 by 25 view in the same run. A painting move draws one cell, so it should
// cost less than a twentieth of a Redraw. The "/screen" variants also let the window system's
// repaint that follows run, so they count what reaching the screen costs.
#include "support/BenchSupport.h"
#include "window/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

struct TSetup {
    std::unique_ptr<TfrmDavoVavu> Window = benchsupport::MakeWindow(25);

    TSetup() {
        benchsupport::TLcg rng(4242);
        TMConsole& con = *Window->Con;
        for (int l = 1; l <= KMaxLines; ++l)
            for (int c = 1; c <= KMaxColumns; ++c)
                con.FBuffer[l].Cells[c] = {std::uint8_t(rng.Next(256)), std::uint8_t(rng.Next(128)),
                                           0};
        // Shown, so that every change asks for a repaint as it does for the user; the
        // keyboard loop is not wanted here.
        LoadedPending = false;
        Window->show();
        con.Redraw();
        QCoreApplication::processEvents();
    }
};

TSetup& Setup() {
    static TSetup setup;
    return setup;
}

void Send(TMConsole& con, QEvent::Type type, QPoint p, Qt::MouseButton button,
          Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(p), con.mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&con, &event);
}

QPoint Centre(int column, int row) {
    return {(column - 1) * KCellWidth + KCellWidth / 2, (row - 1) * KCellHeight + KCellHeight / 2};
}

// A left drag in the given mode whose moves alternate between two cells; flush lets the
// repaint each move asks for run before the next.
void Drag(benchmark::State& state, bool penMode, QPoint start, QPoint a, QPoint b, bool flush) {
    TfrmDavoVavu& w = *Setup().Window;
    TMConsole& con = *w.Con;
    (penMode ? w.PenMode1 : w.BlockMode1)->trigger();
    Send(con, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    bool second = false;
    for (auto _ : state) {
        Send(con, QEvent::MouseMove, second ? b : a, Qt::NoButton, Qt::LeftButton);
        if (flush) QCoreApplication::processEvents();
        second = !second;
    }
    Send(con, QEvent::MouseButtonRelease, second ? b : a, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

void BM_PaintMove(benchmark::State& state) {
    Drag(state, true, Centre(40, 12), Centre(40, 12), Centre(41, 12), state.range(0) != 0);
}
BENCHMARK(BM_PaintMove)->ArgName("screen")->Arg(0)->Arg(1);

// The selection spans the whole view, its corner moving between the last two columns.
void BM_SelectMove(benchmark::State& state) {
    Drag(state, false, Centre(1, 1), Centre(80, 25), Centre(79, 25), state.range(0) != 0);
}
BENCHMARK(BM_SelectMove)->ArgName("screen")->Arg(0)->Arg(1);

// What delivering a move costs when it has nothing to do (no button held, no block floating).
void BM_IdleMove(benchmark::State& state) {
    TMConsole& con = *Setup().Window->Con;
    bool second = false;
    for (auto _ : state) {
        Send(con, QEvent::MouseMove, second ? Centre(41, 12) : Centre(40, 12), Qt::NoButton,
             Qt::NoButton);
        second = !second;
    }
}
BENCHMARK(BM_IdleMove);

void BM_Redraw(benchmark::State& state) {
    TMConsole& con = *Setup().Window->Con;
    const bool flush = state.range(0) != 0;
    for (auto _ : state) {
        con.Redraw();
        if (flush) QCoreApplication::processEvents();
        benchmark::DoNotOptimize(con.Surface().constBits());
    }
    state.SetLabel("80 by 25");
}
BENCHMARK(BM_Redraw)->ArgName("screen")->Arg(0)->Arg(1);

void Summary(const benchsupport::TSummaryReporter::TTimes& t) {
    std::printf(
        "\nMouse move / Redraw 80x25 (real time), target for a painting move under 0.05:\n");
    using benchsupport::TSummaryReporter;
    TSummaryReporter::Ratio(t, "painting move / Redraw", "BM_PaintMove/screen:0",
                            "BM_Redraw/screen:0");
    TSummaryReporter::Ratio(t, "selection move / Redraw", "BM_SelectMove/screen:0",
                            "BM_Redraw/screen:0");
    TSummaryReporter::Ratio(t, "move doing nothing / Redraw", "BM_IdleMove", "BM_Redraw/screen:0");
    TSummaryReporter::Ratio(t, "painting move / Redraw, to the screen", "BM_PaintMove/screen:1",
                            "BM_Redraw/screen:1");
    TSummaryReporter::Ratio(t, "selection move / Redraw, to the screen", "BM_SelectMove/screen:1",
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
