#pragma once
// Controls that show code page 437 text in the console's own 8 by 12 glyphs rather than in a
// system font, so that the character-set box, its legend and the pen chooser show exactly what
// F1 to F10 and the pen will put into a cell. Each keeps its text as Unicode (what text(),
// itemText() and findText() see, from platform::FromCp437) and paints that text's codes.

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyledItemDelegate>

// A label whose text is one row of glyphs, at the left and centred in its height.
class TGlyphLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// List entries as rows of glyphs, each entry as high as a glyph.
class TGlyphItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A drop-down list whose chosen entry and list show their glyphs. An editable box keeps its
// text field in the widget's font (typing needs a real text field); its list shows glyphs.
class TGlyphComboBox : public QComboBox {
public:
    explicit TGlyphComboBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A radio button whose caption is one glyph, placed so that it shows whole beside the
// indicator even in a button too narrow for the style's own spacing.
class TGlyphRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
