// The recent-files list, its File menu items and the settings file "korvane.ini", which keeps
// the list and the remembered folder from one run to the next.
#include "window/MainForm.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "window/RunCommand.h"

#include <QAction>
#include <QStandardPaths>

std::array<QString, 6> HistoryNames;
std::array<QString, 6> HistoryTypes;

namespace {

const QString KPrevFile = QStringLiteral("prevfile");
const QString KInitialDir = QStringLiteral("initialdir");
const QString KDir = QStringLiteral("dir");

QString SettingsFileName() {
    QString folder = ProgramDir;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u'/';
    return folder + QStringLiteral("korvane.ini");
}

QString NameKey(int k) {
    return QStringLiteral("file%1").arg(k);
}
QString TypeKey(int k) {
    return QStringLiteral("file%1type").arg(k);
}

// A menu caption shows "&" as an access letter; a path shows it as itself.
QString MenuText(const QString& path) {
    QString text = path;
    return text.replace(u'&', QStringLiteral("&&"));
}

// Shows the items for the leading run of listed names; N1 is left to the caller.
void ShowHistoryItems(const std::array<QAction*, 6>& items) {
    for (int k = 1; k <= 5 && !HistoryNames[k].isEmpty(); ++k) {
        items[k]->setText(MenuText(HistoryNames[k]));
        items[k]->setVisible(true);
    }
}

} // namespace

void TfrmDavoVavu::LoadSettings() {
    const platform::TIniFile ini(SettingsFileName());
    for (int k = 1; k <= 5; ++k) {
        HistoryNames[k] = ini.ReadString(KPrevFile, NameKey(k));
        HistoryTypes[k] = ini.ReadString(KPrevFile, TypeKey(k));
    }
    if (!HistoryNames[1].isEmpty()) ClearHistory1->setEnabled(true);
    OpenDialog.InitialDir = platform::FolderWithoutSeparator(ini.ReadString(KInitialDir, KDir));
    if (!HistoryNames[1].isEmpty()) {
        ShowHistoryItems({nullptr, file11, file21, file31, file41, file51});
        N1->setVisible(true);
    }
}

void TfrmDavoVavu::SaveSettings() {
    platform::TIniFile ini(SettingsFileName());
    for (int k = 1; k <= 5; ++k) {
        ini.WriteString(KPrevFile, NameKey(k), HistoryNames[k]);
        ini.WriteString(KPrevFile, TypeKey(k), HistoryTypes[k]);
    }
    ini.WriteString(KInitialDir, KDir, OpenDialog.InitialDir);
    ini.UpdateFile();
}

void TfrmDavoVavu::AddToHistory(const QString& FileName, const QString& FileType) {
    // Names are exact strings: paths that differ in letter case are different files here.
    if (FileName == HistoryNames[1]) {
        HistoryTypes[1] = FileType;
        return;
    }
    int k = 2;
    while (k <= 5 && FileName != HistoryNames[k]) ++k;
    if (k > 5) k = 5; // not listed: the last entry drops out
    for (int i = k; i > 1; --i) {
        HistoryNames[i] = HistoryNames[i - 1];
        HistoryTypes[i] = HistoryTypes[i - 1];
    }
    HistoryNames[1] = FileName;
    HistoryTypes[1] = FileType;

    const std::array<QAction*, 6> items{nullptr, file11, file21, file31, file41, file51};
    for (int i = 1; i <= 5; ++i) items[i]->setVisible(false);
    ClearHistory1->setEnabled(false);
    if (!HistoryNames[1].isEmpty()) {
        ClearHistory1->setEnabled(true);
        ShowHistoryItems(items);
    }
}

void TfrmDavoVavu::ClearHistory1Click() {
    for (int k = 1; k <= 5; ++k) {
        HistoryNames[k].clear();
        HistoryTypes[k].clear();
    }
    if (!RunCommand([this] { SaveSettings(); })) return;
    for (QAction* item : {file11, file21, file31, file41, file51}) {
        item->setText(QString());
        item->setVisible(false);
    }
    ClearHistory1->setEnabled(false);
}

namespace {

void OpenRecent(TfrmDavoVavu& w, int k) {
    // The load reorders the list, so the name is taken first.
    const QString name = HistoryNames[k];
    int type = 0;
    if (!RunCommand([&] { type = platform::StrToInt(HistoryTypes[k].toStdString()); })) return;
    w.OpenDialog.FilterIndex = type;
    w.OpenDialog.FileName = name;
    if (!RunCommand([&] { w.LoadScreen(name); }, [&] { w.ForgetFailedLoad(); })) return;
    w.setWindowTitle(QStringLiteral("Korvane - ") + w.OpenDialog.FileName);
}

} // namespace

void TfrmDavoVavu::file11Click() {
    OpenRecent(*this, 1);
}
void TfrmDavoVavu::file21Click() {
    OpenRecent(*this, 2);
}
void TfrmDavoVavu::file31Click() {
    OpenRecent(*this, 3);
}
void TfrmDavoVavu::file41Click() {
    OpenRecent(*this, 4);
}
void TfrmDavoVavu::file51Click() {
    OpenRecent(*this, 5);
}

void TfrmDavoVavu::FormClose() {
    // Closing must end the program even when the settings cannot be kept: the user is told,
    // and the close goes on.
    RunCommand([this] { SaveSettings(); });
}
