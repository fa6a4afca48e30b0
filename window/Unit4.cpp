/*
 * Shows the release notes in a small stay-on-top window with a button that dismisses it. The
 * constructor places the button and the text box from the designed layout; after that resizeEvent
 * moves and stretches the button alone. Dismissing only hides the window, so the object and its
 * text stay alive until it is destroyed, when the global pointer to it is cleared.
 */
#include "window/Unit4.h"

#include "platform/Fonts.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

Twhatsnew* whatsnew = nullptr;

namespace {

// The layout as designed: client area, and the "Close" button in it.
constexpr int KClientWidth = 358, KClientHeight = 299;
constexpr int KButtonLeft = 136, KButtonTop = 260, KButtonWidth = 75, KButtonHeight = 25;
// The button keeps these distances to the right and bottom edges.
constexpr int KButtonRightGap = KClientWidth - (KButtonLeft + KButtonWidth);
// Measured from the button's top, so it includes the button's height: 299 - 260 = 39, which leaves
// 14 pixels below it.
constexpr int KButtonBottomGap = KClientHeight - KButtonTop;

// One paragraph per change.
const char* const KReleaseNotes =
    R"(Version 1.3

Nexus and Synchronet colour codes: pictures in both sets open and save like the others, so all ten text formats now go both ways. Suggested by a user.

Big Screen Mode (Modes menu) shows 50 lines of a long picture at once; the window grows to fit and the boxes move below the screen.

Pictures can now be 500 or 1000 lines long, for the longest scrolling logos.

Menu Mode (Modes menu) draws BBS menus of 23 lines of 79 columns, so the last column never makes a caller's terminal wrap. Suggested by a user.

The File menu keeps the five files opened or saved last; Clear History empties the list. Suggested by a user.

Changing the line count or a mode while a picture is on the screen asks first, since the picture is cleared.

Fixed: the cursor keys sound a beep at the edge of the picture instead of leaving the screen. A fix suggested by a user.

Fixed: Backspace in the first column now does nothing, silently.

Version 1.2

Telegard and PCBoard colour codes open and save.

Checkered pens paint the pen character and a blank in turn, column by column, for quick dithers. Suggested by a user.

"Other" in the Pen Types menu picks any character of the sixteen character sets as the pen.

Anti-aliased painting (Pen Types menu) paints in the bright or dark partner of the foreground colour, for soft edges.

Alt+U and Color Grab take the colours of a cell into the colour boxes. Suggested by a user.

The screen exports as a BMP or JPEG picture.

Fixed: Save is offered only once the picture has a file name; until then Save As asks for one. A fix suggested by a user.

Older additions
- Block mode: move, copy, erase and recolour a block
- Flip and colour inversion of the whole picture
- WildCat, Pipe, Adept and Sansi colour codes
- F1 to F10 type the characters of the chosen set)";

} // namespace

// Qt::Window makes this a top-level window even with a parent, which still owns it.
// Qt::CustomizeWindowHint drops the default title-bar controls, so only the title is asked for.
Twhatsnew::Twhatsnew(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
    setWindowTitle("Whats New");
    setFont(platform::WindowFont());
    // The window is still hidden, so Qt holds the resize event back until it is shown. That
    // matters because resizeEvent uses Button1, which is created below.
    resize(KClientWidth, KClientHeight);
    move(192, 107);

    // Created in tab order: the button first.
    Button1 = new QPushButton("Close", this);
    Button1->setGeometry(KButtonLeft, KButtonTop, KButtonWidth, KButtonHeight);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    // Fixed to the top-left corner at its own size, whatever the window's.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(8, 8, 337, 241);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Long paragraphs wrap at the box's width by default, so there is nothing to scroll sideways.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setPlainText(KReleaseNotes);
}

Twhatsnew::~Twhatsnew() {
    // Destroying another instance must leave the pointer to the current one alone.
    if (whatsnew == this) whatsnew = nullptr;
}

void Twhatsnew::Button1Click() {
    hide();
}

// The button's left edge and height stay fixed while its width takes up the change. At 458 by 399
// it is 458 - 136 - 147 = 175 wide with its top at 360; at a width of 283 or less it has none.
void Twhatsnew::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A window narrower than the gaps leaves the button no width rather than a negative one.
    Button1->setGeometry(KButtonLeft, height() - KButtonBottomGap,
                         std::max(0, width() - KButtonLeft - KButtonRightGap), KButtonHeight);
}
