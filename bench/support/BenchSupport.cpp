/*
 * Builds repeatable pictures and the main window for benchmark programs, and runs the benchmarks
 * in a session that can collect their times. A session prepares the environment, then the
 * application object, then the flags and the message and input hooks. Run passes results to the
 * reporter, which stores times by benchmark name as they arrive and hands them to the summary
 * callback once the table is finished. Ratio then compares two of those stored times.
 */
#include "BenchSupport.h"

#include "platform/Application.h"
#include "window/MainForm.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <unistd.h>

namespace benchsupport {

// The glyph list must not be empty, because its size is the bound that Next divides by.
std::vector<std::string> AnsiArtRows(int rows, int columns, std::uint32_t seed,
                                     std::span<const std::uint8_t> glyphs) {
    TLcg rng(seed);
    const auto glyphCount = std::uint32_t(glyphs.size());
    std::vector<std::string> lines;
    for (int l = 0; l < rows; ++l) {
        std::string line;
        int column = 0;
        while (column < columns) {
            switch (rng.Next(4)) {
            case 0:
                line += "\x1b[" + std::to_string(30 + rng.Next(8)) + "m";
                break;
            case 1:
                line += "\x1b[" + std::to_string(40 + rng.Next(8)) + "m";
                break;
            case 2:
                line += "\x1b[0;" + std::string(rng.Next(2) ? "1;" : "") +
                        std::to_string(30 + rng.Next(8)) + ";" + std::to_string(40 + rng.Next(8)) +
                        "m";
                break;
            // One draw in four writes no sequence, so the next run keeps the colours already in
            // force.
            default:
                break;
            }
            // Runs are 1 to 6 glyphs long and stop at the row's width: at column 78 of 80, a run
            // of 5 writes only 2.
            for (int run = 1 + int(rng.Next(6)); run > 0 && column < columns; --run, ++column)
                line += char(glyphs[rng.Next(glyphCount)]);
        }
        lines.push_back(line);
    }
    return lines;
}

void FillEveryCell(TMConsole& con, std::uint32_t seed) {
    TLcg rng(seed);
    for (int l = 1; l <= KMaxLines; ++l) {
        for (int c = 1; c <= KMaxColumns; ++c)
            con.FBuffer[l].Cells[c] = {std::uint8_t(rng.Next(256)), std::uint8_t(rng.Next(256)), 0};
        con.FBuffer[l].Used = 1;
    }
}

std::unique_ptr<TfrmDavoVavu> MakeWindow(int lines) {
    auto window = std::make_unique<TfrmDavoVavu>();
    window->FMaxLines = lines;
    window->Con->Rows = lines;
    return window;
}

TBenchSession::TEnvironment::TEnvironment() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
}

// The application object takes its options out of argc and argv first and Initialize then takes
// the benchmark flags, so what is left can be reported as unrecognized.
TBenchSession::TBenchSession(int& argc, char** argv) : FApp(argc, argv) {
    benchmark::Initialize(&argc, argv);
    platform::SetMessageHook(
        [](const platform::TMessageRequest&) { return platform::TMsgResult::Ok; });
    platform::SetInputHook([](const QString&, const QString&, QString&) { return false; });
}

TBenchSession::~TBenchSession() {
    platform::SetInputHook(nullptr);
    platform::SetMessageHook(nullptr);
}

void TBenchSession::Run(benchmark::BenchmarkReporter* reporter) {
    if (reporter)
        benchmark::RunSpecifiedBenchmarks(reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

// Colours only on a terminal, so that the output can be kept in a file.
TSummaryReporter::TSummaryReporter(std::function<void(const TTimes&)> summary)
    : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular),
      FSummary(std::move(summary)) {}

void TSummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const std::string name = run.run_name.str();
        // Repetitions overwrite each other until a median arrives; from then on the name is in
        // FMedian and later single runs can't replace it.
        if (!median && (run.run_type != Run::RT_Iteration || FMedian.count(name))) continue;
        if (median) FMedian.insert(name);
        // The multiplier is units per second, so 2.5 ms becomes 2.5 * 1e9 / 1e3 = 2,500,000 ns.
        FNanoseconds[name] =
            run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
}

void TSummaryReporter::Finalize() {
    ConsoleReporter::Finalize();
    if (FSummary) FSummary(FNanoseconds);
    std::fflush(stdout);
}

void TSummaryReporter::Ratio(const TTimes& times, const char* what, const std::string& ours,
                             const std::string& base) {
    const auto a = times.find(ours);
    const auto b = times.find(base);
    // A command-line filter may have left out either benchmark; its line is then dropped.
    if (a == times.end() || b == times.end()) return;
    std::printf("  %-48s %8.3f\n", what, a->second / b->second);
}

} // namespace benchsupport
