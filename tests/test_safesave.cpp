// Saves that must work wherever the file may be written, and never hurt what is there: long
// names, folders that take no new file, hard links, owners the process cannot give, symbolic
// links, targets that are no regular file, failed writes and a crash part way. Real files in
// temporary folders throughout; the cases that need another user run in a child process under
// an unprivileged user id.
#include "platform/SafeFile.h"
#include "support/ConsoleTestUtil.h"
#include "support/EditorFixture.h"
#include "support/FileTestUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using filetest::ReadAll;
using filetest::WriteAll;

namespace {

const char* const KChildPath = "KORVANE_SAFE_SAVE_CHILD";
const char* const KChildFail = "KORVANE_SAFE_SAVE_CHILD_FAIL";
const QByteArray KPicture = "row one\r\nrow two\r\nrow three\r\n";
const QByteArray KChildBytes = "new line one\r\nnew line two\r\nnew line three\r\n";

// The child's side: when this binary is started with the variable set, it saves the three
// lines to that path the way the text writers do (one write per row), the nth write failing
// when asked, prints what happened and ends before any test runs.
[[maybe_unused]] const bool KChildRan = [] {
    const char* path = std::getenv(KChildPath);
    if (!path) return false;
    const char* fail = std::getenv(KChildFail);
    platform::TSafeFile file;
    int error = 0;
    bool inPlace = false;
    if (!file.Create(QFile::decodeName(path))) {
        error = file.Error();
    } else {
        inPlace = file.InPlace();
        platform::SetWriteFailure(fail ? std::atoi(fail) : 0, ENOSPC);
        for (const char* row : {"new line one\r\n", "new line two\r\n", "new line three\r\n"})
            if (!file.Write(row)) break;
        if (!file.Commit()) error = file.Error();
    }
    std::printf("error=%d inplace=%d\n", error, inPlace ? 1 : 0);
    std::fflush(stdout);
    std::_Exit(0);
}();

struct stat Stat(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

bool UnnamedFilesWork(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

class SafeSave : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ResetInterpreterState();
        ASSERT_TRUE(Dir.isValid());
        // Three rows, which the writer writes one by one: a failure may come after the first.
        Con().WriteText("row one\r\nrow two\r\nrow three");
        W().SetScreenInUse(true);
    }
    void TearDown() override {
        platform::SetWriteFailure(0, 0);
        platform::SetUnnamedFilesAllowed(true);
        EditorFixture::TearDown();
    }

    // Saves as File > Save does, in the Ascii format.
    void Save(const QString& path) {
        W().OpenDialog.FileName = path;
        W().OpenDialog.FilterIndex = 12;
        W().SaveDialog.FileName = path;
        Messages.clear();
        W().SaveScreen();
    }
    void ExpectSaved(const QString& path) {
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Text, "Saved 3 lines to " + path);
        EXPECT_EQ(ReadAll(path), KPicture);
        EXPECT_EQ(HistoryNames[1], path);
    }
    void ExpectRefused(int error) {
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Text, QStringLiteral("I/O Error: %1.  File Not Saved.").arg(error));
        EXPECT_EQ(Messages[0].Caption, "Error Saving");
        EXPECT_TRUE(HistoryNames[1].isEmpty());
    }

    QTemporaryDir Dir;
};

TEST_F(SafeSave, ANameOf254BytesIsSaved) {
    const QString name = QString(250, u'n') + ".asc";
    ASSERT_EQ(QFile::encodeName(name).size(), 254);
    // With an unnamed file where the file system has them, and with a named one.
    for (const bool unnamed : {true, false}) {
        platform::SetUnnamedFilesAllowed(unnamed);
        for (const bool existed : {false, true}) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") +
                         (existed ? ", over a file" : ", new"));
            const QString path = Dir.filePath(name);
            QFile::remove(path);
            if (existed) WriteAll(path, "old");
            Save(path);
            ExpectSaved(path);
            EXPECT_EQ(Entries(Dir.path()), QStringList{name});
        }
    }
}

TEST_F(SafeSave, ATargetThatIsNoRegularFileIsLeftAlone) {
    const QString fifo = Dir.filePath("pipe.asc");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const QString folder = Dir.filePath("folder.asc");
    ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.asc"));
    struct TCase {
        QString Path;
        int Error;
        mode_t Type;
    };
    for (const TCase& c : {TCase{fifo, EINVAL, S_IFIFO}, TCase{folder, EISDIR, S_IFDIR},
                           TCase{"/dev/null", EINVAL, S_IFCHR}}) {
        SCOPED_TRACE(c.Path.toStdString());
        const struct stat before = Stat(c.Path);
        Save(c.Path);
        ExpectRefused(c.Error);
        const struct stat after = Stat(c.Path);
        EXPECT_EQ(after.st_mode & S_IFMT, c.Type);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
    }
    EXPECT_EQ(Entries(Dir.path()), QStringList({"folder.asc", "pipe.asc"}));
}

TEST_F(SafeSave, ASymbolicLinkIsFollowed) {
    ASSERT_TRUE(QDir(Dir.path()).mkdir("art"));
    const QString real = Dir.filePath("art/real.asc");
    WriteAll(real, "old");
    // A relative link, a link to that link, and a link whose file is not there yet.
    ASSERT_TRUE(QFile::link("art/real.asc", Dir.filePath("link.asc")));
    ASSERT_TRUE(QFile::link("link.asc", Dir.filePath("link2.asc")));
    ASSERT_TRUE(QFile::link("art/later.asc", Dir.filePath("dangling.asc")));
    for (const char* link : {"link.asc", "link2.asc"}) {
        SCOPED_TRACE(link);
        const ino_t inode = Stat(real).st_ino;
        Save(Dir.filePath(link));
        ExpectSaved(Dir.filePath(link));
        EXPECT_TRUE(S_ISLNK(Stat(Dir.filePath(link)).st_mode));
        EXPECT_EQ(ReadAll(real), KPicture);
        EXPECT_NE(Stat(real).st_ino, inode) << "replaced, not written in place";
    }
    Save(Dir.filePath("dangling.asc"));
    ExpectSaved(Dir.filePath("dangling.asc"));
    EXPECT_TRUE(S_ISLNK(Stat(Dir.filePath("dangling.asc")).st_mode));
    EXPECT_EQ(ReadAll(Dir.filePath("art/later.asc")), KPicture);
    EXPECT_EQ(Entries(Dir.filePath("art")), QStringList({"later.asc", "real.asc"}));
    EXPECT_EQ(Entries(Dir.path()), QStringList({"art", "dangling.asc", "link.asc", "link2.asc"}));
}

TEST_F(SafeSave, AHardLinkedFileIsWrittenInPlaceAndPutBackOnAFailure) {
    const QString path = Dir.filePath("a.asc");
    const QString other = Dir.filePath("b.asc");
    // An old file longer than the new one, and one shorter: what is put back is exactly it.
    for (const QByteArray& old :
         {QByteArray("the old picture, longer than the new one\r\n" + QByteArray(5000, 'x')),
          QByteArray("old")}) {
        for (const int failing : {0, 1, 3}) {
            SCOPED_TRACE(std::to_string(old.size()) + " bytes before, write " +
                         std::to_string(failing) + " fails");
            QFile::remove(path);
            QFile::remove(other);
            WriteAll(path, old);
            ASSERT_EQ(
                ::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()),
                0);
            const ino_t inode = Stat(path).st_ino;
            HistoryNames[1].clear();
            platform::SetWriteFailure(failing, ENOSPC);
            Save(path);
            platform::SetWriteFailure(0, 0);
            if (failing == 0) {
                ExpectSaved(path);
                EXPECT_EQ(ReadAll(other), KPicture);
            } else {
                ASSERT_EQ(Messages.size(), 1u);
                EXPECT_EQ(Messages[0].Text, QString::fromLocal8Bit(std::strerror(ENOSPC)));
                EXPECT_EQ(ReadAll(path), old);
                EXPECT_EQ(ReadAll(other), old);
                EXPECT_TRUE(HistoryNames[1].isEmpty());
            }
            EXPECT_EQ(Stat(path).st_ino, inode);
            EXPECT_EQ(Stat(path).st_nlink, 2u);
            EXPECT_EQ(Entries(Dir.path()), QStringList({"a.asc", "b.asc"}));
        }
    }
}

TEST_F(SafeSave, ACrashPartWayLeavesNoFileBehind) {
    if (!UnnamedFilesWork(Dir.path()))
        GTEST_SKIP() << "this file system has no unnamed files; the named way leaves one";
    const QString path = Dir.filePath("pic.asc");
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "over a file" : "a new file");
        QFile::remove(path);
        if (existed) WriteAll(path, "old");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Killed in the middle of the save, as by kill -9.
            platform::TSafeFile file;
            if (file.Create(path) && file.Write("half of the new")) ::raise(SIGKILL);
            std::_Exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child never got to the write";
        EXPECT_EQ(Entries(Dir.path()), existed ? QStringList{"pic.asc"} : QStringList{});
        if (existed) {
            EXPECT_EQ(ReadAll(path), QByteArray("old"));
        }
    }
}

// Run as another user: the child saves through the same class, and this side looks at what it
// left. As root, setpriv gives the child an unprivileged user id; as any other user the child
// runs as that user.
struct TChildResult {
    int Error = -1;
    bool InPlace = false;
};

class UnprivilegedSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        // The child must reach the folders.
        ASSERT_EQ(::chmod(QFile::encodeName(Dir.path()).constData(), 0755), 0);
        if (::geteuid() == 0 && QStandardPaths::findExecutable("setpriv").isEmpty())
            GTEST_SKIP() << "no setpriv to start the child as another user";
    }

    TChildResult RunChild(const QString& path, int failingWrite) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(KChildPath, path);
        env.insert(KChildFail, QString::number(failingWrite));
        child.setProcessEnvironment(env);
        const QString self = QCoreApplication::applicationFilePath();
        if (::geteuid() == 0)
            child.start("setpriv",
                        {"--reuid=65534", "--regid=65534", "--clear-groups", "--", self});
        else
            child.start(self, {});
        TChildResult result;
        if (!child.waitForFinished(30000)) {
            ADD_FAILURE() << "the child did not end";
            return result;
        }
        const QByteArray out = child.readAllStandardOutput();
        int error = -1, inPlace = 0;
        if (std::sscanf(out.constData(), "error=%d inplace=%d", &error, &inPlace) != 2)
            ADD_FAILURE() << "the child said: " << out.toStdString()
                          << child.readAllStandardError().toStdString();
        result.Error = error;
        result.InPlace = inPlace != 0;
        return result;
    }

    QTemporaryDir Dir;
};

TEST_F(UnprivilegedSave, WritableFilesAreSavedWhereNoNewFileMayBeMade) {
    struct TCase {
        const char* Name;
        mode_t FolderMode;
        bool OtherOwner; // the file belongs to another user (only when this side is root)
    };
    const TCase cases[] = {{"a 0555 folder", 0555, false},
                           {"a file of another owner in an open folder", 0777, true}};
    const QByteArray old = "the picture of yesterday, a little longer than the new one\r\n";
    for (const TCase& c : cases) {
        if (c.OtherOwner && ::geteuid() != 0) continue; // only root can give a file away
        for (const int failing : {0, 2}) {
            SCOPED_TRACE(std::string(c.Name) + (failing ? ", the second write fails" : ""));
            const QString folder = Dir.filePath(QString("f%1%2").arg(c.FolderMode).arg(failing));
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = folder + "/pic.asc";
            WriteAll(path, old);
            const QByteArray native = QFile::encodeName(path);
            ASSERT_EQ(::chmod(native.constData(), 0666), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.FolderMode), 0);
            const struct stat before = Stat(path);

            const TChildResult result = RunChild(path, failing);

            EXPECT_TRUE(result.InPlace);
            const struct stat after = Stat(path);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(after.st_mode, before.st_mode);
            if (failing == 0) {
                EXPECT_EQ(result.Error, 0);
                EXPECT_EQ(ReadAll(path), KChildBytes);
            } else {
                EXPECT_EQ(result.Error, ENOSPC);
                EXPECT_EQ(ReadAll(path), old);
            }
            EXPECT_EQ(Entries(folder), QStringList{"pic.asc"});
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        }
    }
}

TEST_F(UnprivilegedSave, AReadOnlyFileInAnOpenFolderIsRefused) {
    // The folder would take a new file, so a rename could replace the file; its own mode must
    // still count.
    const QString folder = Dir.filePath("open");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/locked.asc";
    WriteAll(path, "kept");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    const struct stat before = Stat(path);

    const TChildResult result = RunChild(path, 0);

    EXPECT_EQ(result.Error, EACCES);
    EXPECT_EQ(ReadAll(path), QByteArray("kept"));
    EXPECT_EQ(Stat(path).st_ino, before.st_ino);
    EXPECT_EQ(Entries(folder), QStringList{"locked.asc"});
}

} // namespace
