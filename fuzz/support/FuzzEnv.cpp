#include "fuzz/support/FuzzEnv.h"

#include "console/MConsole.h"
#include "platform/Application.h"
#include "window/MainForm.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace fuzz {

namespace {
int g_argc = 1;
char g_arg0[] = "fuzz";
char* g_argv[] = {g_arg0, nullptr};
} // namespace

void EnsureEnvironment() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QTemporaryDir config;
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    new QApplication(g_argc, g_argv);
    platform::SetMessageHook(
        [](const platform::TMessageRequest&) { return platform::TMsgResult::Ok; });
    platform::SetInputHook([](const QString&, const QString&, QString&) { return false; });
}

TMConsole& FreshConsole() {
    EnsureEnvironment();
    static TMConsole* con = [] {
        auto* c = new TMConsole;
        c->FDispLines = 25;
        return c;
    }();
    con->FTopLine = 1;
    con->Rows = 1000;
    con->SetTextAttr(7);
    con->ClearScreen();
    return *con;
}

TfrmDavoVavu& Window() {
    EnsureEnvironment();
    static TfrmDavoVavu* w = new TfrmDavoVavu;
    return *w;
}

std::string ScratchPath(const std::string& name) {
    EnsureEnvironment();
    static QTemporaryDir dir;
    return (dir.path() + "/" + QString::fromStdString(name)).toStdString();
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

} // namespace fuzz
