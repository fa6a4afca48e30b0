// Loading and saving as commands of the main window: the formats do the reading and writing
// on the console; the window keeps the document's format and folder in its dialogs, the
// screen-in-use state, the colour boxes, the position box and the recent-files list.
#include "window/MainForm.h"

#include "formats/Document.h"
#include "formats/TextWriter.h"
#include "platform/Paths.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

// Expects OpenDialog.FilterIndex to hold the chosen reader's entry number, and replaces it with
// the document's save format. The entry is therefore kept first, as both the reader and the
// history need it afterwards.
void TfrmDavoVavu::LoadScreen(const QString& FileName) {
    const int entry = OpenDialog.FilterIndex;
    OpenDialog.FilterIndex = int(FormatOfEntry(TOpenEntry(entry)));
    OpenDialog.InitialDir = platform::FolderOf(FileName);

    const int limit = LoadPicture(*Con, FileName, ReaderForEntry(TOpenEntry(entry)), FMaxLines);

    // Enables Save only if OpenDialog.FileName is already set, so the caller must fill that in
    // before loading.
    SetScreenInUse(true);

    if (ComboBoxEx1) {
        // Silences the box until the end of this block, while it takes over the colour the console
        // holds after loading.
        const QSignalBlocker quiet(ComboBoxEx1);
        ComboBoxEx1->setCurrentIndex(Con->FForeColor);
    }
    if (ComboBoxEx2) {
        const QSignalBlocker quiet(ComboBoxEx2);
        ComboBoxEx2->setCurrentIndex(Con->FBackColor);
    }

    Con->FTopLine = Con->FDispLines < limit ? limit - Con->FDispLines + 1 : 1;
    Con->Redraw();

    AddToHistory(FileName, QString::number(entry));

    Con->MoveCursor(1, 1);
    if (XYEdit)
        XYEdit->setText(
            QStringLiteral("%1 / %2").arg(Con->CursorX()).arg(Con->CursorY() + Con->FTopLine - 1));
}

// Both file names must be set beforehand; the Save and Save As commands make them equal before
// they call this.
void TfrmDavoVavu::SaveScreen() {
    const TSaveFormat format = TSaveFormat(OpenDialog.FilterIndex);
    // The history stores open-list numbers, as LoadScreen does, so the save format is converted
    // back; a save that returns false adds nothing.
    if (SavePicture(*Con, format, SaveDialog.FileName, OpenDialog.FileName, FMaxLines))
        AddToHistory(OpenDialog.FileName, QString::number(int(OpenEntryOfFormat(format))));
}

int TfrmDavoVavu::LineLength(int line) const {
    // The leading :: is needed, since the plain name would find this one-argument member instead
    // of the free function.
    return ::LineLength(*Con, line);
}

int TfrmDavoVavu::LastUsedLine() const {
    return ::LastUsedLine(*Con, FMaxLines);
}

// This and the following savers each fix their own format, whatever OpenDialog.FilterIndex says,
// and leave the history alone.
bool TfrmDavoVavu::SaveAsAnsi() {
    return SaveText(*Con, TSaveFormat::Ansi, SaveDialog.FileName, FMaxLines);
}
bool TfrmDavoVavu::SaveAsAscii() {
    return SaveText(*Con, TSaveFormat::Ascii, SaveDialog.FileName, FMaxLines);
}
bool TfrmDavoVavu::SaveAsSansi() {
    return SaveText(*Con, TSaveFormat::Sansi, SaveDialog.FileName, FMaxLines);
}
bool TfrmDavoVavu::SaveAsWildcat() {
    return SaveText(*Con, TSaveFormat::Wildcat, SaveDialog.FileName, FMaxLines);
}
bool TfrmDavoVavu::SaveAsPipe() {
    return SaveText(*Con, TSaveFormat::Pipe, SaveDialog.FileName, FMaxLines);
}
bool TfrmDavoVavu::SaveAsTelegard() {
    return SaveText(*Con, TSaveFormat::Telegard, SaveDialog.FileName, FMaxLines);
}
bool TfrmDavoVavu::SaveAsPCBoard() {
    return SaveText(*Con, TSaveFormat::PCBoard, SaveDialog.FileName, FMaxLines);
}
bool TfrmDavoVavu::SaveAsAdept() {
    return SaveText(*Con, TSaveFormat::Adept, SaveDialog.FileName, FMaxLines);
}
bool TfrmDavoVavu::SaveAsSynchronet() {
    return SaveText(*Con, TSaveFormat::Synchronet, SaveDialog.FileName, FMaxLines);
}
bool TfrmDavoVavu::SaveAsNexus() {
    return SaveText(*Con, TSaveFormat::Nexus, SaveDialog.FileName, FMaxLines);
}
