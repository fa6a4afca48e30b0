/*
 * Wraps Qt's event processing and modal boxes, and converts between Unicode and code page 437 with
 * the console font's table. Both ShowException forms end in MessageBox, which, like InputQuery,
 * first asks its installed hook and builds a Qt window only when none is set. The hooks and the
 * beep count are shared by the whole process, so a hook stays in force until it is replaced or set
 * empty.
 */
#include "platform/Application.h"

#include "console/Cp437Font.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {

namespace {
int g_beeps = 0;
TMessageHook g_messageHook;
TInputHook g_inputHook;
} // namespace

Application& Application::Instance() {
    static Application app;
    return app;
}

void Application::Terminate() {
    // Set before the wake-up, or the woken loop could still read false and go back to sleep.
    FTerminated = true;
    // Wake a wait that is sleeping in the event dispatcher so it notices the flag.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

void Application::ProcessMessages() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Application::WaitAndProcessMessages() {
    // deleteLater never runs in a nested loop of ours; flush it by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void Beep() {
    ++g_beeps;
    QApplication::beep();
}

int BeepCount() {
    return g_beeps;
}

void SetMessageHook(TMessageHook hook) {
    g_messageHook = std::move(hook);
}
void SetInputHook(TInputHook hook) {
    g_inputHook = std::move(hook);
}

TMsgResult MessageBox(const QString& text, const QString& caption, TMsgIcon icon,
                      TMsgButtons buttons) {
    if (g_messageHook) return g_messageHook(TMessageRequest{text, caption, icon, buttons});
    QMessageBox box;
    // Texts quote file names and picture bytes, which may look like markup: show them as
    // they are.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(caption);
    switch (icon) {
    case TMsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case TMsgIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case TMsgIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case TMsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    if (buttons == TMsgButtons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // Escape counts as Cancel in the two-button box; with OK alone Qt makes that the escape
    // button, so closing the box gives Ok.
    return box.exec() == QMessageBox::Ok ? TMsgResult::Ok : TMsgResult::Cancel;
}

void ShowException(const QString& message) {
    QString caption = Application::Instance().Title;
    if (caption.isEmpty()) caption = QCoreApplication::applicationName();
    MessageBox(message, caption, TMsgIcon::Error, TMsgButtons::Ok);
}

void ShowException(const std::exception& e) {
    ShowException(QString::fromUtf8(e.what()));
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value) {
    if (g_inputHook) return g_inputHook(caption, prompt, value);
    bool ok = false;
    const QString text =
        QInputDialog::getText(nullptr, caption, prompt, QLineEdit::Normal, value, &ok);
    // On Cancel the caller's value stays as it was.
    if (ok) value = text;
    return ok;
}

QChar Cp437ToUnicode(unsigned char c) {
    // The unsigned type keeps the index within 0 to 255; a byte held in a plain char could be
    // negative.
    return QChar(Cp437Unicode[c]);
}

std::string ToCp437(const QString& text) {
    std::string codes;
    codes.reserve(std::size_t(text.size()));
    for (QChar c : text) {
        // Downwards, so that the blank finds 32 before NUL.
        char code = '?';
        for (int i = 255; i >= 0; --i)
            if (Cp437Unicode[i] == c.unicode()) {
                code = char(i);
                break;
            }
        codes += code;
    }
    return codes;
}

QString FromCp437(const std::string& bytes) {
    QString out;
    out.reserve(int(bytes.size()));
    // Byte 0 becomes a blank, which ToCp437 turns into 32, so that byte does not survive a round
    // trip.
    for (unsigned char c : bytes) out.append(Cp437ToUnicode(c));
    return out;
}

} // namespace platform
