// Saving: the document's format picks a text writer or a picture export of the screen.

#include "formats/Document.h"
#include "formats/PictureExport.h"
#include "formats/TextWriter.h"

namespace {

// Hides the caret while the screen is copied, and brings it back however the save ends.
class TCaretHidden {
public:
    explicit TCaretHidden(TMConsole& con) : FCon(con) { FCon.SetCaret(false); }
    ~TCaretHidden() { FCon.SetCaret(true); }
    TCaretHidden(const TCaretHidden&) = delete;
    TCaretHidden& operator=(const TCaretHidden&) = delete;

private:
    TMConsole& FCon;
};

} // namespace

bool SavePicture(TMConsole& con, int format, const QString& textPath, const QString& picturePath,
                 int maxLines) {
    const TCaretHidden hidden(con);
    con.Redraw();
    auto text = [&](std::unique_ptr<TTextCodes> codes) {
        return RunTextWriter(con, maxLines, textPath, *codes);
    };
    switch (format) {
    case 1:
        return text(MakeAnsiCodes());
    case 2:
        SaveBmp(ScreenPicture(con), picturePath);
        return false;
    case 3: {
        const QImage picture = ScreenPicture(con);
        SaveJpeg(picture, picturePath, AskJpegQuality());
        return false;
    }
    case 4:
        return text(MakeSansiCodes());
    case 5:
        return text(MakeWildcatCodes());
    case 6:
        return text(MakePipeCodes());
    case 7:
        return text(MakeTelegardCodes());
    case 8:
        return text(MakePCBoardCodes());
    case 9:
        return text(MakeAdeptCodes());
    case 10:
        return text(MakeSynchronetCodes());
    case 11:
        return text(MakeNexusCodes());
    case 12:
        return text(MakeAsciiCodes());
    default:
        return false;
    }
}
