// Speed of the console: redrawing a full view against plainly filling the same surface, one
// WriteAt, and the interpreter on a generated 1000-line colour picture, against the least
// code that does the same job and against libvterm fed the same bytes when it is there. A summary
// of the ratios follows the usual table.
#include "console/MConsole.h"
#include "support/BenchSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#ifdef KORVANE_HAVE_VTERM
#include <vterm.h>
#endif

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A view full of mixed colours: every cell a different glyph and attribute.
void FillMixed(TMConsole& c) {
    benchsupport::TLcg rng(12345);
    for (int l = 1; l <= KMaxLines; ++l)
        for (int x = 1; x <= KMaxColumns; ++x)
            c.FBuffer[l].Cells[x] =
                TScreenCell{std::uint8_t(rng.Next(256)), std::uint8_t(rng.Next(128)), 0};
}

// The glyphs an ANSI artist uses most: letters and signs, shades, blocks and half blocks.
// Bytes 128..159 are left out because libvterm takes them as C1 controls.
const std::uint8_t KArtGlyphs[] = {' ', ' ', '.', ':', 'o', 'O', '#', '@', 'A', 'z',
                                   '/', 176, 177, 178, 219, 219, 220, 223, 254, 250};

// 1000 lines of exactly 80 columns each (no line ending: the 80th glyph wraps, as in most
// 80-column art), with SGR changes every few glyphs.
std::vector<std::string> Picture() {
    return benchsupport::AnsiArtRows(1000, 80, 12345, KArtGlyphs);
}

const std::vector<std::string>& PictureLines() {
    static const std::vector<std::string> lines = Picture();
    return lines;
}

std::int64_t PictureBytes() {
    std::int64_t n = 0;
    for (const std::string& l : PictureLines()) n += std::int64_t(l.size());
    return n;
}

void BM_Redraw(benchmark::State& state) {
    const int rows = int(state.range(0));
    TMConsole c;
    c.SetScreenSize(80, rows);
    c.FDispLines = rows;
    FillMixed(c);
    for (auto _ : state) {
        c.Redraw();
        benchmark::DoNotOptimize(c.Surface().constBits());
    }
    state.SetLabel("80 by " + std::to_string(rows));
}
BENCHMARK(BM_Redraw)->Arg(25)->Arg(50);

// What filling the same surface costs at least: the floor for a redraw.
void BM_FillBaseline(benchmark::State& state) {
    QImage image(640, int(state.range(0)), QImage::Format_RGB32);
    QRgb colour = 0;
    for (auto _ : state) {
        image.fill(colour++);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel("QImage::fill 640 by " + std::to_string(state.range(0)));
}
BENCHMARK(BM_FillBaseline)->Arg(300)->Arg(600);

void BM_WriteAtOneCell(benchmark::State& state) {
    TMConsole c;
    c.FDispLines = 25;
    const std::string text = "A";
    std::uint8_t attr = 0;
    for (auto _ : state) {
        c.WriteAt(text, 40, 12, attr++);
        benchmark::DoNotOptimize(c.Surface().constBits());
    }
}
BENCHMARK(BM_WriteAtOneCell);

// The same on a shown console, with the repaint the change asks of the window system run
// after it: one cell's rectangle against the whole control.
void BM_ShownWriteAtOneCell(benchmark::State& state) {
    TMConsole c;
    c.FDispLines = 25;
    FillMixed(c);
    c.show();
    c.Redraw();
    QCoreApplication::processEvents();
    const std::string text = "A";
    std::uint8_t attr = 0;
    for (auto _ : state) {
        c.WriteAt(text, 40, 12, attr++);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ShownWriteAtOneCell);

void BM_ShownRedraw(benchmark::State& state) {
    TMConsole c;
    c.FDispLines = 25;
    FillMixed(c);
    c.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        c.Redraw();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ShownRedraw);

// The console as a load leaves it: the whole document in use, 25 rows shown.
void ResetForPicture(TMConsole& c) {
    c.FTopLine = 1;
    c.ResetAttr();
    c.ClearScreen();
}

void BM_InterpreterLines(benchmark::State& state) {
    TMConsole c;
    c.Rows = 1000;
    c.FDispLines = 25;
    const auto& lines = PictureLines();
    for (auto _ : state) {
        state.PauseTiming();
        ResetForPicture(c);
        state.ResumeTiming();
        for (const std::string& line : lines) c.WriteText(line);
        benchmark::DoNotOptimize(c.FBuffer[500].Cells[40].Ch);
    }
    state.SetBytesProcessed(state.iterations() * PictureBytes());
}
BENCHMARK(BM_InterpreterLines)->Unit(benchmark::kMillisecond);

void BM_InterpreterBytes(benchmark::State& state) {
    TMConsole c;
    c.Rows = 1000;
    c.FDispLines = 25;
    const auto& lines = PictureLines();
    for (auto _ : state) {
        state.PauseTiming();
        ResetForPicture(c);
        state.ResumeTiming();
        for (const std::string& line : lines)
            for (const char ch : line) c.WriteText(ch);
        benchmark::DoNotOptimize(c.FBuffer[500].Cells[40].Ch);
    }
    state.SetBytesProcessed(state.iterations() * PictureBytes());
}
BENCHMARK(BM_InterpreterBytes)->Unit(benchmark::kMillisecond);

// The same job done by the least code that can do it, for the interpreter to be measured
// against: the same bytes, the same cells stored and the same glyph pixels drawn, but only
// text, CR, LF and colour sequences understood, no caret, no R Z CR watch, no events, no
// bounds beyond the picture's own. What the interpreter costs above this is its generality.
struct TFloor {
    static constexpr int KRows = 25;
    TScreenLine Buffer[KMaxLines + 1] = {};
    QImage Surface{80 * KCellWidth, KRows* KCellHeight, QImage::Format_RGB32};
    int X = 1, Y = 1, Top = 1;
    std::uint8_t Attr = 7;

    void Reset() {
        X = Y = Top = 1;
        Attr = 7;
    }

    void Write(std::string_view s) {
        const consolecells::TCellKernel& kernel = consolecells::Kernel();
        const qsizetype stride = Surface.bytesPerLine() / 4;
        QRgb* bits = reinterpret_cast<QRgb*>(Surface.bits());
        for (std::size_t i = 0; i < s.size(); ++i) {
            const std::uint8_t b = std::uint8_t(s[i]);
            if (b == 27 && i + 1 < s.size() && s[i + 1] == '[') {
                // ESC [ n ; n ... m
                i += 2;
                int value = 0;
                for (; i < s.size(); ++i) {
                    const std::uint8_t c = std::uint8_t(s[i]);
                    if (c >= '0' && c <= '9') {
                        value = value * 10 + (c - '0');
                        continue;
                    }
                    Sgr(value);
                    value = 0;
                    if (c == 'm') break;
                }
                continue;
            }
            if (b == 13) {
                X = 1;
                continue;
            }
            if (b == 10) {
                if (Y < KMaxLines) ++Y;
                continue;
            }
            TScreenLine& line = Buffer[Top + Y - 1];
            line.Cells[X] = TScreenCell{b, Attr, 0};
            line.Used = 1;
            if (Y <= KRows)
                kernel.PutCell(bits + (Y - 1) * KCellHeight * stride + (X - 1) * KCellWidth, stride,
                               b, consolecells::Fore(Attr), consolecells::Back(Attr));
            if (X < 80) {
                ++X;
            } else if (Y == KRows && Top + 1 <= KMaxLines - KRows) {
                ++Top;
                X = 1;
            } else if (Top + Y - 1 < KMaxLines) {
                ++Y;
                X = 1;
            }
        }
    }

    void Sgr(int p) {
        if (p == 0)
            Attr = 7;
        else if (p == 1)
            Attr |= 8;
        else if (p >= 30 && p <= 37)
            Attr = std::uint8_t((Attr & 0x78) | AnsiColorMap[p - 30]);
        else if (p >= 40 && p <= 47)
            Attr = std::uint8_t((Attr & 0x0F) | AnsiColorMap[p - 40] << 4);
    }
};

TFloor& Floor() {
    static auto* floor = new TFloor;
    return *floor;
}

void BM_FloorLines(benchmark::State& state) {
    TFloor& f = Floor();
    const auto& lines = PictureLines();
    for (auto _ : state) {
        f.Reset();
        for (const std::string& line : lines) f.Write(line);
        benchmark::DoNotOptimize(f.Buffer[500].Cells[40].Ch);
    }
    state.SetBytesProcessed(state.iterations() * PictureBytes());
}
BENCHMARK(BM_FloorLines)->Unit(benchmark::kMillisecond);

// The floor is only a floor if it does the same job: the same cells and the same pixels as
// the interpreter, checked once before anything is timed.
bool FloorDoesTheInterpretersJob() {
    TMConsole c;
    c.Rows = 1000;
    c.FDispLines = 25;
    ResetForPicture(c);
    TFloor& f = Floor();
    f.Reset();
    for (const std::string& line : PictureLines()) {
        c.WriteText(line);
        f.Write(line);
    }
    for (int l = 1; l <= KMaxLines; ++l)
        for (int x = 1; x <= 80; ++x) {
            const TScreenCell& a = c.FBuffer[l].Cells[x];
            const TScreenCell& b = f.Buffer[l].Cells[x];
            if (a.Ch != b.Ch || a.Attr != b.Attr) {
                std::fprintf(stderr, "floor differs at line %d column %d\n", l, x);
                return false;
            }
        }
    if (c.Surface() != f.Surface) {
        std::fprintf(stderr, "floor's pixels differ\n");
        return false;
    }
    return c.FTopLine == f.Top && c.CursorX() == f.X && c.CursorY() == f.Y;
}

#ifdef KORVANE_HAVE_VTERM
struct Vterm {
    VTerm* Term = vterm_new(1000, 80);
    VTermScreen* Screen = nullptr;
    Vterm() {
        vterm_set_utf8(Term, 0);
        Screen = vterm_obtain_screen(Term);
        vterm_screen_reset(Screen, 1);
    }
    ~Vterm() { vterm_free(Term); }
};

void BM_VtermLines(benchmark::State& state) {
    Vterm vt;
    const auto& lines = PictureLines();
    for (auto _ : state) {
        state.PauseTiming();
        vterm_screen_reset(vt.Screen, 1);
        state.ResumeTiming();
        for (const std::string& line : lines) vterm_input_write(vt.Term, line.data(), line.size());
    }
    state.SetBytesProcessed(state.iterations() * PictureBytes());
}
BENCHMARK(BM_VtermLines)->Unit(benchmark::kMillisecond);

void BM_VtermBytes(benchmark::State& state) {
    Vterm vt;
    const auto& lines = PictureLines();
    for (auto _ : state) {
        state.PauseTiming();
        vterm_screen_reset(vt.Screen, 1);
        state.ResumeTiming();
        for (const std::string& line : lines)
            for (const char& ch : line) vterm_input_write(vt.Term, &ch, 1);
    }
    state.SetBytesProcessed(state.iterations() * PictureBytes());
}
BENCHMARK(BM_VtermBytes)->Unit(benchmark::kMillisecond);
#endif

// The ratios the figures are read for.
void Summary(const benchsupport::TSummaryReporter::TTimes& t) {
    using R = benchsupport::TSummaryReporter;
    std::printf("\nRatios (real time):\n");
    R::Ratio(t, "Redraw 80x25 / QImage::fill 640x300", "BM_Redraw/25", "BM_FillBaseline/300");
    R::Ratio(t, "Redraw 80x50 / QImage::fill 640x600", "BM_Redraw/50", "BM_FillBaseline/600");
    R::Ratio(t, "shown: WriteAt of a cell / Redraw, with repaint", "BM_ShownWriteAtOneCell",
             "BM_ShownRedraw");
    R::Ratio(t, "interpreter / same-job floor, by line", "BM_InterpreterLines", "BM_FloorLines");
    R::Ratio(t, "interpreter / libvterm, line by line", "BM_InterpreterLines", "BM_VtermLines");
    R::Ratio(t, "interpreter / libvterm, a byte a call", "BM_InterpreterBytes", "BM_VtermBytes");
    const double bytes = double(PictureBytes());
    for (const char* name : {"BM_InterpreterLines", "BM_InterpreterBytes", "BM_FloorLines",
                             "BM_VtermLines", "BM_VtermBytes"}) {
        const auto time = t.find(name);
        if (time != t.end()) std::printf("  %-48s %8.2f ns per byte\n", name, time->second / bytes);
    }
}

} // namespace

// Google Benchmark's own main has no QApplication, which the console's widget needs.
int main(int argc, char** argv) {
    benchsupport::TBenchSession session(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("picture: %zu lines, %lld bytes\n", PictureLines().size(),
                static_cast<long long>(PictureBytes()));
    if (!FloorDoesTheInterpretersJob()) return 1;
    benchsupport::TSummaryReporter reporter(Summary);
    session.Run(&reporter);
    return 0;
}
