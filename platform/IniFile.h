#pragma once
// A small INI file that is read whole and written back whole. Unlike QSettings it keeps the
// sections and keys in the order they were first met, keeps keys it does not know about, and
// writes CR LF line ends, so a file edited by hand survives the program's rewrite.
//
// Reading: a line holding a name in square brackets starts a section; any other line is a key,
// "=" and a value. Blanks around the "=" and at both ends of a line are ignored; empty lines
// and lines beginning with ";" are skipped (and are not written back). Section and key names
// are matched without regard to case.
//
// The file's bytes come back as they were read, also where they are not UTF-8 (a hand-edited
// value, an old file name): see TextBytes.h. Reading and writing take time in proportion to
// the file's size, however many sections it has.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

class TIniFile {
public:
    // Reads the file; a missing or unreadable file reads as empty.
    explicit TIniFile(const QString& fileName);

    const QString& FileName() const { return FFileName; }

    // The value of a key, or defaultValue when the section or the key is missing.
    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    // Sets a key, adding the section and the key at their ends when they are new.
    void WriteString(const QString& section, const QString& key, const QString& value);

    bool SectionExists(const QString& section) const;
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;

    // Replaces the contents with parsed text (as if the file held it).
    void SetText(const QString& text);
    // The contents as UpdateFile writes them: every section as its name in brackets, its keys
    // as key=value, then an empty line; every line ended by CR LF.
    QString Text() const;
    // The same for the file's bytes.
    void SetBytes(QByteArrayView bytes);
    QByteArray Bytes() const;

    // Writes the contents to the file, creating its folder when needed, the safe way: the file
    // is whole afterwards, either the old one or the new one. Throws EFCreateError "Cannot
    // create file %s" when the file cannot be written.
    void UpdateFile() const;

private:
    struct TEntry {
        QString Key;
        QString Value;
        bool HasValue = true; // false for a line without "=", written back as it was
    };
    struct TSection {
        QString Name;
        std::vector<TEntry> Entries;
    };

    const TSection* FindSection(const QString& name) const;
    TSection* FindSection(const QString& name);
    TSection& AddSection(const QString& name);

    QString FFileName;
    // Lines met before the first section header belong to none; they are written first.
    std::vector<TEntry> FLoose;
    std::vector<TSection> FSections;
    // Section names, case folded, to their place in FSections.
    QHash<QString, std::size_t> FIndex;
};

} // namespace platform
