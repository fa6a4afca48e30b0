#include "platform/SafeFile.h"

#include "platform/Paths.h"
#include "platform/TextBytes.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

int g_failCountdown = 0;
int g_failError = 0;
bool g_unnamedAllowed = true;

// Links followed at most this deep, as the system itself does.
constexpr int KMaxLinks = 40;

// A name read from the settings file may hold bytes that are not UTF-8; they are its own.
QByteArray Native(const QString& path) {
    return EncodeKeepingBytes(path);
}

// The folder for the calls that need one: a bare name is in the current folder.
QByteArray FolderForCalls(const QByteArray& path) {
    const QByteArray folder = FolderOf(path);
    return folder.isEmpty() ? QByteArray(".") : folder;
}

// The file a chain of symbolic links ends at (which need not exist yet).
QByteArray FollowLinks(QByteArray path) {
    for (int depth = 0; depth < KMaxLinks; ++depth) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.constData(), target.data(), std::size_t(target.size()));
        if (n <= 0 || n >= target.size()) return path;
        target.truncate(n);
        path = target.startsWith('/') ? target : FolderForCalls(path) + '/' + target;
    }
    return path;
}

// A short hidden name: whatever the target's length, the name of the new file fits.
QByteArray TempName(const QByteArray& folder) {
    return folder + "/.korvane-" + QByteArray::number(QRandomGenerator::global()->generate(), 36) +
           ".tmp";
}

bool WriteAllAt(int fd, const char* p, std::size_t size, std::int64_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, p, size, off_t(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= std::size_t(n);
        offset += n;
    }
    return true;
}

void SyncFolder(const QByteArray& folder) {
    // The new name must survive a crash as well as the bytes.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

} // namespace

void SetWriteFailure(int nth, int error) {
    g_failCountdown = nth > 0 ? nth : 0;
    g_failError = error;
}

void SetUnnamedFilesAllowed(bool allowed) {
    g_unnamedAllowed = allowed;
}

TSafeFile::~TSafeFile() {
    Abandon();
}

bool TSafeFile::Fail(int error) {
    Abandon();
    FError = error;
    return false;
}

void TSafeFile::Reset() {
    FFd = -1;
    FTemp.clear();
    FUnnamed = false;
    FInPlace = false;
    FOldBytes.clear();
    FOldBytes.shrink_to_fit();
    FWritten = 0;
    FTouched = false;
}

bool TSafeFile::Create(const QString& path) {
    Abandon();
    FError = 0;
    FTarget = FollowLinks(Native(path));
    FFolder = FolderForCalls(FTarget);

    struct stat st {};
    FTargetExisted = ::stat(FTarget.constData(), &st) == 0;
    if (!FTargetExisted) {
        if (errno != ENOENT) {
            FError = errno;
            return false;
        }
        return CreateReplacement(nullptr);
    }
    // Only a regular file is replaced; anything else is left as it is.
    if (!S_ISREG(st.st_mode)) {
        FError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    // The target's own refusals must count: a read-only file in a writable folder would
    // otherwise be replaced by the rename.
    if (::access(FTarget.constData(), W_OK) != 0) {
        FError = errno;
        return false;
    }
    // Another name for the same file would keep the old bytes after a rename.
    if (st.st_nlink > 1) return OpenInPlace();
    return CreateReplacement(&st);
}

bool TSafeFile::CreateReplacement(const struct ::stat* old) {
    const mode_t mode = old ? (old->st_mode & 07777) : 0666;
    int fd = -1;
    if (g_unnamedAllowed && ::access("/proc/self/fd", X_OK) == 0) {
        fd = ::open(FFolder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0) {
            FUnnamed = true;
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            // The folder refuses new files of any kind.
            const int error = errno;
            if (old && (error == EACCES || error == EPERM)) return OpenInPlace();
            FError = error;
            return false;
        }
    }
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        const QByteArray candidate = TempName(FFolder);
        fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            FTemp = candidate;
        } else if (errno != EEXIST) {
            const int error = errno;
            if (old && (error == EACCES || error == EPERM)) return OpenInPlace();
            FError = error;
            return false;
        }
    }
    if (fd < 0) {
        FError = EEXIST;
        return false;
    }
    FFd = fd;
    if (old) {
        // The new file takes the old one's owner, group and mode; where the process may not
        // give it them, the old file is written in place instead.
        struct stat made {};
        if (::fstat(fd, &made) != 0) return Fail(errno);
        if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
            ::fchown(fd, old->st_uid, old->st_gid) != 0) {
            Abandon();
            return OpenInPlace();
        }
        (void)::fchmod(fd, mode);
    }
    return true;
}

bool TSafeFile::OpenInPlace() {
    const int fd = ::open(FTarget.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        FError = errno;
        return false;
    }
    FFd = fd;
    FInPlace = true;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Fail(errno);
    if (!S_ISREG(st.st_mode)) return Fail(EINVAL);
    // What the file holds now is what a failure puts back.
    FOldBytes.resize(std::size_t(st.st_size));
    std::size_t got = 0;
    while (got < FOldBytes.size()) {
        const ssize_t n = ::pread(fd, FOldBytes.data() + got, FOldBytes.size() - got, off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(errno);
        if (n == 0) break;
        got += std::size_t(n);
    }
    FOldBytes.resize(got);
    return true;
}

bool TSafeFile::Write(std::string_view bytes) {
    if (FFd < 0) {
        if (FError == 0) FError = EBADF;
        return false;
    }
    if (g_failCountdown > 0 && --g_failCountdown == 0) return Fail(g_failError);
    if (FInPlace) FTouched = true;
    if (!WriteAllAt(FFd, bytes.data(), bytes.size(), FWritten)) return Fail(errno);
    FWritten += std::int64_t(bytes.size());
    return true;
}

bool TSafeFile::LinkUnnamed(const QByteArray& name) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(FFd);
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
}

bool TSafeFile::Commit() {
    if (FFd < 0) {
        if (FError == 0) FError = EBADF;
        return false;
    }
    if (FInPlace) {
        // Whatever was longer in the old file goes only now, once the new bytes are all in.
        FTouched = true;
        if (::ftruncate(FFd, off_t(FWritten)) != 0 || ::fsync(FFd) != 0) return Fail(errno);
        const int fd = FFd;
        Reset();
        if (::close(fd) != 0) {
            FError = errno;
            return false;
        }
        return true;
    }

    if (::fsync(FFd) != 0) return Fail(errno);
    if (FUnnamed) {
        // A new target gets its name straight away. An existing one is replaced by a rename,
        // the only step that swaps it in one go, which needs a name to rename from.
        if (!FTargetExisted && LinkUnnamed(FTarget)) {
            const int fd = FFd;
            Reset();
            ::close(fd);
            SyncFolder(FFolder);
            return true;
        }
        if (!FTargetExisted && errno != EEXIST) return Fail(errno);
        bool linked = false;
        for (int attempt = 0; !linked && attempt < 100; ++attempt) {
            const QByteArray candidate = TempName(FFolder);
            if (LinkUnnamed(candidate)) {
                FTemp = candidate;
                linked = true;
            } else if (errno != EEXIST) {
                return Fail(errno);
            }
        }
        if (!linked) return Fail(EEXIST);
    }
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0) return Fail(errno);
    if (::rename(FTemp.constData(), FTarget.constData()) != 0) return Fail(errno);
    Reset();
    SyncFolder(FFolder);
    return true;
}

bool TSafeFile::Restore() {
    return WriteAllAt(FFd, FOldBytes.data(), FOldBytes.size(), 0) &&
           ::ftruncate(FFd, off_t(FOldBytes.size())) == 0 && ::fsync(FFd) == 0;
}

void TSafeFile::Abandon() {
    if (FFd >= 0) {
        // In place, the file is put back as it was; a failure here leaves nothing better to do.
        if (FInPlace && FTouched) (void)Restore();
        ::close(FFd);
    }
    if (!FTemp.isEmpty()) ::unlink(FTemp.constData());
    Reset();
}

} // namespace platform
