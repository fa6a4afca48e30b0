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

bool SaveText(const TMConsole& con, TSaveFormat format, const QString& path, int maxLines) {
    const TFormat* f = FormatOf(format);
    if (f == nullptr || !f->IsText()) return false;
    return RunTextWriter(con, maxLines, path, *f->MakeCodes());
}

bool SavePicture(TMConsole& con, TSaveFormat format, const QString& textPath,
                 const QString& picturePath, int maxLines) {
    const TCaretHidden hidden(con);
    con.Redraw();
    switch (format) {
    case TSaveFormat::Bmp:
        SaveScreenBmp(con, picturePath);
        return false;
    case TSaveFormat::Jpeg: {
        const QImage picture = ScreenPicture(con);
        SaveJpeg(picture, picturePath, AskJpegQuality());
        return false;
    }
    default:
        return SaveText(con, format, textPath, maxLines);
    }
}
