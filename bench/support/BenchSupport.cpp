#include "BenchSupport.h"

#include "platform/Application.h"
#include "window/MainForm.h"

#include <cstdlib>

namespace benchsupport {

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
            default:
                break;
            }
            for (int run = 1 + int(rng.Next(6)); run > 0 && column < columns; --run, ++column)
                line += char(glyphs[rng.Next(glyphCount)]);
        }
        lines.push_back(line);
    }
    return lines;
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

} // namespace benchsupport
