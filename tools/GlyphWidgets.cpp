/*
 * Lets ordinary Qt controls show their text in console glyphs. The text stays Unicode in the
 * control and is converted to code page 437 at each paint, by one helper that all the controls
 * share. Except for the plain label, a control first has the style draw it with the text taken out
 * of the option, then lays the glyphs over the result. An editable combo box leaves its own
 * painting to Qt.
 */
#include "tools/GlyphWidgets.h"

#include "console/Glyphs.h"
#include "platform/Application.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace {

// Glyph text centred in the height of rect, from its left edge; nothing beyond rect.
void PaintGlyphText(QPainter& painter, const QRect& rect, const QString& text,
                    const QColor& colour) {
    painter.save();
    // Intersecting keeps a clip the caller already set, and the save and restore matter because a
    // delegate's painter belongs to the view.
    painter.setClipRect(rect, Qt::IntersectClip);
    // With 12-pixel glyphs a rect 20 high leaves 4 pixels above; one only 10 high gives -1, and
    // the clip trims the overhang.
    DrawGlyphs(painter, rect.left(), rect.top() + (rect.height() - KGlyphHeight) / 2,
               platform::ToCp437(text), colour, Qt::transparent);
    painter.restore();
}

} // namespace

void TGlyphLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintGlyphText(painter, contentsRect(), text(), palette().color(foregroundRole()));
}

void TGlyphItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // Left in, the text would also be drawn by the style in the system font, under the glyphs.
    opt.text.clear();
    // The style draws the selection and focus as for any entry; the glyphs go on top.
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const QPalette::ColorRole role =
        (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    PaintGlyphText(*painter, textRect, text, opt.palette.color(role));
}

QSize TGlyphItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    const QSize styled = QStyledItemDelegate::sizeHint(option, index);
    // As wide as the glyphs and the style's margins, one glyph high.
    QFontMetrics metrics(option.font);
    // A styled width of 76 for text 70 wide leaves margins of 6, so ten characters ask for 10 * 8
    // + 6 = 86.
    const int margins = std::max(0, styled.width() - metrics.horizontalAdvance(text));
    return QSize(int(text.size()) * KGlyphWidth + margins, KGlyphHeight);
}

TGlyphComboBox::TGlyphComboBox(QWidget* parent) : QComboBox(parent) {
    // setItemDelegate takes no ownership; the parent deletes the delegate.
    setItemDelegate(new TGlyphItemDelegate(this));
}

void TGlyphComboBox::paintEvent(QPaintEvent* event) {
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QString text = opt.currentText;
    opt.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    PaintGlyphText(painter, field, text, palette().color(QPalette::ButtonText));
}

void TGlyphRadioButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString text = opt.text;
    opt.text.clear();
    painter.drawControl(QStyle::CE_RadioButton, opt);
    // QRect::right() is the last pixel inside, so + 3 leaves two clear. With the indicator ending
    // at 15 in a button 20 wide, min(18, 12) starts the glyph at 12, overlapping the indicator but
    // whole.
    const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, this);
    // The style's label spacing would push the glyph past a narrow button's edge.
    const int left = std::min(indicator.right() + 3, width() - KGlyphWidth);
    PaintGlyphText(painter, QRect(left, 0, width() - left, height()), text,
                   palette().color(foregroundRole()));
}
