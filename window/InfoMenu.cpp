// The Info menu's two windows and the maker's name on the main window.
#include "window/MainForm.h"

#include "platform/Shell.h"
#include "window/Product.h"
#include "window/Unit4.h"
#include "window/about.h"

namespace {

// Showing maps the window on top of the others and activates it; a window already shown stays as it
// is. Never modal: the call returns at once and the editor goes on beside the window.
void ShowInfoWindow(QWidget* window) {
    if (!window || window->isVisible()) return;
    window->show();
    window->activateWindow();
}

} // namespace

void TfrmDavoVavu::About1Click() {
    ShowInfoWindow(Form1);
}

void TfrmDavoVavu::WhatsNew1Click() {
    ShowInfoWindow(whatsnew);
}

void TfrmDavoVavu::Label4Click() {
    platform::ShellOpen(KMakerAddress);
}
