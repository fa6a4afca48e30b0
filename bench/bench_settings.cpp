// Reading and writing the settings file when it has grown large by hand: n sections of one key
// each before the program's own two, read as start-up reads it (the file whole, then the
// eleven values), written as a close writes it, and the start of the real main window with
// that file. Each should grow with n and no faster.
#include "platform/IniFile.h"
#include "support/BenchSupport.h"
#include "window/MainForm.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

namespace {

QString SettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/korvane.ini");
}

// The file with n hand-added sections, then the program's own.
void WriteSettings(int sections) {
    QByteArray text;
    for (int i = 0; i < sections; ++i)
        text += "[section" + QByteArray::number(i) + "]\r\nkey=value " + QByteArray::number(i) +
                "\r\n\r\n";
    text += "[prevfile]\r\n";
    for (int k = 1; k <= 5; ++k)
        text += "file" + QByteArray::number(k) + "=/art/pic" + QByteArray::number(k) +
                ".ans\r\nfile" + QByteArray::number(k) + "type=1\r\n";
    text += "\r\n[initialdir]\r\ndir=/art\r\n\r\n";
    QDir().mkpath(QFileInfo(SettingsPath()).absolutePath());
    QFile f(SettingsPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        std::abort();
}

void BM_SettingsRead(benchmark::State& state) {
    WriteSettings(int(state.range(0)));
    for (auto _ : state) {
        const platform::TIniFile ini(SettingsPath());
        for (int k = 1; k <= 5; ++k) {
            benchmark::DoNotOptimize(ini.ReadString("prevfile", QStringLiteral("file%1").arg(k)));
            benchmark::DoNotOptimize(
                ini.ReadString("prevfile", QStringLiteral("file%1type").arg(k)));
        }
        benchmark::DoNotOptimize(ini.ReadString("initialdir", "dir"));
    }
}
BENCHMARK(BM_SettingsRead)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_SettingsWrite(benchmark::State& state) {
    WriteSettings(int(state.range(0)));
    for (auto _ : state) {
        platform::TIniFile ini(SettingsPath());
        for (int k = 1; k <= 5; ++k) {
            ini.WriteString("prevfile", QStringLiteral("file%1").arg(k), "/art/again.ans");
            ini.WriteString("prevfile", QStringLiteral("file%1type").arg(k), "1");
        }
        ini.WriteString("initialdir", "dir", "/art");
        ini.UpdateFile();
    }
}
BENCHMARK(BM_SettingsWrite)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_WindowStart(benchmark::State& state) {
    WriteSettings(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(benchsupport::MakeWindow(25));
}
BENCHMARK(BM_WindowStart)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    benchsupport::TBenchSession session(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    session.Run();
    return 0;
}
