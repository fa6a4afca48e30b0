// LoadScreen itself on a file in a scratch folder: the first byte picks the open-list entry
// (numbers without a reader included, as a recent-file entry may hold) and the second the
// document size; the rest is the file. A load may stop with a reader's EConvertError; any
// other outcome must leave the window in the state a load promises.
#include "console/MConsole.h"
#include "fuzz/support/FuzzEnv.h"
#include "platform/SysUtils.h"
#include "window/MainForm.h"

#include <QString>

#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static const std::string path = fuzz::ScratchPath("picture.ans");
    static const QString qpath = QString::fromStdString(path);
    // Rewritten in place rather than truncated first: a file truncated to nothing is flushed
    // to the disk when it is closed, which would cost more than the load.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fuzz::Fail("the scratch file cannot be written");
    const std::size_t length = size - 2;
    if (::pwrite(fd, data + 2, length, 0) != std::ptrdiff_t(length) ||
        ::ftruncate(fd, off_t(length)) != 0)
        fuzz::Fail("the scratch file cannot be written");
    ::close(fd);

    const fuzz::TGeometry geometry = fuzz::GeometryOf(data[1]);
    TfrmDavoVavu& w = fuzz::Window(geometry);
    const int entry = data[0] % 12;
    w.OpenDialog.FilterIndex = entry;
    bool converted = true;
    try {
        w.LoadScreen(qpath);
    } catch (const platform::EConvertError&) {
        converted = false;
    }

    TMConsole& con = *w.Con;
    if (w.OpenDialog.FilterIndex < 1 || w.OpenDialog.FilterIndex > 12)
        fuzz::Fail("the document's format is not one a save can write");
    if (con.FTopLine < 1 || con.FTopLine + con.FDispLines - 1 > KMaxLines ||
        con.FTopLine > geometry.Lines)
        fuzz::Fail("the view left the document");
    if (converted && (con.CursorX() != 1 || con.CursorY() != 1))
        fuzz::Fail("the cursor is not at the top left after a load");
    return 0;
}
