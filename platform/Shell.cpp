/*
 * Passes addresses to the desktop through Qt and catches double-clicks with an event filter that
 * sees a widget's events before the widget does.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QEvent>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

namespace platform {

void ShellOpen(const QString& address) {
    // False when no program takes the address; nobody is told.
    QDesktopServices::openUrl(QUrl(address));
}

namespace {

class DoubleClickHook : public QObject {
public:
    DoubleClickHook(QWidget* widget, std::function<void()> handler)
        : QObject(widget), FHandler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            FHandler();
        // The base filter returns false, so the widget still receives the double-click after the
        // handler has run.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FHandler;
};

} // namespace

void OnDoubleClick(QWidget* widget, std::function<void()> handler) {
    // The widget is the hook's parent and deletes it. A second call adds another hook, and both
    // handlers then run.
    widget->installEventFilter(new DoubleClickHook(widget, std::move(handler)));
}

} // namespace platform
