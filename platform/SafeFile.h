#pragma once
// Writing a file so that a failure never costs the user the file that was there before.
//
// Mostly the bytes go to a new file in the target's folder, made without a name (O_TMPFILE)
// where the file system allows, so that a crash leaves nothing behind; it is flushed to disk
// and only then given the target's name. Where the folder does not allow that, a hidden file
// with a short name of its own (never longer for a longer target name) takes its place.
//
// Some targets must keep their identity, and there the file is written in place, with the
// bytes it held kept in memory and put back when a write fails: a folder in which no new file
// may be made (mode 0555) while the file itself may be written, a file with more than one
// hard link (a rename would part the names), and a file whose owner or group the process
// could not give to a new one. A symbolic link is followed to the file it names, and a target
// that is there but is no regular file (a folder, a FIFO, a device) is refused untouched.
//
// Not QSaveFile: a rename over the target parts hard links and drops an owner the process
// cannot set, and its fallback for a folder that takes no new file writes the target
// directly with no way back to the old bytes; neither refuses a FIFO, on which its open would
// wait for a reader.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace platform {

class TSafeFile {
public:
    TSafeFile() = default;
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;
    // An uncommitted file is abandoned.
    ~TSafeFile();

    // Starts writing `path`. False when the file cannot be created (a missing folder, no
    // access, a target that may not be written or is not a regular file); Error() then holds
    // the system's error number.
    bool Create(const QString& path);
    // Appends the bytes with one write request. False on failure, with Error() set; the file
    // is then abandoned (the target as it was) and later calls fail at once.
    bool Write(std::string_view bytes);
    // Flushes the bytes to disk and puts them in the target's place. False on failure, with
    // Error() set; the target then holds what it held before.
    bool Commit();
    // Throws the new bytes away; the target holds what it held before.
    void Abandon();

    int Error() const { return FError; }
    bool IsOpen() const { return FFd >= 0; }
    // The target is being written in place (for tests and the curious).
    bool InPlace() const { return FInPlace; }

private:
    bool Fail(int error);
    bool CreateReplacement(const struct ::stat* old);
    bool OpenInPlace();
    bool LinkUnnamed(const QByteArray& name);
    bool Restore();
    void Reset();

    int FFd = -1;
    int FError = 0;
    QByteArray FTarget; // the file written, links followed
    QByteArray FFolder;
    QByteArray FTemp; // the named replacement, when there is one
    bool FUnnamed = false;
    bool FTargetExisted = false;
    bool FInPlace = false;
    std::string FOldBytes; // in place: what the file held
    std::int64_t FWritten = 0;
    bool FTouched = false; // in place: the file no longer holds only the old bytes
};

// Test seam: the nth Write from now (1 = the next one, counted over every TSafeFile) fails
// with the error number `error`, as a full disk would. SetWriteFailure(0, 0) switches it off;
// the switch also turns itself off once it has fired.
void SetWriteFailure(int nth, int error);

// Test seam: false makes new files take the named way, as on a file system without unnamed
// files. True (the default) uses unnamed files where the file system allows.
void SetUnnamedFilesAllowed(bool allowed);

} // namespace platform
