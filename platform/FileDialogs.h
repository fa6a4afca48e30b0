#pragma once
// The open and save dialogs as the editor uses them: objects that hold the file name, the
// chosen filter entry (1-based), the folder to start in and the default extension, and show a
// file dialog when executed. The main window's OpenDialog also holds the current document's
// path and format between commands.

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

struct TFileFilter {
    QString Description;  // as shown, e.g. "ANSI Files (*.ans)"
    QStringList Patterns; // e.g. {"*.ans"}
};

class TFileDialog {
public:
    virtual ~TFileDialog() = default;

    QString FileName;
    int FilterIndex = 1;
    QString InitialDir;
    QString DefaultExt;
    QString Title;
    QList<TFileFilter> Filters;

    // Raised while the dialog is shown: the user picked another filter entry (FilterIndex is
    // already updated), or browsed into another folder (the folder is passed).
    std::function<void()> OnTypeChange;
    std::function<void(const QString& folder)> OnFolderChange;

    // Shows the dialog; true when the user confirmed a file (FileName and FilterIndex then
    // hold the choice), false for Cancel.
    virtual bool Execute() = 0;
};

class TOpenDialog : public TFileDialog {
public:
    bool Execute() override;
};

class TSaveDialog : public TFileDialog {
public:
    bool Execute() override;
};

// Seam: when set, it answers every Execute in place of a person. It receives the dialog (to
// read InitialDir or FilterIndex, to set FileName and FilterIndex, to raise the dialog's
// events) and returns what Execute returns.
using TFileDialogHook = std::function<bool(TFileDialog& dialog, bool isSave)>;
void SetFileDialogHook(TFileDialogHook hook);

} // namespace platform
