// Saving: the document's format picks a text writer or a picture export of the screen.

#include "formats/Formats.h"
#include "formats/PictureExport.h"
#include "formats/TextWriter.h"
#include "window/MainForm.h"

namespace {

// Hides the caret while the screen is copied, and brings it back however the save ends.
class TCaretHidden {
public:
    // The caret has to go off before the screen is redrawn and copied, or it could end up in the
    // picture.
    explicit TCaretHidden(TMConsole& con) : FCon(con) { FCon.SetCaret(false); }
    ~TCaretHidden() { FCon.SetCaret(true); }
    // A copy's destructor would switch the caret on while the original still needs it off.
    TCaretHidden(const TCaretHidden&) = delete;
    TCaretHidden& operator=(const TCaretHidden&) = delete;

private:
    TMConsole& FCon;
};

// The open-list entry a text format is read back with (the recent-files type).
int OpenEntryOfFormat(int format) {
    // The picture formats 2 and 3 have no entry here, so the text formats from 4 up move down by
    // two: 4 gives 2 and 12 gives 10. SaveScreen never asks for 2 or 3, as pictures leave its
    // completed flag false.
    return format == 1 ? 1 : format - 2;
}

} // namespace

void TfrmDavoVavu::SaveScreen() {
    const int format = OpenDialog.FilterIndex;
    // Stays false for pictures, an unknown format and a text save that failed, which keeps them
    // out of the history.
    bool completed = false;
    {
        // The inner block ends the guard's life before the history is touched; an exception from
        // SaveBmp or SaveJpeg also runs its destructor.
        const TCaretHidden hidden(*Con);
        Con->Redraw();
        switch (format) {
        case 1:
            completed = SaveAsAnsi();
            break;
        case 2:
            SaveBmp(ScreenPicture(*Con), OpenDialog.FileName);
            break;
        case 3: {
            // The copy is taken before the quality question opens. Cancelling that question does
            // not cancel the save, which goes on at 75.
            const QImage picture = ScreenPicture(*Con);
            SaveJpeg(picture, OpenDialog.FileName, AskJpegQuality());
            break;
        }
        case 4:
            completed = SaveAsSansi();
            break;
        case 5:
            completed = SaveAsWildcat();
            break;
        case 6:
            completed = SaveAsPipe();
            break;
        case 7:
            completed = SaveAsTelegard();
            break;
        case 8:
            completed = SaveAsPCBoard();
            break;
        case 9:
            completed = SaveAsAdept();
            break;
        case 10:
            completed = SaveAsSynchronet();
            break;
        case 11:
            completed = SaveAsNexus();
            break;
        case 12:
            completed = SaveAsAscii();
            break;
        default:
            break;
        }
    }
    if (completed) AddToHistory(OpenDialog.FileName, QString::number(OpenEntryOfFormat(format)));
}

// The temporary codes object lives until the whole return expression is done, so the reference
// passed on stays valid for every row.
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
// These codes remember the intensity from cell to cell, so each save works with an object of its
// own.
bool TfrmDavoVavu::SaveAsSynchronet() {
    return RunTextWriter(*Con, FMaxLines, SaveDialog.FileName, *MakeSynchronetCodes());
}
bool TfrmDavoVavu::SaveAsNexus() {
    return RunTextWriter(*Con, FMaxLines, SaveDialog.FileName, *MakeNexusCodes());
}
