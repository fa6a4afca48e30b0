// The picture's geometry: the document's line count (Image > "25 Lines" to "1000 Lines"),
// menu mode (pictures of 23 lines of 79 columns) and Big Screen Mode (50 rows shown instead of
// 25). Every change clears the picture, so while one is on the screen the user is asked first.
#include "window/MainForm.h"

#include "platform/Application.h"

#include <QAction>
#include <QLabel>
#include <QLayout>

namespace {

// The client area below the menu bar with 25 console rows; Big Screen Mode adds 25 rows.
constexpr int KClientHeight = 392;
constexpr int KBigScreenExtra = 25 * KCellHeight;

// The rows shown at most, outside menu mode.
constexpr int KRowLimit = 25;
constexpr int KBigRowLimit = 50;

constexpr int KMenuModeLines = 23;
constexpr int KMenuModeColumns = 79;

struct TLineCountItem {
    int Lines;
    QAction* TfrmDavoVavu::*Item;
};

const TLineCountItem KLineCountItems[] = {
    {25, &TfrmDavoVavu::N25lines1},   {50, &TfrmDavoVavu::N50Lines1},
    {100, &TfrmDavoVavu::N100Lines1}, {255, &TfrmDavoVavu::N255Lines1},
    {500, &TfrmDavoVavu::N500Lines1}, {1000, &TfrmDavoVavu::N1000Lines1},
};

QString ModeText(int lines, int columns) {
    return QStringLiteral("%1/%2 Mode").arg(lines).arg(columns);
}

} // namespace

bool TfrmDavoVavu::ConfirmGeometryChange() {
    if (!ScreenInUse) return true;
    return platform::MessageBox(
               QStringLiteral("Changing the number of lines clears the screen. Continue?"),
               QStringLiteral("Warning"), platform::TMsgIcon::None,
               platform::TMsgButtons::OkCancel) == platform::TMsgResult::Ok;
}

void TfrmDavoVavu::CheckLineCount(int lines) {
    for (const TLineCountItem& item : KLineCountItems)
        (this->*item.Item)->setChecked(item.Lines == lines);
}

void TfrmDavoVavu::SetClientHeight(int height) {
    QWidget* client = centralWidget();
    const int dy = height - client->height();
    if (dy == 0) return;
    // Everything below the console keeps its distance from the window's bottom edge.
    for (QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control != Bevel1 && control != Con) control->move(control->x(), control->y() + dy);
    client->setFixedSize(client->width(), height);
    layout()->activate();
}

void TfrmDavoVavu::ForgetSelection() {
    // The clear took the highlight away, and a rectangle of the old screen may lie beyond the
    // new one; the block menu must not offer it.
    FSelected = false;
}

void TfrmDavoVavu::ChooseLineCount(int lines) {
    if (FMaxLines == lines) return;
    if (ConfirmGeometryChange()) ApplyLineCount(lines);
}

void TfrmDavoVavu::N25lines1Click() {
    ChooseLineCount(25);
}
void TfrmDavoVavu::N50Lines1Click() {
    ChooseLineCount(50);
}
void TfrmDavoVavu::N100Lines1Click() {
    ChooseLineCount(100);
}
void TfrmDavoVavu::N255Lines1Click() {
    ChooseLineCount(255);
}
void TfrmDavoVavu::N500Lines1Click() {
    ChooseLineCount(500);
}
void TfrmDavoVavu::N1000Lines1Click() {
    ChooseLineCount(1000);
}

void TfrmDavoVavu::ApplyLineCount(int lines) {
    menumode->setText(ModeText(lines, 80));
    CheckLineCount(lines);
    const int shown = lines == 25 ? 25 : (BigScreenMode1->isChecked() ? KBigRowLimit : KRowLimit);
    Con->FDispLines = shown;
    Con->SetScreenSize(80, shown);
    // The document is longer than the view: the control keeps its size of `shown` rows.
    FMaxLines = lines;
    Con->Rows = lines;
    Con->FTopLine = 1;
    Con->ClearScreen();
    Con->MoveCursor(1, 1);
    ShowPosition();
    ForgetSelection();
    SetScreenInUse(false);
}

void TfrmDavoVavu::MenuMode1Click() {
    if (ConfirmGeometryChange()) ToggleMenuMode();
}

void TfrmDavoVavu::ToggleMenuMode() {
    MenuMode1->setChecked(!MenuMode1->isChecked());
    if (MenuMode1->isChecked())
        EnterMenuMode();
    else
        LeaveMenuMode();
    ForgetSelection();
    SetScreenInUse(false);
}

void TfrmDavoVavu::EnterMenuMode() {
    FMaxLines = KMenuModeLines;
    Con->FDispLines = KMenuModeLines;
    Con->SetScreenSize(KMenuModeColumns, KMenuModeLines);
    for (const TLineCountItem& item : KLineCountItems) (this->*item.Item)->setChecked(false);
    for (const TLineCountItem& item : KLineCountItems) (this->*item.Item)->setEnabled(false);
    Con->FTopLine = 1;
    ShowPosition();
    menumodetext->show();
    menumode->setText(ModeText(KMenuModeLines, KMenuModeColumns));
}

void TfrmDavoVavu::LeaveMenuMode() {
    FMaxLines = 25;
    Con->FDispLines = 25;
    Con->SetScreenSize(80, 25);
    CheckLineCount(25);
    for (const TLineCountItem& item : KLineCountItems) (this->*item.Item)->setEnabled(true);
    ShowPosition();
    menumodetext->hide();
    menumode->setText(ModeText(25, 80));
}

void TfrmDavoVavu::BigScreenMode1Click() {
    if (ConfirmGeometryChange()) ToggleBigScreen();
}

void TfrmDavoVavu::ToggleBigScreen() {
    BigScreenMode1->setChecked(!BigScreenMode1->isChecked());
    const bool big = BigScreenMode1->isChecked();
    SetClientHeight(big ? KClientHeight + KBigScreenExtra : KClientHeight);
    if (MenuMode1->isChecked()) {
        ToggleMenuMode();
        return;
    }
    const int shown = big ? KBigRowLimit : KRowLimit;
    Con->SetScreenSize(80, shown);
    Con->FDispLines = shown;
    FMaxLines = shown;
    CheckLineCount(shown);
    menumode->setText(ModeText(shown, 80));
    Con->FTopLine = 1;
    ShowPosition();
    ForgetSelection();
    SetScreenInUse(false);
}
