#pragma once
// The What's New window: the release notes in an editable text box and a "Close" button.
// Like the About window it is created hidden at start-up and only ever shown and hidden, so
// whatever the user types into the notes stays until the program ends.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class Twhatsnew : public QWidget {
    Q_OBJECT

public:
    explicit Twhatsnew(QWidget* parent = nullptr);
    ~Twhatsnew() override;

    QPushButton* Button1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    void Button1Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The one What's New window, created hidden at start-up.
extern Twhatsnew* whatsnew;
