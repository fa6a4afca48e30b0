#include "platform/InputFile.h"

#include "platform/TextBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

TInputFile::TInputFile(const QString& path) {
    // O_NONBLOCK keeps a FIFO from holding the open; fstat then tells what was opened.
    const int fd =
        ::open(EncodeKeepingBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    // Reads of a regular file do not look at the flag; it goes all the same, so that nothing
    // later meets it.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FFd = fd;
    FSize = std::int64_t(st.st_size);
}

TInputFile::~TInputFile() {
    if (FFd >= 0) ::close(FFd);
}

} // namespace platform
