// The menu table: which handler each menu item runs. A new command is one more row here.
#include "window/MainForm.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

struct TMenuCommand {
    QAction* TfrmDavoVavu::*Item;
    void (TfrmDavoVavu::*Handler)();
};

using W = TfrmDavoVavu;

// Grouped by menu, in menu order.
const TMenuCommand KMenuCommands[] = {
    // File
    {&W::New1, &W::New1Click},
    {&W::mnuFileOpen, &W::mnuFileOpenClick},
    {&W::mnuSave, &W::mnuSaveClick},
    {&W::mnuFileSave, &W::mnuFileSaveClick},
    {&W::ClearHistory1, &W::ClearHistory1Click},
    {&W::file11, &W::file11Click},
    {&W::file21, &W::file21Click},
    {&W::file31, &W::file31Click},
    {&W::file41, &W::file41Click},
    {&W::file51, &W::file51Click},
    {&W::mnuFileExit, &W::mnuFileExitClick},
    // Image
    {&W::Flip1, &W::FlipHorizontal},
    {&W::ColorInvert1, &W::FlipVertical},
    {&W::InvertColors1, &W::InvertColors1Click},
    {&W::InvertBackground1, &W::InvertBackgroundClick},
    {&W::Clear1, &W::Clear1Click},
    {&W::N25lines1, &W::N25lines1Click},
    {&W::N50Lines1, &W::N50Lines1Click},
    {&W::N100Lines1, &W::N100Lines1Click},
    {&W::N255Lines1, &W::N255Lines1Click},
    {&W::N500Lines1, &W::N500Lines1Click},
    {&W::N1000Lines1, &W::N1000Lines1Click},
    // Modes
    {&W::PenMode1, &W::PenMode1Click},
    {&W::BlockMode1, &W::BlockMode1Click},
    {&W::ColorGrab1, &W::ColorGrab1Click},
    {&W::MenuMode1, &W::MenuMode1Click},
    {&W::BigScreenMode1, &W::BigScreenMode1Click},
    // Pen Types
    {&W::Pen11, &W::Pen11Click},
    {&W::Pen21, &W::Pen21Click},
    {&W::Pen31, &W::Pen31Click},
    {&W::Pen41, &W::Pen41Click},
    {&W::Pen51, &W::Pen51Click},
    {&W::Pen61, &W::Pen61Click},
    {&W::Pen12, &W::Pen12Click},
    {&W::Pen22, &W::Pen22Click},
    {&W::Other1, &W::Other1Click},
    {&W::Antialiased1, &W::Antialiased1Click},
    // Info
    {&W::About2, &W::About1Click},
    {&W::WhatsNew1, &W::WhatsNew1Click},
    // The block menu
    {&W::Move1, &W::Move1Click},
    {&W::Copy1, &W::Copy1Click},
    {&W::Erase1, &W::BlockErase},
    {&W::FillwithForeground1, &W::FillwithForeground1Click},
    {&W::FillwithBackground1, &W::FillwithBackground1Click},
};

// A checkable QAction reverses its own mark before it reports the trigger. Here the marks
// belong to the handlers alone: the reversal is taken back before any handler runs, so an
// item without behaviour keeps its start-up mark and a handler sees the mark as it was.
void KeepMarksWithTheHandlers(QMenu* menu) {
    for (QAction* item : menu->actions()) {
        if (QMenu* sub = item->menu()) KeepMarksWithTheHandlers(sub);
        if (!item->isCheckable()) continue;
        QObject::connect(item, &QAction::triggered, item,
                         [item](bool checked) { item->setChecked(!checked); });
    }
}

// The console keeps Alt with a letter for itself, so that its code is queued; this watcher on
// the console then opens the menu whose title has that access letter, as the shortcut would.
class TMenuLetters : public QObject {
public:
    TMenuLetters(QMenuBar* bar, QObject* parent) : QObject(parent), FBar(bar) {}

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !FBar->isEnabled()) return false;
        const auto* key = static_cast<const QKeyEvent*>(e);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
        const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key->key())));
        for (QAction* title : FBar->actions()) {
            if (title->isVisible() && title->isEnabled() &&
                QKeySequence::mnemonic(title->text()) == pressed) {
                FBar->setActiveAction(title);
                break;
            }
        }
        return false; // the console queues the key as well
    }

private:
    QMenuBar* FBar;
};

} // namespace

void TfrmDavoVavu::ConnectMenus() {
    // First, so that these connections run before every handler's.
    for (QAction* title : menuBar()->actions())
        if (QMenu* menu = title->menu()) KeepMarksWithTheHandlers(menu);
    KeepMarksWithTheHandlers(rightclickmenu);

    for (const TMenuCommand& command : KMenuCommands) {
        const auto handler = command.Handler;
        connect(this->*command.Item, &QAction::triggered, this,
                [this, handler] { (this->*handler)(); });
    }

    Con->installEventFilter(new TMenuLetters(menuBar(), this));
}
