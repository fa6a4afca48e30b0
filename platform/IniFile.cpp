#include "platform/IniFile.h"

#include "platform/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName) {
    if (fileName.isEmpty()) return;
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) SetText(QString::fromUtf8(file.readAll()));
}

void TIniFile::SetText(const QString& text) {
    FSections.clear();
    TSection* current = nullptr;
    qsizetype start = 0;
    const qsizetype length = text.size();
    while (start <= length) {
        qsizetype end = start;
        while (end < length && text[end] != u'\r' && text[end] != u'\n') ++end;
        const QString line = text.mid(start, end - start).trimmed();
        // CR LF is one line end; a lone CR or LF is one as well.
        if (end < length && text[end] == u'\r' && end + 1 < length && text[end + 1] == u'\n')
            start = end + 2;
        else
            start = end + 1;

        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = FindSection(name);
            if (!current) {
                FSections.push_back(TSection{name, true, {}});
                current = &FSections.back();
            }
            continue;
        }
        if (!current) {
            // Lines before the first section belong to no section; keep them so a rewrite
            // does not lose them.
            if (FSections.empty() || FSections.front().Named)
                FSections.insert(FSections.begin(), TSection{QString(), false, {}});
            current = &FSections.front();
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            current->Entries.push_back(TEntry{line, QString(), false});
        else
            current->Entries.push_back(
                TEntry{line.left(eq).trimmed(), line.mid(eq + 1).trimmed(), true});
    }
}

const TIniFile::TSection* TIniFile::FindSection(const QString& name) const {
    for (const TSection& s : FSections)
        if (s.Named && SameName(s.Name, name)) return &s;
    return nullptr;
}

TIniFile::TSection* TIniFile::FindSection(const QString& name) {
    for (TSection& s : FSections)
        if (s.Named && SameName(s.Name, name)) return &s;
    return nullptr;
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
    if (!s) {
        FSections.push_back(TSection{section, true, {}});
        s = &FSections.back();
    }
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
    for (const TSection& s : FSections)
        if (s.Named) names.append(s.Name);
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
    for (const TSection& s : FSections) {
        if (s.Named) out += u'[' + s.Name + u']' + crlf;
        for (const TEntry& e : s.Entries)
            out += (e.HasValue ? e.Key + u'=' + e.Value : e.Key) + crlf;
        out += crlf;
    }
    return out;
}

void TIniFile::UpdateFile() const {
    const QFileInfo info(FFileName);
    QDir().mkpath(info.absolutePath());
    QFile file(FFileName);
    const QByteArray bytes = Text().toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        throw EFCreateError(FormatMessage("Cannot create file %s", FFileName.toStdString()));
}

} // namespace platform
