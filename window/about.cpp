/*
 * Builds a small fixed-size window whose text is composed once, in the constructor, and whose
 * button merely hides it. The constructor does not set Form1, so the creating code has to store
 * the pointer; the destructor clears it.
 */
#include "window/about.h"

#include "platform/Fonts.h"
#include "window/Product.h"

#include <QPlainTextEdit>
#include <QPushButton>

TForm1* Form1 = nullptr;

namespace {

QString AboutText() {
    // Starting from a QString makes each + below join strings.
    return QString(KProgramTitle) + "\n\n" +
           "An editor for the text-mode art of dial-up bulletin boards: ANSI, plain text and "
           "eight BBS colour-code sets, 80 columns and up to 1000 lines.\n\n"
           "Credits\n"
           "Written and kept by " +
           KMakerName +
           ". Korvane began as the tool for our own board's menus and welcome screens and "
           "grew with every release from the ideas and reports of its users. The console's "
           "character glyphs come from the public-domain X11 misc-fixed font.\n\n"
           "The latest version is always at\n" +
           KMakerAddress +
           "\n\n"
           "Meet the author online in " +
           KAuthorMeetingPlace + ".";
}

} // namespace

// CustomizeWindowHint drops the default title-bar controls and only the title is added back, so
// the bar has no close box.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle("About");
    setFont(platform::WindowFont());
    setFixedSize(211, 176);
    move(304, 201);

    // Created in tab order: the text first.
    Memo1 = new QPlainTextEdit(this);
    // The box ends at y = 8 + 121 = 129, 7 pixels above the button.
    Memo1->setGeometry(8, 8, 193, 121);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setPlainText(AboutText());

    Button1 = new QPushButton("Close", this);
    Button1->setGeometry(56, 136, 75, 25);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

TForm1::~TForm1() {
    // Destroying another instance leaves the global pointer alone.
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::Button1Click() {
    hide();
}
