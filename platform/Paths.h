#pragma once
// The two ways the editor cuts a path: the folder a file is in, and a folder as it is kept
// (the remembered folder, the settings file's "dir"). Paths use "/" as the separator; the
// dialogs hand back native separators, which are the same here.

#include <QDir>
#include <QString>

namespace platform {

// Everything before the last separator; the root folder keeps its separator, and a name
// without one has no folder (empty).
inline QString FolderOf(const QString& path) {
    const auto slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return QString();
    if (slash == 0) return QStringLiteral("/");
    return path.left(slash);
}

// A folder without its trailing separators, except the root folder itself.
inline QString FolderWithoutSeparator(const QString& folder) {
    QString f = QDir::fromNativeSeparators(folder);
    while (f.size() > 1 && f.endsWith(u'/')) f.chop(1);
    return f;
}

} // namespace platform
