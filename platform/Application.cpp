#include "platform/Application.h"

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

int BeepCount() { return g_beeps; }

void SetMessageHook(TMessageHook hook) { g_messageHook = std::move(hook); }
void SetInputHook(TInputHook hook) { g_inputHook = std::move(hook); }

TMsgResult MessageBox(const QString& text, const QString& caption, TMsgIcon icon,
                      TMsgButtons buttons) {
    if (g_messageHook) return g_messageHook(TMessageRequest{text, caption, icon, buttons});
    QMessageBox box;
    box.setText(text);
    box.setWindowTitle(caption);
    switch (icon) {
    case TMsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case TMsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case TMsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case TMsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    if (buttons == TMsgButtons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    return box.exec() == QMessageBox::Ok ? TMsgResult::Ok : TMsgResult::Cancel;
}

void ShowException(const QString& message) {
    QString caption = Application::Instance().Title;
    if (caption.isEmpty()) caption = QCoreApplication::applicationName();
    MessageBox(message, caption, TMsgIcon::Error, TMsgButtons::Ok);
}

void ShowException(const std::exception& e) { ShowException(QString::fromUtf8(e.what())); }

bool InputQuery(const QString& caption, const QString& prompt, QString& value) {
    if (g_inputHook) return g_inputHook(caption, prompt, value);
    bool ok = false;
    const QString text =
        QInputDialog::getText(nullptr, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok) value = text;
    return ok;
}

QChar Cp437ToUnicode(unsigned char c) {
    static const char16_t low[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660,
                                     0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
                                     0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6,
                                     0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190,
                                     0x221F, 0x2194, 0x25B2, 0x25BC};
    static const char16_t high[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
        0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
        0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
        0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
        0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
        0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
        0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
        0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
        0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
        0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
        0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
        0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
    if (c < 32) return QChar(low[c]);
    if (c == 127) return QChar(char16_t(0x2302));
    if (c >= 128) return QChar(high[c - 128]);
    return QChar(char16_t(c));
}

QString FromCp437(const std::string& bytes) {
    QString out;
    out.reserve(int(bytes.size()));
    for (unsigned char c : bytes) out.append(Cp437ToUnicode(c));
    return out;
}

} // namespace platform
