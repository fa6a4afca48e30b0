#pragma once
// The two ways the editor cuts a path: the folder a file is in, and a folder as it is kept
// (the remembered folder, the settings file's "dir"). Paths use "/" as the separator; the
// dialogs hand back native separators, which are the same here.

#include <QByteArray>
#include <QDir>
#include <QString>

namespace platform {

namespace detail {
template <typename TPath> TPath FolderOf(const TPath& path) {
    const auto slash = path.lastIndexOf('/');
    if (slash < 0) return TPath();
    return path.left(slash == 0 ? 1 : slash);
}
} // namespace detail

// Everything before the last separator; the root folder keeps its separator, and a name
// without one has no folder (empty). For text, and for the bytes the system calls take.
inline QString FolderOf(const QString& path) {
    return detail::FolderOf(path);
}
inline QByteArray FolderOf(const QByteArray& path) {
    return detail::FolderOf(path);
}

// A folder without its trailing separators, except the root folder itself.
inline QString FolderWithoutSeparator(const QString& folder) {
    QString f = QDir::fromNativeSeparators(folder);
    while (f.size() > 1 && f.endsWith(u'/')) f.chop(1);
    return f;
}

} // namespace platform
