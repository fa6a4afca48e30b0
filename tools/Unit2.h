#pragma once
// The character sets that F1 to F10 type and that the pen chooser offers, the two pen
// characters the mouse paints with, and the pen chooser window itself.

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class QComboBox;
class QPushButton;
class QRadioButton;

// 16 rows of 10 code page 437 characters; character k of a row is typed by Fk.
using TCharSet = std::array<std::uint8_t, 10>;
extern const std::array<TCharSet, 16> CharSets;

// How every list shows a row: its ten characters joined by single blanks (19 bytes).
std::string CharSetRowText(int row);

// The character a solid pen paints (and a checkered pen in odd columns).
extern std::uint8_t PenChar;
// The character a checkered pen paints in even columns.
extern std::uint8_t PenChar2;

// The pen chooser, "Alternate Pen Types": pick a row, then one of its ten characters; "Ok"
// makes it the pen character and hides the window, which keeps its choice for next time.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    QComboBox* ComboBox1 = nullptr;
    std::array<QRadioButton*, 10> RadioButtons{}; // RadioButton1 .. RadioButton10
    QPushButton* Button1 = nullptr;

    void FormCreate();
    void ComboBox1Change();
    void Button1Click();

    // The character code radio button k (1..10) stands for now.
    std::uint8_t ButtonChar(int k) const { return FButtonChars[k - 1]; }

private:
    void ShowRow(int row);

    std::array<std::uint8_t, 10> FButtonChars{};
};

// The one pen chooser, created hidden at start-up.
extern TForm2* Form2;
