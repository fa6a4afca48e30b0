// Peak memory of loading files far larger than any picture, through the real main window:
// a sparse file of more than 2 GiB (thirty lines, then a hole, then a SAUCE record) in 25-line
// and in 1000-line mode, and one line of 10 MiB through the ANSI reader, which takes a line in
// pieces, and through the Pipe reader, which holds the whole line. The counter peak_KiB is how
// far the process's peak resident size rose above its size before the load; a load whose
// memory is bounded by the lines it reads keeps it near zero whatever the file's size.
#include "support/BenchSupport.h"
#include "window/MainForm.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A field of /proc/self/status in KiB, or -1.
long StatusKiB(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long value = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    std::fclose(f);
    return value;
}

// Lowers the recorded peak to the present size, so the next peak belongs to what follows.
// False where the system does not allow it; the peak then only counts what passes the old one.
bool ResetPeak() {
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool done = ::write(fd, "5", 1) == 1;
    ::close(fd);
    return done;
}

struct TSetup {
    QTemporaryDir Dir;
    QString Sparse;
    QString LongLine;
    bool SparseMade = false;

    TSetup() {
        Sparse = Dir.filePath("huge.ans");
        std::string head;
        for (int i = 1; i <= 30; ++i) head += "line " + std::to_string(i) + "\r\n";
        std::string record = "SAUCE00";
        record.resize(128, ' ');
        record[104] = 0;
        const off_t size = (off_t(1) << 31) + (1 << 20);
        const int fd =
            ::open(QFile::encodeName(Sparse).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            SparseMade = ::ftruncate(fd, size) == 0 &&
                         ::pwrite(fd, head.data(), head.size(), 0) == ssize_t(head.size()) &&
                         ::pwrite(fd, record.data(), record.size(), size - 128) == 128;
            ::close(fd);
        }

        LongLine = Dir.filePath("endless.ans");
        std::string line(10 << 20, ' ');
        for (std::size_t i = 0; i < line.size(); ++i) line[i] = char('a' + i % 23);
        QFile f(LongLine);
        if (f.open(QIODevice::WriteOnly)) f.write(line.data(), qint64(line.size()));
    }
};

TSetup& Setup() {
    static TSetup setup;
    return setup;
}

void MeasureLoad(benchmark::State& state, const QString& path, int lines, int entry) {
    std::unique_ptr<TfrmDavoVavu> window = benchsupport::MakeWindow(lines);
    long peak = 0;
    long before = 0;
    for (auto _ : state) {
        ResetPeak();
        before = StatusKiB("VmRSS");
        window->OpenDialog.FilterIndex = entry;
        window->LoadScreen(path);
        peak = std::max(peak, StatusKiB("VmHWM") - before);
    }
    state.counters["peak_KiB"] = double(peak);
    state.counters["rss_KiB"] = double(before);
}

void BM_LoadSparseFile(benchmark::State& state) {
    if (!Setup().SparseMade) {
        state.SkipWithError("the file system holds no sparse file of 2 GiB");
        return;
    }
    MeasureLoad(state, Setup().Sparse, int(state.range(0)), 1);
}
BENCHMARK(BM_LoadSparseFile)->Arg(25)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LoadTenMegabyteLineAnsi(benchmark::State& state) {
    MeasureLoad(state, Setup().LongLine, 25, 1);
}
BENCHMARK(BM_LoadTenMegabyteLineAnsi)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadTenMegabyteLinePipe(benchmark::State& state) {
    MeasureLoad(state, Setup().LongLine, 25, 4);
}
BENCHMARK(BM_LoadTenMegabyteLinePipe)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    benchsupport::TBenchSession session(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("peak reset through clear_refs: %s\n", ResetPeak() ? "yes" : "no");
    session.Run();
    return 0;
}
