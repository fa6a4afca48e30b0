#pragma once
// Real mouse events on the console, as the window system delivers them: a move carries the
// buttons held, a release the button that came up. And an answer for a popup menu, which runs
// its own loop inside the press that opens it.

#include "console/MConsole.h"

#include <QApplication>
#include <QMouseEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace mousetest {

// The pixel in the middle of a screen cell.
inline QPoint Centre(int column, int row) {
    return {(column - 1) * KCellWidth + KCellWidth / 2, (row - 1) * KCellHeight + KCellHeight / 2};
}

class TMouse {
public:
    explicit TMouse(TMConsole& console) : FConsole(console) {}

    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button) {
        if (type == QEvent::MouseButtonPress) FHeld |= button;
        if (type == QEvent::MouseButtonRelease) FHeld &= ~button;
        QMouseEvent event(type, QPointF(p), FConsole.mapToGlobal(QPointF(p)), button, FHeld,
                          Qt::NoModifier);
        QApplication::sendEvent(&FConsole, &event);
    }
    void Press(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        Send(QEvent::MouseButtonPress, p, button);
    }
    void Move(QPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton); }
    void Release(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        Send(QEvent::MouseButtonRelease, p, button);
    }
    // A button released over a popup menu: the console never hears it come up.
    void ReleasedElsewhere(Qt::MouseButton button) { FHeld &= ~button; }

private:
    TMConsole& FConsole;
    Qt::MouseButtons FHeld;
};

// Once the next popup menu is open, closes it and runs `answer` (trigger one of its items, or
// nothing). Call before the press that opens the menu. `opened` counts the menus answered.
inline void AnswerNextPopup(QObject* context, std::function<void()> answer, int* opened = nullptr) {
    QTimer::singleShot(0, context, [answer, opened] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            if (opened) ++*opened;
            popup->close();
            if (answer) answer();
        }
    });
}

} // namespace mousetest
