#include "fuzz/support/FuzzEnv.h"

#include "console/MConsole.h"
#include "formats/Document.h"
#include "formats/LineSource.h"
#include "platform/Application.h"
#include "platform/FileDialogs.h"
#include "platform/SysUtils.h"
#include "window/MainForm.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

namespace {
int g_argc = 1;
char g_arg0[] = "fuzz";
char* g_argv[] = {g_arg0, nullptr};
long g_messages = 0;

constexpr int KLineCounts[6] = {25, 50, 100, 255, 500, 1000};
} // namespace

void EnsureEnvironment() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QTemporaryDir config;
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    new QApplication(g_argc, g_argv);
    platform::SetMessageHook([](const platform::TMessageRequest&) {
        ++g_messages;
        return platform::TMsgResult::Ok;
    });
    platform::SetInputHook([](const QString&, const QString&, QString&) { return false; });
    platform::SetFileDialogHook([](platform::TFileDialog&, bool) { return false; });
}

TGeometry GeometryOf(std::uint8_t b) {
    return TGeometry{KLineCounts[b % 6], std::uint8_t((b / 6) % 2 ? 79 : 80)};
}

void ResetConsole(TMConsole& con, const TGeometry& geometry) {
    if (con.Columns() != geometry.Columns) {
        // As menu mode does it: the control is resized for the 25 lines it shows. (The
        // shared console and window keep one of each width, so this runs once per width.)
        con.Rows = 25;
        con.SetColumns(geometry.Columns);
    }
    con.Rows = geometry.Lines;
    con.FDispLines = 25;
    con.FTopLine = 1;
    // Clearing all 1000 lines would cost more than most inputs; only a line a glyph went to
    // can hold anything a later input could tell apart (an erase leaves Ch 0 and an
    // attribute no operation reads back on a line that is not in use).
    for (TScreenLine& line : con.FBuffer)
        if (line.Used != 0) std::memset(static_cast<void*>(&line), 0, sizeof line);
    con.OnRZ = nullptr;
    con.OnESC6n = nullptr;
    con.SetForeground(7);
    con.SetBackground(0);
    con.MoveCursor(1, 1);
    // The interpreter's state lives for the whole run: end any sequence an earlier input left
    // open, forget its bytes, and save the home position.
    ResetInterpreterState();
}

TMConsole& FreshConsole(const TGeometry& geometry) {
    EnsureEnvironment();
    static TMConsole* consoles[2] = {new TMConsole, new TMConsole};
    TMConsole& con = *consoles[geometry.Columns == 80 ? 0 : 1];
    ResetConsole(con, geometry);
    return con;
}

TfrmDavoVavu& Window(const TGeometry& geometry) {
    EnsureEnvironment();
    static TfrmDavoVavu* windows[2] = {new TfrmDavoVavu, new TfrmDavoVavu};
    TfrmDavoVavu& w = *windows[geometry.Columns == 80 ? 0 : 1];
    w.FMaxLines = geometry.Lines;
    ResetConsole(*w.Con, geometry);
    return w;
}

std::string ScratchPath(const std::string& name) {
    EnsureEnvironment();
    static QTemporaryDir dir;
    return (dir.path() + "/" + QString::fromStdString(name)).toStdString();
}

long MessageCount() {
    return g_messages;
}

std::vector<std::string> SplitByLengthBytes(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> pieces;
    std::size_t i = 0;
    while (i < size) {
        const std::size_t length = data[i++];
        const std::size_t take = std::min(length, size - i);
        pieces.emplace_back(reinterpret_cast<const char*>(data + i), take);
        i += take;
    }
    return pieces;
}

bool FeedAsLoad(TMConsole& con, TLineReader reader, std::string_view bytes, int maxLines) {
    TLineSource lines(bytes, LinePieceOf(reader));
    try {
        FeedLines(con, reader, lines, maxLines);
    } catch (const platform::EConvertError&) {
        // A colour digit that is not a number ends a load; that is the reader's own answer.
        return false;
    }
    return true;
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

void CheckConsoleInvariants(const TMConsole& con) {
    if (con.CursorX() < 1 || con.CursorX() > con.Columns() || con.CursorY() < 1 ||
        con.CursorY() > con.Rows)
        Fail("cursor left the document");
    if (con.FTopLine < 1 || con.FTopLine + con.FDispLines - 1 > KMaxLines)
        Fail("view left the buffer");
}

} // namespace fuzz
