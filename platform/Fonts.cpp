/*
 * Builds each font from a family list that Qt tries in order, sized in pixels so that it ignores
 * the screen's DPI.
 */
#include "platform/Fonts.h"

#include <QStringList>

namespace platform {

QFont WindowFont() {
    QFont font;
    font.setFamilies({"Liberation Sans", "DejaVu Sans", "Arial"});
    font.setPixelSize(11);
    return font;
}

QFont CharSetFont() {
    QFont font;
    font.setFamilies({"DejaVu Sans Mono", "Liberation Mono"});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    return font;
}

} // namespace platform
