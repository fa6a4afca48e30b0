#pragma once
// The About window: a short read-only text about the program and a "Close" button. It is
// created hidden at start-up, shown from the Info menu without being modal and only ever
// hidden again, so it comes back as the user left it.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;

    void Button1Click();
};

// The one About window, created hidden at start-up.
extern TForm1* Form1;
