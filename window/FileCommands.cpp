// File > Open, Save As and Save, and the two events of their dialogs. The current document
// lives in OpenDialog: FileName is its path, FilterIndex its format as a save-list number and
// InitialDir the folder both dialogs start in.
#include "window/MainForm.h"

#include "formats/FormatTable.h"
#include "platform/Paths.h"
#include "window/RunCommand.h"

namespace {

QString CaptionFor(const QString& path) {
    return QStringLiteral("Korvane - ") + path;
}

} // namespace

void TfrmDavoVavu::mnuFileOpenClick() {
    OpenDialog.Title = QStringLiteral("Select File");
    OpenDialog.Filters = OpenFilters();
    OpenDialog.DefaultExt.clear();
    OpenDialog.OnTypeChange = nullptr;
    OpenDialog.OnFolderChange = [this](const QString& folder) { OpenDialogFolderChange(folder); };

    // The dialog always offers the ANSI reader first; the document keeps its own format
    // unless a file is actually chosen.
    const int format = OpenDialog.FilterIndex;
    const QString path = OpenDialog.FileName;
    OpenDialog.FilterIndex = int(TOpenEntry::Ansi);
    if (!OpenDialog.Execute()) {
        OpenDialog.FilterIndex = format;
        OpenDialog.FileName = path;
        return;
    }
    // FilterIndex now holds the chosen reader; LoadScreen turns it into the document's format.
    if (!RunCommand([this] { LoadScreen(OpenDialog.FileName); }, [this] { ForgetFailedLoad(); }))
        return;
    setWindowTitle(CaptionFor(OpenDialog.FileName));
}

void TfrmDavoVavu::mnuFileSaveClick() {
    Con->SetCaret(false);

    SaveDialog.Filters = SaveFilters();
    SaveDialog.OnTypeChange = [this] { SaveDialogTypeChange(); };
    SaveDialog.OnFolderChange = nullptr;
    // Always proposes "unnamed" in ANSI, whatever the document is.
    SaveDialog.FileName = QStringLiteral("unnamed");
    SaveDialog.FilterIndex = int(TSaveFormat::Ansi);
    SaveDialog.DefaultExt = DefaultExtension(TSaveFormat::Ansi);
    SaveDialog.InitialDir = OpenDialog.InitialDir;
    const bool confirmed = SaveDialog.Execute();

    if (confirmed) {
        QString name = SaveDialog.FileName;
        const int type = SaveDialog.FilterIndex;
        // A name that already ends in a dot and three characters keeps its extension.
        const bool hasExtension = name.size() >= 4 && name.at(name.size() - 4) == u'.';
        const QString extension = DefaultExtension(TSaveFormat(type));
        if (!hasExtension && !extension.isEmpty()) name += u'.' + extension;
        SaveDialog.FileName = name;
        OpenDialog.FileName = name;
        OpenDialog.FilterIndex = type;
        if (!RunCommand([this] { SaveScreen(); }, [this] { Con->SetCaret(true); })) return;
    }
    Con->SetCaret(true);
    if (confirmed) setWindowTitle(CaptionFor(OpenDialog.FileName));
}

void TfrmDavoVavu::mnuSaveClick() {
    // The writers get the document's path whole, so the file written is the one the caption
    // and the recent-files list name.
    SaveDialog.FileName = OpenDialog.FileName;
    RunCommand([this] { SaveScreen(); });
}

void TfrmDavoVavu::ForgetFailedLoad() {
    OpenDialog.FileName.clear();
    mnuSave->setEnabled(false);
}

void TfrmDavoVavu::SaveDialogTypeChange() {
    const int type = SaveDialog.FilterIndex;
    const QString extension = DefaultExtension(TSaveFormat(type));
    if (!extension.isEmpty()) SaveDialog.DefaultExt = extension;
}

void TfrmDavoVavu::OpenDialogFolderChange(const QString& folder) {
    OpenDialog.InitialDir = platform::FolderWithoutSeparator(folder);
}
