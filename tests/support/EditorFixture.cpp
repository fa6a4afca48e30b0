/*
 * Builds a fresh main window for each test with dialogs answered by hooks, and drives it through
 * its keyboard loop. That loop runs inside the console's OnLoaded handler, which RunLoop wraps so
 * that zero-delay timers can feed it the steps one at a time. The other helpers queue keys, set up
 * the document's geometry, or read the surface and buffer directly.
 */
#include "EditorFixture.h"

#include "platform/FileDialogs.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

void EditorFixture::SetUp() {
    ConfigDir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(ConfigDir->isValid());
    // Set before the window is built, so that a settings path taken from this variable during
    // construction already points into the temporary folder.
    qputenv("XDG_CONFIG_HOME", ConfigDir->path().toLocal8Bit());

    // The hook captures this fixture, so TearDown has to remove it before the fixture goes away.
    platform::SetMessageHook([this](const platform::TMessageRequest& request) {
        Messages.push_back(request);
        return platform::TMsgResult::Ok;
    });
    platform::SetInputHook([](const QString&, const QString&, QString&) { return false; });
    platform::SetFileDialogHook([](platform::TFileDialog&, bool) { return false; });
    platform::Application::Instance().ResetForTests();

    // As at the start of a program run.
    ScreenInUse = false;
    FWindow = std::make_unique<TfrmDavoVavu>();
}

void EditorFixture::TearDown() {
    FWindow.reset();
    platform::SetMessageHook(nullptr);
    platform::SetInputHook(nullptr);
    platform::SetFileDialogHook(nullptr);
    platform::Application::Instance().ResetForTests();
}

bool EditorFixture::RunLoop(std::vector<Step> steps) {
    platform::Application& app = platform::Application::Instance();
    app.ResetForTests();
    // The first paint of a console raises OnLoaded only once per process.
    LoadedPending = true;

    bool started = false;
    bool ended = false;
    bool watchdogFired = false;
    std::size_t next = 0;
    // Timers still pending when the loop is over die with it.
    QObject context;

    std::function<void()> runNext = [&] {
        if (ended || app.Terminated()) return;
        // Only run a step once the loop has taken every queued key.
        if (Con().HasKey()) {
            QTimer::singleShot(0, &context, runNext);
            return;
        }
        // next advances before the step runs, so a step that terminates the application still
        // counts as run. After the last step one more pass waits for its keys to be taken, then
        // terminates.
        if (next < steps.size()) {
            steps[next++]();
            if (!app.Terminated()) QTimer::singleShot(0, &context, runNext);
        } else {
            app.Terminate();
        }
    };

    TNotifyEvent handler = Con().OnLoaded;
    Con().OnLoaded = [&](TMConsole* sender) {
        started = true;
        // Queued before the handler is called, because the handler returns only when the keyboard
        // loop is over.
        QTimer::singleShot(0, &context, runNext);
        handler(sender);
        ended = true;
    };

    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        watchdogFired = true;
        app.Terminate();
    });
    // The timeout is also an event, so it wakes the waiting loop below even if OnLoaded never
    // comes.
    watchdog.start(60000);

    FWindow->show();
    while (!ended && !watchdogFired)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);

    // The wrapper refers to locals of this call and must not outlive it.
    Con().OnLoaded = handler;
    EXPECT_TRUE(started) << "the keyboard loop never started";
    EXPECT_FALSE(watchdogFired) << "the keyboard loop had to be ended by the watchdog";
    EXPECT_EQ(next, steps.size()) << "not every step ran";
    return started && ended && !watchdogFired && next == steps.size();
}

void EditorFixture::Keys(const std::string& codes) {
    Con().FKeyBuffer += codes;
}

void EditorFixture::Geometry(int lines, int topLine, int x, int y) {
    W().FMaxLines = lines;
    Con().Rows = lines;
    // At most 25 lines are on display: 40 lines give 25, 10 give 10.
    Con().FDispLines = std::min(lines, 25);
    Con().FTopLine = topLine;
    Con().MoveCursor(x, y);
}

QRgb EditorFixture::CellPixel(int column, int row) const {
    const QImage& surface = FWindow->Con->Surface();
    // Cell (3, 2) is read at pixel (20, 18). Alpha is forced to opaque so the result compares
    // equal to a plain qRgb value.
    return surface.pixel((column - 1) * KCellWidth + KCellWidth / 2,
                         (row - 1) * KCellHeight + KCellHeight / 2) |
           0xff000000u;
}

std::string EditorFixture::LineText(int line) {
    const TScreenLine& l = Con().FBuffer[line];
    int last = 0;
    for (int x = 1; x <= KMaxColumns; ++x)
        if (l.Cells[x].Ch != 0) last = x;
    // Zero cells before the last character are kept as NUL characters, so string positions still
    // match columns; a line of zeros gives an empty string.
    std::string text;
    for (int x = 1; x <= last; ++x) text.push_back(char(l.Cells[x].Ch));
    return text;
}
