#include "platform/FileDialogs.h"

#include "platform/Paths.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>

namespace platform {

namespace {

TFileDialogHook g_hook;

// Qt's own dialog (not the desktop's) so that the filter list, the starting folder and the
// events behave the same everywhere, also under test.
class TQtFileDialog : public QFileDialog {
public:
    // Started in its folder from the outset, so that the folder it would otherwise show first
    // does not become a step of its back history.
    TQtFileDialog(QWidget* parent, bool isSave, const QString& folder)
        : QFileDialog(parent, QString(), folder), FIsSave(isSave) {}

protected:
    void accept() override {
        // The save dialog refuses a file it could not replace and a folder that is not there
        // before it closes, so the writers never meet either.
        if (FIsSave) {
            const QStringList files = selectedFiles();
            if (!files.isEmpty()) {
                const QFileInfo info(files.first());
                if (!info.isDir()) {
                    if (!info.absoluteDir().exists()) {
                        QMessageBox::warning(this, windowTitle(),
                                             tr("%1\nPath does not exist.\nCheck the path and "
                                                "try again.")
                                                 .arg(info.absolutePath()));
                        return;
                    }
                    if (info.exists() && !info.isWritable()) {
                        QMessageBox::warning(this, windowTitle(),
                                             tr("%1\nThis file is set to read-only.\nTry again "
                                                "with a different file name.")
                                                 .arg(info.fileName()));
                        return;
                    }
                }
            }
        }
        QFileDialog::accept();
    }

private:
    bool FIsSave;
};

// Types and icons from the file's name alone. Qt's own provider asks the MIME database, which
// reads a file's first bytes when the name says nothing, on the GUI thread: a file in /proc
// whose read waits forever would then freeze the editor as soon as the dialog looked at it.
class TNameOnlyIconProvider : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override {
        if (info.isDir()) return QFileIconProvider::icon(Folder);
        const QString name = FMimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension).iconName();
        return QIcon::fromTheme(name, QFileIconProvider::icon(File));
    }
    QString type(const QFileInfo& info) const override {
        // Folders and links are named by what they are, without a look inside.
        if (info.isDir() || info.isSymLink()) return QFileIconProvider::type(info);
        return FMimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
    }

private:
    QMimeDatabase FMimes;
};

bool Run(TFileDialog& d, bool isSave) {
    if (g_hook) return g_hook(d, isSave);

    TNameOnlyIconProvider icons;
    TQtFileDialog dlg(QApplication::activeWindow(), isSave, d.InitialDir);
    dlg.setIconProvider(&icons);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(isSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(isSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setSizeGripEnabled(true);
    if (!d.Title.isEmpty()) dlg.setWindowTitle(d.Title);

    // Filters match without regard to case (the model's default unless told otherwise); the
    // open dialog also lists hidden files.
    QDir::Filters filters = dlg.filter() & ~QDir::CaseSensitive;
    if (!isSave) filters |= QDir::Hidden;
    dlg.setFilter(filters);

    // Each entry is shown by its description; Qt takes the patterns from the parentheses at
    // its end, which are the entry's patterns up to letter case.
    QStringList names;
    for (const TFileFilter& f : d.Filters) names.append(f.Description);
    if (!names.isEmpty()) {
        dlg.setNameFilters(names);
        const int index = d.FilterIndex >= 1 && d.FilterIndex <= names.size() ? d.FilterIndex : 1;
        dlg.selectNameFilter(names.at(index - 1));
    }

    if (!d.FileName.isEmpty()) {
        const QFileInfo info(d.FileName);
        if (info.isRelative() ||
            QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(dlg.directory().path())) {
            dlg.selectFile(d.FileName);
        } else if (auto* edit = dlg.findChild<QLineEdit*>("fileNameEdit")) {
            // The name box shows the whole path while the dialog starts in the remembered
            // folder (selectFile would move the dialog to the file's own folder).
            edit->setText(d.FileName);
        } else {
            dlg.selectFile(d.FileName);
        }
    }
    if (!d.DefaultExt.isEmpty()) dlg.setDefaultSuffix(d.DefaultExt);

    const int savedIndex = d.FilterIndex;
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&](const QString& filter) {
        const int at = int(names.indexOf(filter));
        if (at < 0) return;
        d.FilterIndex = at + 1;
        if (d.OnTypeChange) d.OnTypeChange();
        dlg.setDefaultSuffix(d.DefaultExt);
    });
    // Every move to another folder counts, however the user got there (typed path, parent,
    // back and forward, the side bar); directoryEntered alone misses most of them.
    QString lastFolder = FolderWithoutSeparator(dlg.directory().absolutePath());
    auto folderChanged = [&](const QString& folder) {
        const QString f = FolderWithoutSeparator(folder);
        if (f == lastFolder) return;
        lastFolder = f;
        if (d.OnFolderChange) d.OnFolderChange(f);
    };
    if (auto* model = dlg.findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::rootPathChanged, &dlg, folderChanged);
    QObject::connect(&dlg, &QFileDialog::directoryEntered, &dlg, folderChanged);

    if (dlg.exec() != QDialog::Accepted) {
        d.FilterIndex = savedIndex;
        return false;
    }
    const QStringList files = dlg.selectedFiles();
    if (files.isEmpty()) {
        d.FilterIndex = savedIndex;
        return false;
    }
    d.FileName = QDir::toNativeSeparators(files.first());
    const int at = int(names.indexOf(dlg.selectedNameFilter()));
    if (at >= 0) d.FilterIndex = at + 1;
    return true;
}

} // namespace

void SetFileDialogHook(TFileDialogHook hook) {
    g_hook = std::move(hook);
}
bool TOpenDialog::Execute() {
    return Run(*this, false);
}
bool TSaveDialog::Execute() {
    return Run(*this, true);
}

} // namespace platform
