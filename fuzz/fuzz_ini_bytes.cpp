// The settings file's reader fed arbitrary bytes, as a hand-edited file may hold them: what it
// writes back must be the same file again, byte for byte where it keeps a line, and every
// value must come back as the very bytes it was read from.
#include "fuzz/support/FuzzEnv.h"
#include "platform/IniFile.h"
#include "platform/TextBytes.h"

#include <QByteArray>

using platform::TIniFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::EnsureEnvironment();
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));

    // Bytes to text and back lose nothing, whatever the bytes.
    if (platform::EncodeKeepingBytes(platform::DecodeKeepingBytes(input)) != input)
        fuzz::Fail("bytes changed on their way through text");

    TIniFile first{QString()};
    first.SetBytes(input);
    const QByteArray bytes = first.Bytes();
    TIniFile second{QString()};
    second.SetBytes(bytes);
    if (second.Bytes() != bytes) fuzz::Fail("written bytes do not read back as themselves");
    if (second.Sections() != first.Sections()) fuzz::Fail("sections changed on the way back");

    // Each value, written as it was read to a key of its own, is written as its own bytes.
    for (const QString& section : first.Sections()) {
        for (const QString& key : first.Keys(section)) {
            const QString value = first.ReadString(section, key);
            TIniFile one{QString()};
            one.WriteString(QStringLiteral("s"), QStringLiteral("k"), value);
            const QByteArray expected =
                "[s]\r\nk=" + platform::EncodeKeepingBytes(value) + "\r\n\r\n";
            if (one.Bytes() != expected) fuzz::Fail("a value's bytes changed on the way out");
            TIniFile back{QString()};
            back.SetBytes(one.Bytes());
            if (back.ReadString(QStringLiteral("s"), QStringLiteral("k")) != value)
                fuzz::Fail("a value's bytes did not read back");
        }
    }
    return 0;
}
