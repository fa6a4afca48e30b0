#pragma once
// Writing a file so that a failure never costs the user the file that was there before: the
// bytes go to a temporary file in the target's folder, which is flushed to disk and renamed
// over the target only once everything is written. A failed or abandoned write removes the
// temporary file and leaves the target exactly as it was.

#include <QString>

#include <cstddef>
#include <string_view>

namespace platform {

class TSafeFile {
public:
    TSafeFile() = default;
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;
    // An uncommitted file is abandoned.
    ~TSafeFile();

    // Starts writing `path`. False when the file cannot be created (a missing folder, no
    // access, a target that may not be written); Error() then holds the system's error number.
    bool Create(const QString& path);
    // Appends the bytes with one write request. False on failure, with Error() set; the file
    // is then abandoned and later calls fail at once.
    bool Write(std::string_view bytes);
    // Flushes the bytes to disk and puts the file in the target's place. False on failure,
    // with Error() set; the target is then untouched.
    bool Commit();
    // Throws the temporary file away; the target is untouched.
    void Abandon();

    int Error() const { return FError; }
    bool IsOpen() const { return FFd >= 0; }

private:
    bool Fail(int error);

    int FFd = -1;
    int FError = 0;
    QString FTarget;
    QString FTemp;
};

// Test seam: the nth Write from now (1 = the next one, counted over every TSafeFile) fails
// with the error number `error`, as a full disk would. SetWriteFailure(0, 0) switches it off;
// the switch also turns itself off once it has fired.
void SetWriteFailure(int nth, int error);

} // namespace platform
