#pragma once
// The two faces the windows are laid out for: the window font, a common sans face 11 pixels
// high, and the fixed-pitch face, 12 pixels high, in which a text field shows code page 437
// characters it cannot draw with the console's own glyphs.

#include <QFont>

namespace platform {

QFont WindowFont();
QFont CharSetFont();

} // namespace platform
