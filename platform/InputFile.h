#pragma once
// A file opened for reading a picture. Only a regular file is opened: a FIFO would hold the
// open until some writer came, a device or a folder has no picture to give, so each of them
// is refused at once. The open itself never waits.

#include <QString>

#include <cstdint>

namespace platform {

class TInputFile {
public:
    explicit TInputFile(const QString& path);
    ~TInputFile();
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;

    // False when the file is missing, may not be read or is not a regular file.
    bool IsOpen() const { return FFd >= 0; }
    int Fd() const { return FFd; }
    // The size the system reports. Files of the kernel's own (in /proc, say) report 0 and
    // still hold bytes, so 0 does not mean that there is nothing to read.
    std::int64_t Size() const { return FSize; }

private:
    int FFd = -1;
    std::int64_t FSize = 0;
};

} // namespace platform
