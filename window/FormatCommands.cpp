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

void TfrmDavoVavu::LoadScreen(const QString& FileName) {
    const int entry = OpenDialog.FilterIndex;
    OpenDialog.FilterIndex = FormatOfEntry(entry);
    OpenDialog.InitialDir = platform::FolderOf(FileName);

    const int limit = LoadPicture(*Con, FileName, ReaderForEntry(entry), FMaxLines);

    SetScreenInUse(true);

    if (ComboBoxEx1) {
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

void TfrmDavoVavu::SaveScreen() {
    const int format = OpenDialog.FilterIndex;
    if (SavePicture(*Con, format, SaveDialog.FileName, OpenDialog.FileName, FMaxLines))
        AddToHistory(OpenDialog.FileName, QString::number(OpenEntryOfFormat(format)));
}

int TfrmDavoVavu::LineLength(int line) const {
    return ::LineLength(*Con, line);
}

int TfrmDavoVavu::LastUsedLine() const {
    return ::LastUsedLine(*Con, FMaxLines);
}

bool TfrmDavoVavu::SaveAsAnsi() {
    return RunTextWriter(*Con, FMaxLines, SaveDialog.FileName, *MakeAnsiCodes());
}
bool TfrmDavoVavu::SaveAsAscii() {
    return RunTextWriter(*Con, FMaxLines, SaveDialog.FileName, *MakeAsciiCodes());
}
bool TfrmDavoVavu::SaveAsSansi() {
    return RunTextWriter(*Con, FMaxLines, SaveDialog.FileName, *MakeSansiCodes());
}
bool TfrmDavoVavu::SaveAsWildcat() {
    return RunTextWriter(*Con, FMaxLines, SaveDialog.FileName, *MakeWildcatCodes());
}
bool TfrmDavoVavu::SaveAsPipe() {
    return RunTextWriter(*Con, FMaxLines, SaveDialog.FileName, *MakePipeCodes());
}
bool TfrmDavoVavu::SaveAsTelegard() {
    return RunTextWriter(*Con, FMaxLines, SaveDialog.FileName, *MakeTelegardCodes());
}
bool TfrmDavoVavu::SaveAsPCBoard() {
    return RunTextWriter(*Con, FMaxLines, SaveDialog.FileName, *MakePCBoardCodes());
}
bool TfrmDavoVavu::SaveAsAdept() {
    return RunTextWriter(*Con, FMaxLines, SaveDialog.FileName, *MakeAdeptCodes());
}
bool TfrmDavoVavu::SaveAsSynchronet() {
    return RunTextWriter(*Con, FMaxLines, SaveDialog.FileName, *MakeSynchronetCodes());
}
bool TfrmDavoVavu::SaveAsNexus() {
    return RunTextWriter(*Con, FMaxLines, SaveDialog.FileName, *MakeNexusCodes());
}
