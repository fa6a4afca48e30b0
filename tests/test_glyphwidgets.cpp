// The character-set box, its legend and the pen chooser's buttons show the console's own glyphs
// (real pixels of the real widgets against the font's bits), every pen chooser button shows
// its whole character, and the colour boxes show every colour name whole.
#include "console/Cp437Font.h"
#include "platform/Application.h"
#include "tests/support/ConsoleTestUtil.h"
#include "tests/support/EditorFixture.h"
#include "tools/Unit2.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string>

using consoletest::Colour;
using consoletest::GlyphAt;

namespace {

QImage Grab(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where the codes stand side by side as glyphs, lit pixels in fore and no unlit pixel in fore,
// with the first glyph's top left inside within; nullopt when nowhere.
std::optional<QPoint> FindGlyphs(const QImage& image, const std::string& codes, QRgb fore,
                                 QRect within = {}) {
    // A caller that leaves within out passes a null rectangle, and the search then covers the
    // whole image.
    if (within.isNull()) within = image.rect();
    const Colour ink{fore};
    for (int top = within.top(); top <= within.bottom(); ++top)
        for (int left = within.left(); left <= within.right(); ++left) {
            // A run needs 8 pixels of width per code, all inside the image: 20 codes in an image
            // 200 wide can start no further right than 40.
            if (left + int(codes.size()) * 8 > image.width() || top + 12 > image.height()) continue;
            bool all = true;
            for (std::size_t i = 0; all && i < codes.size(); ++i)
                for (int y = 0; all && y < 12; ++y)
                    for (int x = 0; all && x < 8; ++x) {
                        // Each font row is one byte with the leftmost pixel in the top bit: x 0
                        // tests 0x80, x 7 tests 0x01. The cast keeps codes above 127 from becoming
                        // negative indexes where char is signed.
                        const bool lit = Cp437Font[std::uint8_t(codes[i])][y] & (0x80u >> x);
                        const Colour got{image.pixel(left + int(i) * 8 + x, top + y)};
                        // An unlit pixel may have any colour but the ink, so the background need
                        // not be known. The first mismatch clears all, which ends the three loops
                        // together.
                        all = lit == (got == ink);
                    }
            // The scan goes row by row, so the topmost match wins, then the leftmost. A code
            // without lit pixels matches the first patch free of ink.
            if (all) return QPoint(left, top);
        }
    return std::nullopt;
}

class GlyphWidgets : public EditorFixture {};

TEST_F(GlyphWidgets, TheLegendStandsOverTheGlyphsOfTheChosenSet) {
    // Each key takes two characters, so key k starts at character 2(k - 1): the 1 of 10 is
    // character 18, which is why its glyph is sought 18 * 8 = 144 pixels after the first.
    const std::string legend = "1 2 3 4 5 6 7 8 9 10";
    const QImage label = Grab(W().Label3);
    const QColor text = W().Label3->palette().color(QPalette::WindowText);
    const std::optional<QPoint> keys = FindGlyphs(label, legend, text.rgb());
    ASSERT_TRUE(keys) << "the legend is not in the console's glyphs";
    // All twenty glyphs fit: nothing cut at the label's edges.
    EXPECT_TRUE(GlyphAt(label, keys->x() + 18 * 8, keys->y(), '1', Colour{text.rgb()},
                        Colour{W().Label3->palette().color(QPalette::Window).rgb()}));

    QComboBox* box = W().ComboBox1;
    const QRgb boxText = box->palette().color(QPalette::ButtonText).rgb();
    for (int row = 0; row < 16; ++row) {
        box->setCurrentIndex(row);
        const std::optional<QPoint> glyphs = FindGlyphs(Grab(box), CharSetRowText(row), boxText);
        ASSERT_TRUE(glyphs) << "row " << row << " does not show its glyphs";
        // Key k's number stands over the glyph that Fk types.
        EXPECT_EQ(W().Label3->x() + keys->x(), box->x() + glyphs->x()) << "row " << row;
    }
    EXPECT_EQ(box->currentText(), platform::FromCp437(CharSetRowText(15)));
}

TEST_F(GlyphWidgets, TheCharacterSetListShowsEveryRowInGlyphs) {
    ASSERT_TRUE(RunLoop({[&] {
        QComboBox* box = W().ComboBox1;
        box->setCurrentIndex(3);
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(list->isVisible());
        const QImage image = Grab(list->viewport());
        int shown = 0;
        for (int row = 0; row < 16; ++row) {
            const QRect item = list->visualRect(list->model()->index(row, 0));
            // Entries cut by the viewport's edge or scrolled out of it are not whole in the
            // grabbed image, so they are passed over uncounted.
            if (!list->viewport()->rect().contains(item)) continue;
            ++shown;
            const QPalette::ColorRole role = row == 3 ? QPalette::HighlightedText : QPalette::Text;
            EXPECT_TRUE(
                FindGlyphs(image, CharSetRowText(row), list->palette().color(role).rgb(), item))
                << "entry " << row;
        }
        // Without a least number the loop could pass after skipping every entry.
        EXPECT_GE(shown, 8);
        box->hidePopup();
    }}));
}

class PenChooserGlyphs : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm2>();
        form->show();
    }
    std::unique_ptr<TForm2> form;
};

TEST_F(PenChooserGlyphs, EveryButtonShowsItsWholeGlyphBesideItsMark) {
    const QColor text = form->palette().color(QPalette::WindowText);
    const QColor back = form->palette().color(QPalette::Window);
    for (int row = 0; row < 16; ++row) {
        form->ComboBox1->setCurrentIndex(row);
        // Called directly, so the buttons hold the new row before the grab however the box reports
        // a change of index.
        form->ComboBox1Change();
        const QImage image = Grab(form.get());
        for (int k = 1; k <= 10; ++k) {
            const std::uint8_t code = CharSets[row][k - 1];
            ASSERT_EQ(form->ButtonChar(k), code);
            // geometry() is relative to the button's parent, the image to the form, so the search
            // relies on both having the same origin. FindGlyphs limits only the glyph's top left,
            // hence the 8 and 12 taken off below.
            const QRect button = form->RadioButtons[k - 1]->geometry();
            // The whole 8 by 12 box lies inside the button, every pixel as the font has it.
            const std::optional<QPoint> at = FindGlyphs(image, std::string(1, char(code)),
                                                        text.rgb(), button.adjusted(0, 0, -8, -12));
            ASSERT_TRUE(at) << "row " << row << ", button " << k;
            EXPECT_TRUE(
                GlyphAt(image, at->x(), at->y(), code, Colour{text.rgb()}, Colour{back.rgb()}))
                << "row " << row << ", button " << k;
        }
    }
}

TEST_F(PenChooserGlyphs, ItsListShowsTheRowsInGlyphs) {
    form->ComboBox1->showPopup();
    QAbstractItemView* list = form->ComboBox1->view();
    ASSERT_TRUE(list->isVisible());
    const QImage image = Grab(list->viewport());
    // These rows are looked for in the plain text colour, so none of them may be the highlighted
    // entry.
    for (int row = 1; row < 4; ++row) {
        const QRect item = list->visualRect(list->model()->index(row, 0));
        EXPECT_EQ(item.height(), 12);
        EXPECT_TRUE(FindGlyphs(image, CharSetRowText(row),
                               list->palette().color(QPalette::Text).rgb(), item))
            << "entry " << row;
    }
    form->ComboBox1->hidePopup();
}

// The rightmost column of the text a closed colour box shows in its entry field.
int TextEnd(QComboBox* box, const QImage& rowColours) {
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    const QRect field =
        box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    const QImage image = Grab(box);
    int end = -1;
    for (int y = field.top(); y <= field.bottom(); ++y) {
        // The background is taken per row, so a shaded box works too. rowColours must be at least
        // as high as the box and empty at its middle column.
        const QRgb background = rowColours.pixel(rowColours.width() / 2, y);
        for (int x = field.left(); x <= field.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Measured in grey levels: on a background of 240, a pixel of 191 counts as text and
            // one of 192 does not.
            if (std::abs(qGray(p) - qGray(background)) > 48) end = std::max(end, x);
        }
    }
    return end;
}

TEST_F(GlyphWidgets, ColourBoxesShowEveryNameWhole) {
    for (QComboBox* box : {W().ComboBoxEx1, W().ComboBoxEx2}) {
        // The same box with room to spare shows how far each name reaches when nothing cuts it.
        QComboBox wide(box->parentWidget());
        wide.setFont(box->font());
        wide.setIconSize(box->iconSize());
        wide.setStyleSheet(box->styleSheet());
        // Same height as the real box, so one empty picture gives the background rows for both;
        // only the width differs.
        wide.setGeometry(0, 0, 300, box->height());
        for (int n = 0; n < box->count(); ++n) wide.addItem(box->itemIcon(n), box->itemText(n));
        // Entry 0 is the only one the wide box ever shows: blanked here for the empty picture,
        // then given each name and icon in turn.
        wide.setCurrentIndex(0);
        wide.setItemText(0, "");
        wide.setItemIcon(0, {});
        const QImage empty = Grab(&wide);
        for (int n = 0; n < box->count(); ++n) {
            box->setCurrentIndex(n);
            wide.setItemText(0, box->itemText(n));
            wide.setItemIcon(0, box->itemIcon(n));
            const int whole = TextEnd(&wide, empty);
            // If neither box drew any text both ends would be -1 and equal, so the wide box must
            // first prove that it shows a name.
            EXPECT_GT(whole, 20) << box->itemText(n).toStdString();
            EXPECT_EQ(TextEnd(box, empty), whole)
                << box->itemText(n).toStdString() << " in the " << box->width() << " pixel box";
        }
    }
}

} // namespace
