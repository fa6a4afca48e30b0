#pragma once
// The desktop's "open": hands a web address (or a file) to the program the system has
// registered for it, and the double-click of a control, which Qt raises as no signal.

#include <QString>

#include <functional>

class QWidget;

namespace platform {

// Asks the system to open address with its registered program. Whether anything opened is
// not reported: the caller goes on either way.
void ShellOpen(const QString& address);

// Runs handler on every double-click of the left mouse button on widget; single clicks and
// other buttons pass by. The hook lives as long as the widget.
void OnDoubleClick(QWidget* widget, std::function<void()> handler);

} // namespace platform
