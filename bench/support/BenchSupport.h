#pragma once
// What the benchmark programs share: a deterministic picture generator, and the surroundings a
// program needs to drive the real main window.

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

class TfrmDavoVavu;
class TMConsole;

namespace benchsupport {

// A small deterministic generator, so every run measures the same picture.
struct TLcg {
    explicit TLcg(std::uint32_t seed) : State(seed) {}
    std::uint32_t Next(std::uint32_t bound) {
        State = State * 1103515245u + 12345u;
        return (State >> 16) % bound;
    }
    std::uint32_t State;
};

// Rows of ANSI art, each `columns` glyphs from `glyphs` without a line end, with an SGR change
// every few glyphs: a foreground, a background, or a reset to both (bright or not).
std::vector<std::string> AnsiArtRows(int rows, int columns, std::uint32_t seed,
                                     std::span<const std::uint8_t> glyphs);

// Every cell of all 1000 lines a random glyph (0 included) and attribute, every line used.
void FillEveryCell(TMConsole& con, std::uint32_t seed);

// The main window in `lines`-line mode. It must go before the session's application object.
std::unique_ptr<TfrmDavoVavu> MakeWindow(int lines);

// The first thing in a benchmark's main: the offscreen platform unless another one is asked
// for, a settings folder of its own so that the window neither reads nor writes the user's
// settings, the application object, Google Benchmark's flags, and message and input boxes
// that answer at once instead of waiting for a click.
class TBenchSession {
public:
    TBenchSession(int& argc, char** argv);
    ~TBenchSession();
    TBenchSession(const TBenchSession&) = delete;
    TBenchSession& operator=(const TBenchSession&) = delete;

    // Runs the benchmarks the command line picks, through `reporter` when one is given.
    void Run(benchmark::BenchmarkReporter* reporter = nullptr);

private:
    // Set up before the application object, which reads the platform from the environment.
    struct TEnvironment {
        TEnvironment();
        QTemporaryDir Config;
    };
    TEnvironment FEnvironment;
    QApplication FApp;
};

// The usual table, then a summary that reads the real time of each benchmark by name (in
// nanoseconds; with repetitions the median stands for a benchmark).
class TSummaryReporter : public benchmark::ConsoleReporter {
public:
    using TTimes = std::map<std::string, double>;
    explicit TSummaryReporter(std::function<void(const TTimes&)> summary);
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // Prints "what  ours / base" when both were measured.
    static void Ratio(const TTimes& times, const char* what, const std::string& ours,
                      const std::string& base);

private:
    std::function<void(const TTimes&)> FSummary;
    TTimes FNanoseconds;
    std::set<std::string> FMedian;
};

} // namespace benchsupport
