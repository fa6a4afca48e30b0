/*
 * Holds an INI file in memory as ordered lists of entries and turns it from and to text. The
 * constructor passes the file's bytes through SetBytes to SetText; lookups go through FindSection,
 * whose case-folded index gives a place in FSections. Sections are only appended or all cleared
 * together, which keeps those places valid. Changes stay in memory until UpdateFile writes them.
 */
#include "platform/IniFile.h"

#include "platform/SafeFile.h"
#include "platform/SysUtils.h"
#include "platform/TextBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString IndexName(const QString& name) {
    return name.toCaseFolded();
}

} // namespace

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName) {
    if (fileName.isEmpty()) return;
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) SetBytes(file.readAll());
}

TIniFile::TSection& TIniFile::AddSection(const QString& name) {
    // The size before the push is the new section's place, so the index is filled first. Callers
    // must have looked the name up: adding it twice would point the index at the new section and
    // hide the old one.
    FIndex.insert(IndexName(name), FSections.size());
    FSections.push_back(TSection{name, {}});
    return FSections.back();
}

void TIniFile::SetText(const QString& text) {
    FLoose.clear();
    FSections.clear();
    FIndex.clear();
    // AddSection may move the sections in memory, so this pointer is set anew at every header.
    std::vector<TEntry>* current = nullptr;
    qsizetype start = 0;
    const qsizetype length = text.size();
    // Text ending in a line end gets one more pass over an empty rest: "a=1" with CR LF has length
    // 5, start becomes 5, that pass skips a blank line and start 6 ends the loop.
    while (start <= length) {
        qsizetype end = start;
        while (end < length && text[end] != u'\r' && text[end] != u'\n') ++end;
        const QString line = QStringView(text).mid(start, end - start).trimmed().toString();
        // CR LF is one line end; a lone CR or LF is one as well.
        if (end < length && text[end] == u'\r' && end + 1 < length && text[end + 1] == u'\n')
            start = end + 2;
        else
            start = end + 1;

        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A repeated header, such as [A] and later [a], continues the first section, and a
            // rewrite merges both under the first spelling.
            TSection* section = FindSection(name);
            if (!section) section = &AddSection(name);
            current = &section->Entries;
            continue;
        }
        // Lines before the first section belong to no section; they are kept so that a
        // rewrite does not lose them.
        if (!current) current = &FLoose;
        // Only the first "=" splits: "a=b=c" gives key "a" and value "b=c".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            current->push_back(TEntry{line, QString(), false});
        else
            current->push_back(TEntry{line.left(eq).trimmed(), line.mid(eq + 1).trimmed(), true});
    }
}

void TIniFile::SetBytes(QByteArrayView bytes) {
    SetText(DecodeKeepingBytes(bytes));
}

const TIniFile::TSection* TIniFile::FindSection(const QString& name) const {
    const auto at = FIndex.constFind(IndexName(name));
    return at == FIndex.constEnd() ? nullptr : &FSections[*at];
}

TIniFile::TSection* TIniFile::FindSection(const QString& name) {
    const auto at = FIndex.constFind(IndexName(name));
    return at == FIndex.constEnd() ? nullptr : &FSections[*at];
}

QString TIniFile::ReadString(const QString& section, const QString& key,
                             const QString& defaultValue) const {
    if (const TSection* s = FindSection(section))
        for (const TEntry& e : s->Entries)
            if (e.HasValue && SameName(e.Key, key)) return e.Value;
    return defaultValue;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    TSection* s = FindSection(section);
    if (!s) s = &AddSection(section);
    // The first match is changed, the same one ReadString returns, so a duplicate key further down
    // stays as it is.
    for (TEntry& e : s->Entries)
        if (e.HasValue && SameName(e.Key, key)) {
            e.Value = value;
            return;
        }
    s->Entries.push_back(TEntry{key, value, true});
}

bool TIniFile::SectionExists(const QString& section) const {
    return FindSection(section) != nullptr;
}

QStringList TIniFile::Sections() const {
    QStringList names;
    names.reserve(qsizetype(FSections.size()));
    for (const TSection& s : FSections) names.append(s.Name);
    return names;
}

QStringList TIniFile::Keys(const QString& section) const {
    QStringList keys;
    if (const TSection* s = FindSection(section))
        for (const TEntry& e : s->Entries)
            if (e.HasValue) keys.append(e.Key);
    return keys;
}

QString TIniFile::Text() const {
    static const QString crlf = QStringLiteral("\r\n");
    QString out;
    auto entries = [&](const std::vector<TEntry>& list) {
        for (const TEntry& e : list) {
            out += e.Key;
            if (e.HasValue) {
                out += u'=';
                out += e.Value;
            }
            out += crlf;
        }
        // SetText drops empty lines, so these do not pile up over repeated rewrites.
        out += crlf;
    };
    // Written ahead of the headers, or the next read would take these lines into a section.
    if (!FLoose.empty()) entries(FLoose);
    for (const TSection& s : FSections) {
        out += u'[';
        out += s.Name;
        out += u']';
        out += crlf;
        entries(s.Entries);
    }
    return out;
}

QByteArray TIniFile::Bytes() const {
    return EncodeKeepingBytes(Text());
}

void TIniFile::UpdateFile() const {
    // The result needs no check: without the folder Create fails and the throw below reports it.
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    TSafeFile file;
    const QByteArray bytes = Bytes();
    if (!file.Create(FFileName) || !file.Write(std::string_view(bytes.constData(), bytes.size())) ||
        !file.Commit())
        throw EFCreateError(FormatMessage("Cannot create file %s", FFileName.toStdString()));
}

} // namespace platform
