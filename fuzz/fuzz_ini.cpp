// The settings file's reader fed arbitrary text. What it writes back must read back as the
// same file: the same text, sections, keys and values, so that a rewrite never loses or
// changes a setting, however odd the file was.
#include "fuzz/support/FuzzEnv.h"
#include "platform/IniFile.h"

using platform::TIniFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::EnsureEnvironment();
    TIniFile first{QString()};
    first.SetText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString text = first.Text();

    TIniFile second{QString()};
    second.SetText(text);
    if (second.Text() != text) fuzz::Fail("written text does not read back as itself");
    const QStringList sections = first.Sections();
    if (second.Sections() != sections) fuzz::Fail("sections changed on the way back");
    for (const QString& section : sections) {
        if (!first.SectionExists(section)) fuzz::Fail("a listed section does not exist");
        const QStringList keys = first.Keys(section);
        if (second.Keys(section) != keys) fuzz::Fail("keys changed on the way back");
        for (const QString& key : keys) {
            const QString missing = QStringLiteral("\x01missing");
            const QString value = first.ReadString(section, key, missing);
            if (value == missing) fuzz::Fail("a listed key has no value");
            if (second.ReadString(section, key, missing) != value)
                fuzz::Fail("a value changed on the way back");
        }
    }

    // A key written through the program's own path reads back, and survives the text.
    const QString section = sections.isEmpty() ? QStringLiteral("History") : sections.back();
    first.WriteString(section, QStringLiteral("file1"), QStringLiteral("x"));
    TIniFile third{QString()};
    third.SetText(first.Text());
    if (third.ReadString(section, QStringLiteral("file1")) != QStringLiteral("x"))
        fuzz::Fail("a written key does not read back");
    return 0;
}
