/*
 * Supplies the character sets, the two pen characters and the window that changes the first of
 * them. Choosing a row copies its ten codes into FButtonChars and onto the radio buttons, and
 * nothing outside the window changes until "Ok" stores the checked button's code in PenChar. The
 * texts in the list come from CharSetRowText, and a typed text is matched against those same
 * texts.
 */
#include "tools/Unit2.h"

#include "platform/Application.h"
#include "platform/Fonts.h"
#include "tools/GlyphWidgets.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

// clang-format off
const std::array<TCharSet, 16> CharSets = {{
    {218, 191, 192, 217, 196, 179, 195, 180, 193, 194},
    {201, 187, 200, 188, 205, 186, 204, 185, 202, 203},
    {213, 184, 212, 190, 205, 179, 198, 181, 207, 209},
    {214, 183, 211, 189, 196, 186, 199, 182, 208, 210},
    {176, 177, 178, 219, 223, 220, 221, 222, 254, 250},
    {1, 2, 3, 4, 5, 6, 11, 12, 92, 47},
    {14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
    {24, 25, 26, 27, 28, 29, 30, 31, 171, 172},
    {131, 132, 133, 134, 142, 143, 146, 160, 135, 128},
    {130, 136, 137, 138, 144, 147, 148, 149, 153, 162},
    {139, 140, 141, 161, 152, 150, 151, 154, 129, 163},
    {145, 155, 156, 157, 158, 159, 164, 165, 166, 167},
    {224, 225, 226, 227, 228, 229, 230, 231, 232, 233},
    {234, 235, 236, 237, 238, 239, 240, 241, 242, 243},
    {244, 245, 246, 247, 248, 249, 250, 251, 252, 253},
    {168, 169, 170, 173, 174, 175, 176, 177, 178, 254},
}};
// clang-format on

std::uint8_t PenChar = 219;
std::uint8_t PenChar2 = 32;

TForm2* Form2 = nullptr;

std::string CharSetRowText(int row) {
    std::string text;
    for (std::uint8_t c : CharSets.at(row)) {
        // The test skips the blank before the first character only, which gives ten characters and
        // nine blanks.
        if (!text.empty()) text += ' ';
        text += char(c);
    }
    return text;
}

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
    setWindowTitle("Alternate Pen Types");
    setFont(platform::WindowFont());

    ComboBox1 = new TGlyphComboBox(this);
    ComboBox1->setEditable(true);
    // Typed text only ever picks a row; it never becomes a 17th one.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setFont(platform::CharSetFont());
    ComboBox1->setGeometry(40, 20, 177, 20);

    static constexpr int lefts[5] = {48, 80, 112, 144, 176};
    for (int k = 0; k < 10; ++k) {
        auto* button = new TGlyphRadioButton(this);
        button->setFont(platform::CharSetFont());
        // Two rows of five: k = 7 takes lefts[2] = 112 and the lower row at 80.
        button->setGeometry(lefts[k % 5], k < 5 ? 56 : 80, 25, 17);
        RadioButtons[k] = button;
    }
    // Siblings with autoExclusive already form the one group of ten.

    Button1 = new QPushButton("Ok", this);
    Button1->setGeometry(104, 112, 49, 25);

    // Needs the combo box and all ten buttons in place, and runs before the signals are connected,
    // so filling the list does not call ComboBox1Change.
    FormCreate();

    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(ComboBox1, &QComboBox::editTextChanged, this, [this] { ComboBox1Change(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

TForm2::~TForm2() {
    // Clears the pointer only while it still names this window, so another chooser set there stays
    // reachable.
    if (Form2 == this) Form2 = nullptr;
}

void TForm2::FormCreate() {
    // Client area of the 266 by 173 outer window.
    setFixedSize(258, 146);
    QStringList rows;
    for (int row = 0; row < int(CharSets.size()); ++row)
        rows << platform::FromCp437(CharSetRowText(row));
    ComboBox1->clear();
    ComboBox1->addItems(rows);
    ComboBox1->setCurrentIndex(0);
    ShowRow(0);
    RadioButtons[0]->setChecked(true);
}

void TForm2::ComboBox1Change() {
    // A typed text counts only when it is one of the rows.
    const int row =
        ComboBox1->findText(ComboBox1->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText gives -1 for a text that matches no row, as while the user is still typing; the
    // buttons then keep the last row shown.
    if (row >= 0 && row < int(CharSets.size())) ShowRow(row);
}

void TForm2::Button1Click() {
    // k counts from 1 as ButtonChar expects, hence k - 1 for the array.
    for (int k = 1; k <= 10; ++k)
        if (RadioButtons[k - 1]->isChecked()) PenChar = ButtonChar(k);
    hide();
}

// The checked position survives a change of row, but its code does not: the third button stands
// for 192 in row 0 and 200 in row 1. The row is not checked here, so callers must pass 0 to 15.
void TForm2::ShowRow(int row) {
    for (int k = 0; k < 10; ++k) {
        FButtonChars[k] = CharSets[row][k];
        RadioButtons[k]->setText(QString(platform::Cp437ToUnicode(FButtonChars[k])));
    }
}
