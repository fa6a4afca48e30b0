#pragma once
// A test fixture around the real main window, created offscreen with the settings folder in a
// temporary directory and every message box, input box and file dialog answered by hooks.
// RunLoop shows the window and runs the keyboard loop; test steps run inside the loop's wait.

#include "platform/Application.h"
#include "window/MainForm.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    using Step = std::function<void()>;

    // Shows the window and runs the keyboard loop until it returns. Each step runs from a
    // timer inside the loop's wait, so the keys queued by one step have all been handled
    // when the next one runs. After the last step the application is terminated (unless a
    // step closed the window already). False when the loop did not start or a watchdog had
    // to end it.
    bool RunLoop(std::vector<Step> steps);

    // Queues key codes as the console's key translation would: plain codes as they are,
    // extended ones through Ext.
    void Keys(const std::string& codes);
    static std::string Ext(int code) { return std::string{'\0', char(code)}; }
    static std::string Plain(int code) { return std::string(1, char(code)); }

    // A new document of n lines, as the line-count commands leave it but without clearing:
    // the view at topLine, the cursor at column x, screen row y.
    void Geometry(int lines, int topLine, int x, int y);

    // The colour of the pixel at the middle of a screen cell, as the surface shows it.
    QRgb CellPixel(int column, int row) const;

    // The characters of a buffer line up to its last non-zero cell.
    std::string LineText(int line);

    TfrmDavoVavu& W() { return *FWindow; }
    TMConsole& Con() { return *FWindow->Con; }

    // Every message box that was asked for, in order.
    std::vector<platform::TMessageRequest> Messages;
    // The per-test settings folder (XDG_CONFIG_HOME).
    std::unique_ptr<QTemporaryDir> ConfigDir;

private:
    std::unique_ptr<TfrmDavoVavu> FWindow;
};
