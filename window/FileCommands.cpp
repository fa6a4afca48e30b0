// File > Open, Save As and Save, and the two events of their dialogs. The current document
// lives in OpenDialog: FileName is its path, FilterIndex its format as a save-list number and
// InitialDir the folder both dialogs start in.
#include "window/MainForm.h"

#include "platform/Paths.h"
#include "window/RunCommand.h"

namespace {

using platform::TFileFilter;

// The open list: the readers, numbered as LoadScreen and the recent-files list count them.
const QList<TFileFilter>& OpenFilters() {
    static const QList<TFileFilter> list = {
        {"ANSI Files (*.ans)", {"*.ANS"}}, {"Sansi Files (*.san)", {"*.san"}},
        {"WildCat (*.bbs)", {"*.bbs"}},    {"Pipe (*.bbs)", {"*.bbs"}},
        {"Telegard (*.bbs)", {"*.bbs"}},   {"PCBoard (*.bbs)", {"*.bbs"}},
        {"Adept (*.bbs)", {"*.bbs"}},      {"Synchronet (*.asc)", {"*.asc"}},
        {"Nexus (*.bbs)", {"*.bbs"}},      {"Ascii (*.asc)", {"*.asc"}},
    };
    return list;
}

// The save list: the document formats, numbered as SaveScreen dispatches on them.
const QList<TFileFilter>& SaveFilters() {
    static const QList<TFileFilter> list = {
        {"ANSI Files (*.ans)", {"*.ans"}}, {"BMP Files (*.bmp)", {"*.BMP"}},
        {"JPEG Files (*.jpg)", {"*.JPG"}}, {"Sansi Files (*.san)", {"*.san"}},
        {"Wildcat (*.bbs)", {"*.bbs"}},    {"Pipe (*.bbs)", {"*.bbs"}},
        {"Telegard (*.bbs)", {"*.bbs"}},   {"PCBoard (*.bbs)", {"*.bbs"}},
        {"Adept (*.bbs)", {"*.bbs"}},      {"Synchronet (*.asc)", {"*.asc"}},
        {"Nexus (*.bbs)", {"*.bbs"}},      {"Ascii (*.asc)", {"*.asc"}},
    };
    return list;
}

// Per save-list entry 1..12: the extension the save dialog completes typed names with.
const char* const KDefaultExt[13] = {"",    "ans", "bmp", "jpg", "san", "bbs", "bbs",
                                     "bbs", "bbs", "bbs", "asc", "bbs", "asc"};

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
    OpenDialog.FilterIndex = 1;
    if (!OpenDialog.Execute()) {
        OpenDialog.FilterIndex = format;
        OpenDialog.FileName = path;
        return;
    }
    // FilterIndex now holds the chosen reader; LoadScreen turns it into the document's format.
    if (!RunCommand([this] { LoadScreen(OpenDialog.FileName); })) return;
    setWindowTitle(CaptionFor(OpenDialog.FileName));
}

void TfrmDavoVavu::mnuFileSaveClick() {
    Con->SetCaret(false);

    SaveDialog.Filters = SaveFilters();
    SaveDialog.OnTypeChange = [this] { SaveDialogTypeChange(); };
    SaveDialog.OnFolderChange = nullptr;
    // Always proposes "unnamed" in ANSI, whatever the document is.
    SaveDialog.FileName = QStringLiteral("unnamed");
    SaveDialog.FilterIndex = 1;
    SaveDialog.DefaultExt = QStringLiteral("ans");
    SaveDialog.InitialDir = OpenDialog.InitialDir;
    const bool confirmed = SaveDialog.Execute();

    if (confirmed) {
        QString name = SaveDialog.FileName;
        const int type = SaveDialog.FilterIndex;
        // A name that already ends in a dot and three characters keeps its extension.
        const bool hasExtension = name.size() >= 4 && name.at(name.size() - 4) == u'.';
        if (!hasExtension && type >= 1 && type <= 12)
            name += u'.' + QString::fromLatin1(KDefaultExt[type]);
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

void TfrmDavoVavu::SaveDialogTypeChange() {
    const int type = SaveDialog.FilterIndex;
    if (type >= 1 && type <= 12) SaveDialog.DefaultExt = QString::fromLatin1(KDefaultExt[type]);
}

void TfrmDavoVavu::OpenDialogFolderChange(const QString& folder) {
    OpenDialog.InitialDir = platform::FolderWithoutSeparator(folder);
}
