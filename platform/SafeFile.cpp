#include "platform/SafeFile.h"

#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

int g_failCountdown = 0;
int g_failError = 0;

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// The folder the file is in, for the calls that need one: a bare name is in this one.
QString FolderForCalls(const QString& path) {
    const QString folder = FolderOf(path);
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

} // namespace

void SetWriteFailure(int nth, int error) {
    g_failCountdown = nth > 0 ? nth : 0;
    g_failError = error;
}

TSafeFile::~TSafeFile() {
    Abandon();
}

bool TSafeFile::Fail(int error) {
    Abandon();
    FError = error;
    return false;
}

bool TSafeFile::Create(const QString& path) {
    Abandon();
    FError = 0;
    FTarget = path;
    // Saving through a link writes the file it points at, as writing in place would.
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString resolved = info.canonicalFilePath();
        if (!resolved.isEmpty()) FTarget = resolved;
    }

    // The target's own refusals must still count: a read-only file in a writable folder
    // would otherwise be replaced by the rename.
    mode_t mode = 0666;
    bool keepMode = false;
    struct stat st {};
    if (::stat(Native(FTarget).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            FError = EISDIR;
            return false;
        }
        if (::access(Native(FTarget).constData(), W_OK) != 0) {
            FError = errno;
            return false;
        }
        mode = st.st_mode & 07777;
        keepMode = true;
    }

    const QString folder = FolderForCalls(FTarget);
    const QString base = QFileInfo(FTarget).fileName();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder + QStringLiteral("/.") + base + QStringLiteral(".") +
                                  QString::number(QRandomGenerator::global()->generate(), 36) +
                                  QStringLiteral(".tmp");
        const int fd =
            ::open(Native(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            FFd = fd;
            FTemp = candidate;
            if (keepMode) (void)::fchmod(fd, mode);
            return true;
        }
        if (errno != EEXIST) {
            FError = errno;
            return false;
        }
    }
    FError = EEXIST;
    return false;
}

bool TSafeFile::Write(std::string_view bytes) {
    if (FFd < 0) {
        if (FError == 0) FError = EBADF;
        return false;
    }
    if (g_failCountdown > 0 && --g_failCountdown == 0) return Fail(g_failError);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(FFd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

bool TSafeFile::Commit() {
    if (FFd < 0) {
        if (FError == 0) FError = EBADF;
        return false;
    }
    if (::fsync(FFd) != 0) return Fail(errno);
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(Native(FTemp).constData());
        FTemp.clear();
        FError = error;
        return false;
    }
    if (::rename(Native(FTemp).constData(), Native(FTarget).constData()) != 0) {
        const int error = errno;
        ::unlink(Native(FTemp).constData());
        FTemp.clear();
        FError = error;
        return false;
    }
    FTemp.clear();
    // The new name must survive a crash as well as the bytes.
    const int dir = ::open(Native(FolderForCalls(FTarget)).constData(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

void TSafeFile::Abandon() {
    if (FFd >= 0) {
        ::close(FFd);
        FFd = -1;
    }
    if (!FTemp.isEmpty()) {
        ::unlink(Native(FTemp).constData());
        FTemp.clear();
    }
}

} // namespace platform
