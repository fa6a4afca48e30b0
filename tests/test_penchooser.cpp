// The character sets, the pen characters and the pen chooser window, used as a person would:
// picking rows in its box, clicking its radio buttons and "Ok".

#include "platform/Application.h"
#include "tools/Unit2.h"

#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// What each row looks like, independent of the codes: the glyphs a reader of the table sees.
const char16_t* const KRowGlyphs[16] = {
    u"┌ ┐ └ ┘ ─ │ ├ ┤ ┴ ┬", u"╔ ╗ ╚ ╝ ═ ║ ╠ ╣ ╩ ╦", u"╒ ╕ ╘ ╛ ═ │ ╞ ╡ ╧ ╤",
    u"╓ ╖ ╙ ╜ ─ ║ ╟ ╢ ╨ ╥", u"░ ▒ ▓ █ ▀ ▄ ▌ ▐ ■ ·", u"☺ ☻ ♥ ♦ ♣ ♠ ♂ ♀ \\ /",
    u"♫ ☼ ► ◄ ↕ ‼ ¶ § ▬ ↨", u"↑ ↓ → ← ∟ ↔ ▲ ▼ ½ ¼", u"â ä à å Ä Å Æ á ç Ç",
    u"é ê ë è É ô ö ò Ö ó", u"ï î ì í ÿ û ù Ü ü ú", u"æ ¢ £ ¥ ₧ ƒ ñ Ñ ª º",
    u"α ß Γ π Σ σ µ τ Φ Θ", u"Ω δ ∞ φ ε ∩ ≡ ± ≥ ≤", u"⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ²",
    u"¿ ⌐ ¬ ¡ « » ░ ▒ ▓ ■"};

TEST(CharSets, RowsShowTheirGlyphsAsNineteenCharacters) {
    ASSERT_EQ(CharSets.size(), 16u);
    for (int row = 0; row < 16; ++row) {
        const std::string text = CharSetRowText(row);
        // Ten one-byte characters with a blank between neighbours make 10 + 9 = 19, so the blanks
        // sit at the odd indexes and the character of button k at index 2 * (k - 1).
        ASSERT_EQ(text.size(), 19u) << "row " << row;
        for (std::size_t i = 1; i < text.size(); i += 2) EXPECT_EQ(text[i], ' ');
        EXPECT_EQ(platform::FromCp437(text), QString::fromUtf16(KRowGlyphs[row])) << "row " << row;
    }
}

TEST(CharSets, HoldNoZeroAndHundredFiftyOneDifferentCodes) {
    std::set<int> codes;
    std::map<int, int> rowsPerCode;
    for (const TCharSet& row : CharSets) {
        for (std::uint8_t c : row) {
            // Captions() below relies on this too: it searches codes from 1 up, so a zero in a row
            // could never be matched.
            EXPECT_NE(c, 0);
            codes.insert(c);
            ++rowsPerCode[c];
        }
    }
    // Sixteen rows of ten give 160 places. The nine codes listed below each stand in two rows,
    // which leaves 160 - 9 = 151.
    EXPECT_EQ(codes.size(), 151u);
    std::set<int> shared;
    for (auto [code, count] : rowsPerCode)
        if (count > 1) shared.insert(code);
    EXPECT_EQ(shared, (std::set<int>{179, 196, 186, 205, 176, 177, 178, 254, 250}));
}

TEST(PenChars, StartAsFullBlockAndBlank) {
    // Nothing in this test run has painted or chosen a pen yet.
    EXPECT_EQ(PenChar, 219);
    EXPECT_EQ(PenChar2, 32);
}

// Builds a fresh, still hidden form for each test and puts the global pens back afterwards. The
// helpers drive the form through key and mouse events, so its own handlers do the work.
class PenChooser : public ::testing::Test {
protected:
    void SetUp() override {
        // A message box raised by the form fails the test at once instead of waiting for an
        // answer; returning Ok lets the calling code run on.
        platform::SetMessageHook([](const platform::TMessageRequest&) {
            ADD_FAILURE() << "no message box expected";
            return platform::TMsgResult::Ok;
        });
        // The pens are globals that outlive the form, and PenChars expects their starting values,
        // so each test has to hand them back.
        FSavedPenChar = PenChar;
        FSavedPenChar2 = PenChar2;
        form = std::make_unique<TForm2>();
        Form2 = form.get();
    }
    void TearDown() override {
        // The form goes first, while the hook is still set, so a message during its destruction is
        // caught as well. Destroying it must also clear Form2, or the global would dangle.
        form.reset();
        EXPECT_EQ(Form2, nullptr);
        PenChar = FSavedPenChar;
        PenChar2 = FSavedPenChar2;
        platform::SetMessageHook(nullptr);
    }

    // Moves the box's selection to row as the user does, with the arrow keys.
    void PickRow(int row) {
        // At most one of the two loops runs. Row must be one the box has, 0 to 15, because a loop
        // ends only when the selection reaches it.
        while (form->ComboBox1->currentIndex() < row)
            QTest::keyClick(form->ComboBox1, Qt::Key_Down);
        while (form->ComboBox1->currentIndex() > row) QTest::keyClick(form->ComboBox1, Qt::Key_Up);
    }
    void Check(int k) { QTest::mouseClick(form->RadioButtons[k - 1], Qt::LeftButton); }
    void Ok() { QTest::mouseClick(form->Button1, Qt::LeftButton); }
    // Counts from 1 as Check() does; 0 means that no button is checked.
    int CheckedButton() const {
        for (int k = 1; k <= 10; ++k)
            if (form->RadioButtons[k - 1]->isChecked()) return k;
        return 0;
    }
    // Turns each button's glyph back into its code page 437 code, so the result compares directly
    // with Row(). A caption that is not exactly one known character gives -1, which no row holds.
    std::vector<int> Captions() const {
        std::vector<int> codes;
        for (QRadioButton* b : form->RadioButtons) {
            const QString text = b->text();
            int code = -1;
            for (int c = 1; c < 256 && text.size() == 1; ++c)
                if (platform::Cp437ToUnicode(std::uint8_t(c)) == text[0]) code = c;
            codes.push_back(code);
        }
        return codes;
    }
    static std::vector<int> Row(int row) { return {CharSets[row].begin(), CharSets[row].end()}; }

    std::unique_ptr<TForm2> form;

private:
    std::uint8_t FSavedPenChar = 0, FSavedPenChar2 = 0;
};

TEST_F(PenChooser, IsCreatedHiddenWithItsLayout) {
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Alternate Pen Types");
    EXPECT_EQ(form->size(), QSize(258, 146));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(form->ComboBox1->geometry(), QRect(40, 20, 177, 20));
    EXPECT_TRUE(form->ComboBox1->isEditable());
    ASSERT_EQ(form->ComboBox1->count(), 16);
    for (int row = 0; row < 16; ++row)
        EXPECT_EQ(form->ComboBox1->itemText(row), QString::fromUtf16(KRowGlyphs[row]));
    for (int k = 0; k < 10; ++k) {
        // Two lines of five buttons, 32 pixels apart: k = 7 gives x = 48 + 32 * 2 = 112 and y =
        // 80.
        const QRect expected(48 + 32 * (k % 5), k < 5 ? 56 : 80, 25, 17);
        EXPECT_EQ(form->RadioButtons[k]->geometry(), expected) << "radio button " << k + 1;
        // QFontInfo tells which font is really in use, not merely the one asked for.
        EXPECT_TRUE(QFontInfo(form->RadioButtons[k]->font()).fixedPitch());
    }
    EXPECT_TRUE(QFontInfo(form->ComboBox1->font()).fixedPitch());
    EXPECT_EQ(form->Button1->geometry(), QRect(104, 112, 49, 25));
    EXPECT_EQ(form->Button1->text(), "Ok");
}

TEST_F(PenChooser, OkRightAfterStartTakesTheFirstCorner) {
    form->show();
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(Captions(), Row(0));
    EXPECT_EQ(CheckedButton(), 1);
    Ok();
    EXPECT_EQ(PenChar, 218);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(PenChooser, OkTakesTheCheckedCharacterOfThePickedRow) {
    struct Case {
        // Row 0 counts as a pick, and buttons are numbered from 1 so that every one has a negative
        // form. In {15, -10, 0} the tenth button is checked on row 15, then row 0 puts its own
        // tenth character, 194, there.
        std::vector<int> actions; // >= 0: pick that row; < 0: check button -action
        int penChar;
        int checked;
    };
    const Case cases[] = {
        {{4, -4}, 219, 4},  // full block
        {{-7, 12}, 230, 7}, // the check stays on button 7 while the row changes
        {{7, -4}, 27, 4},   // the escape character is a pen like any other
        {{15, -10, 0}, 194, 10},
    };
    for (const Case& c : cases) {
        // Each case starts from a new form, on row 0 with button 1, so no choice carries over from
        // the case before.
        form = std::make_unique<TForm2>();
        PenChar2 = 32;
        form->show();
        for (int a : c.actions) {
            if (a >= 0)
                PickRow(a);
            else
                Check(-a);
        }
        EXPECT_EQ(CheckedButton(), c.checked);
        Ok();
        EXPECT_EQ(PenChar, c.penChar);
        EXPECT_EQ(PenChar2, 32) << "Ok leaves the checkered pen's second character";
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(PenChooser, TypedTextThatPicksNoRowChangesNothing) {
    form->show();
    PickRow(9);
    Check(3);
    // With everything selected, the first typed letter replaces the row's text instead of being
    // added to it.
    form->ComboBox1->lineEdit()->selectAll();
    QTest::keyClicks(form->ComboBox1->lineEdit(), "zz");
    EXPECT_EQ(Captions(), Row(9));
    EXPECT_EQ(CheckedButton(), 3);
    // The typed text must not become a seventeenth row.
    EXPECT_EQ(form->ComboBox1->count(), 16);
    Ok();
    // The third character of row 9, still the one in force before the typing.
    EXPECT_EQ(PenChar, 137);
}

TEST_F(PenChooser, TypingARowsTextShowsThatRow) {
    form->show();
    Check(2);
    form->ComboBox1->lineEdit()->selectAll();
    // These glyphs have no key codes of their own, so each is sent as the text of a key event.
    for (QChar c : QString::fromUtf16(KRowGlyphs[12]))
        QTest::sendKeyEvent(QTest::Click, form->ComboBox1->lineEdit(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    EXPECT_EQ(Captions(), Row(12));
    Ok();
    // Button 2 was checked while row 0 was showing; after the typing it stands for the second
    // character of row 12.
    EXPECT_EQ(PenChar, 225);
}

TEST_F(PenChooser, KeepsItsChoiceForTheNextShowing) {
    form->show();
    PickRow(13);
    Check(8);
    Ok();
    EXPECT_EQ(PenChar, 241);
    PenChar = 219; // a pen item chose another pen meanwhile
    // The form was only hidden by Ok, so it shows its own last row and button and does not follow
    // PenChar.
    form->show();
    EXPECT_EQ(form->ComboBox1->currentIndex(), 13);
    EXPECT_EQ(Captions(), Row(13));
    EXPECT_EQ(CheckedButton(), 8);
    // Ok with nothing touched writes the eighth character of row 13 again, replacing the 219 set
    // in between.
    Ok();
    EXPECT_EQ(PenChar, 241);
}

} // namespace
