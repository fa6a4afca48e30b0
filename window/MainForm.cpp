#include "window/MainForm.h"

#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/Shell.h"
#include "tools/GlyphWidgets.h"
#include "tools/Unit2.h"
#include "window/Product.h"
#include "window/Unit4.h"
#include "window/about.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QValidator>

TfrmDavoVavu* frmDavoVavu = nullptr;
bool ScreenInUse = false;
QString ProgramDir;

namespace {

const QString KTitle = KProgramTitle;
const QString KNewScreenCaption = QStringLiteral("Korvane - New Screen");

const char* const KColorNames[16] = {"Black",     "Dark Blue",     "Dark Green",  "Dark Cyan",
                                     "Dark Red",  "Dark Magenta",  "Brown",       "Light Grey",
                                     "Dark Grey", "Light Blue",    "Light Green", "Light Cyan",
                                     "Light Red", "Light Magenta", "Yellow",      "White"};

// The swatches of the colour boxes draw the palette's 168, 84 and 252 as 175, 80 and 255.
int SwatchLevel(int level) {
    switch (level) {
    case 168:
        return 175;
    case 84:
        return 80;
    case 252:
        return 255;
    default:
        return level;
    }
}

// A box's list closed without a choice (Esc, or a click beside it) would leave the keyboard
// focus in the box, where the next typed letter picks an entry by its name instead of
// reaching the picture; the focus goes back to the console as after a choice.
class TFocusBackOnClose : public QObject {
public:
    TFocusBackOnClose(QObject* parent, QWidget* console) : QObject(parent), FConsole(console) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) FConsole->setFocus();
        return false;
    }

private:
    QWidget* FConsole;
};

QIcon ColorSwatch(int n) {
    const QRgb c = ConsolePalette[n];
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(SwatchLevel(qRed(c)), SwatchLevel(qGreen(c)), SwatchLevel(qBlue(c))));
    return QIcon(pixmap);
}

// The window font's colour names are wider than the boxes were laid out for ("Dark Magenta"
// in the narrower box): narrow the face just enough that every name shows whole beside its
// swatch. The label leaves the swatch and its spacing (4) and a pixel either side of the text.
void FitColourNames(QComboBox* box) {
    box->ensurePolished();
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    const QRect field =
        box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    const int room = field.width() - box->iconSize().width() - 4 - 2;
    QFont font = box->font();
    auto widest = [&] {
        const QFontMetrics metrics(font);
        int w = 0;
        for (int i = 0; i < box->count(); ++i)
            w = std::max(w, metrics.horizontalAdvance(box->itemText(i)));
        return w;
    };
    for (int stretch = 100; stretch > 50 && widest() > room; --stretch)
        font.setStretch(stretch - 1);
    box->setFont(font);
}

// The position box takes at most 7 typed characters, but the program's own (longer) text
// must stand, and the user may still shorten it; a typed character never keeps it that long.
class TypedLengthValidator : public QValidator {
public:
    TypedLengthValidator(QLineEdit* edit, int maxTyped) : QValidator(edit), FMaxTyped(maxTyped) {
        // The edit has already taken the proposed text when it asks; remember the last one.
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { FLastLength = text.size(); });
    }
    State validate(QString& input, int&) const override {
        if (input.size() <= FMaxTyped || input.size() < FLastLength) return Acceptable;
        return Invalid;
    }

private:
    int FMaxTyped;
    qsizetype FLastLength = 0;
};

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QFrame* MakeBevel(QWidget* parent, int y) {
    auto* bevel = new QFrame(parent);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(0, y, 640, 2);
    return bevel;
}

QAction* MakeItem(QMenu* menu, const QString& caption, bool checkable = false) {
    QAction* action = menu->addAction(caption);
    action->setCheckable(checkable);
    return action;
}

} // namespace

TfrmDavoVavu::TfrmDavoVavu(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    frmDavoVavu = this;
    setFont(platform::WindowFont());

    // The client area is a fixed 640 by 392 below the menu bar; the window takes its size.
    auto* central = new QWidget(this);
    central->setFixedSize(640, 392);
    setCentralWidget(central);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Bevel1 = MakeBevel(central, 0);

    Con = new TMConsole(central);
    Con->move(0, 8);
    Con->About = "TMConsole v1.00";
    Con->SetCaret(true);
    Con->SetColumns(80);
    Con->SetLargeCaret(false);
    Con->SetRows(25);
    Con->SetTextAttr(7);
    Con->OnLoaded = [this](TMConsole* sender) { ConLoaded(sender); };
    Con->OnMouseDown = [this](TMConsole* sender, Qt::MouseButton button,
                              Qt::KeyboardModifiers shift, int x,
                              int y) { ConMouseDown(sender, button, shift, x, y); };
    Con->OnMouseMove = [this](TMConsole* sender, Qt::KeyboardModifiers shift, int x, int y) {
        ConMouseMove(sender, shift, x, y);
    };
    Con->OnMouseUp = [this](TMConsole* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                            int x, int y) { ConMouseUp(sender, button, shift, x, y); };
    // Moves over the console count without a button too: a floating block follows them.
    Con->setMouseTracking(true);
    Con->Loaded();

    CGLabel = MakeLabel(central, "Color Grab Mode", 8, 315);
    CGLabel->hide();
    blockmovelabel =
        MakeLabel(central, "Block Movement: Arrows to move, Enter to set ESC to cancel", 8, 315);
    blockmovelabel->hide();
    menumodetext = MakeLabel(central, "Menu Editing Mode is currently on", 208, 315);
    {
        QPalette maroon = menumodetext->palette();
        maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
        menumodetext->setPalette(maroon);
    }
    menumodetext->hide();
    antialiaslabel = MakeLabel(central, "Anti-Alias is on", 408, 315);
    antialiaslabel->hide();
    menumode = MakeLabel(central, "25/80 Mode", 560, 315);
    // Room for the longest geometry text, "1000/80 Mode".
    menumode->resize(80, menumode->height());

    Bevel2 = MakeBevel(central, 331);

    Label4 = new QLabel(KMakerName, central);
    {
        QFont maker;
        maker.setFamilies({"Liberation Sans", "Arial", "DejaVu Sans"});
        maker.setPixelSize(16);
        maker.setBold(true);
        maker.setUnderline(true);
        Label4->setFont(maker);
        QPalette red = Label4->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        Label4->setPalette(red);
    }
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->move(72, 346);
    Label4->adjustSize();
    platform::OnDoubleClick(Label4, [this] { Label4Click(); });
    Label5 = MakeLabel(central, KMakerAddress, 80, 369);

    XYEditLabel = MakeLabel(central, "X / Y", 8, 345);
    XYEdit = new QLineEdit(central);
    XYEdit->setGeometry(8, 361, 56, 21);
    XYEdit->setValidator(new TypedLengthValidator(XYEdit, 7));

    Label6 = MakeLabel(central, "Function Keys", 264, 337);
    Label3 = new TGlyphLabel(platform::FromCp437("1 2 3 4 5 6 7 8 9 10"), central);
    Label3->setFont(platform::CharSetFont());
    Label3->setGeometry(220, 353, 161, 17);
    ComboBox1 = new TGlyphComboBox(central);
    ComboBox1->setFont(platform::CharSetFont());
    ComboBox1->setGeometry(216, 369, 177, 21);

    Label1 = MakeLabel(central, "Foreground", 400, 345);
    ComboBoxEx1 = new QComboBox(central);
    ComboBoxEx1->setGeometry(400, 361, 113, 21);
    ComboBoxEx1->setMaxVisibleItems(8);
    Label2 = MakeLabel(central, "Background", 520, 345);
    ComboBoxEx2 = new QComboBox(central);
    ComboBoxEx2->setGeometry(520, 361, 105, 21);
    ComboBoxEx2->setMaxVisibleItems(8);
    for (int n = 0; n < 16; ++n) {
        ComboBoxEx1->addItem(ColorSwatch(n), KColorNames[n]);
        if (n < 8) ComboBoxEx2->addItem(ColorSwatch(n), KColorNames[n]);
    }
    for (QComboBox* box : {ComboBoxEx1, ComboBoxEx2}) {
        box->setIconSize(QSize(16, 16));
        // Styles that drop the list over the box show every entry; a plain drop-down list
        // keeps to the eight visible entries.
        box->setStyleSheet("QComboBox { combobox-popup: 0; }");
        FitColourNames(box);
    }

    rightclickmenu = new QMenu(this);
    Move1 = MakeItem(rightclickmenu, "Move");
    Copy1 = MakeItem(rightclickmenu, "Copy");
    Erase1 = MakeItem(rightclickmenu, "Erase");
    FillwithForeground1 = MakeItem(rightclickmenu, "Replace Foreground");
    FillwithBackground1 = MakeItem(rightclickmenu, "Replace Background");

    // Only the user's choice runs a box's handler; entries set from code raise nothing.
    connect(ComboBoxEx1, &QComboBox::activated, this, [this] { FGColorChange(); });
    connect(ComboBoxEx2, &QComboBox::activated, this, [this] { BGColorChange(); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    for (QComboBox* box : {ComboBoxEx1, ComboBoxEx2, ComboBox1})
        box->view()->window()->installEventFilter(new TFocusBackOnClose(box, Con));

    // Menus.
    QMenuBar* bar = menuBar();
    mnuFile = bar->addMenu("&File");
    New1 = MakeItem(mnuFile, "New");
    mnuFileOpen = MakeItem(mnuFile, "&Open");
    mnuSave = MakeItem(mnuFile, "&Save");
    mnuFileSave = MakeItem(mnuFile, "S&ave As");
    N1 = mnuFile->addSeparator();
    ClearHistory1 = MakeItem(mnuFile, "Clear History");
    file11 = MakeItem(mnuFile, "");
    file21 = MakeItem(mnuFile, "");
    file31 = MakeItem(mnuFile, "");
    file41 = MakeItem(mnuFile, "");
    file51 = MakeItem(mnuFile, "");
    mnuSep1 = mnuFile->addSeparator();
    mnuFileExit = MakeItem(mnuFile, "E&xit");
    // The style's own document pictures beside the three commands that start from a file or
    // make one; Save, Clear History and the recent files have none.
    New1->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    mnuFileOpen->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    mnuFileSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));

    Image1 = bar->addMenu("Image");
    transform1 = Image1->addMenu("Transform");
    Flip1 = MakeItem(transform1, "Flip &Horizontal");
    ColorInvert1 = MakeItem(transform1, "Flip &Vertical");
    InvertColors1 = MakeItem(transform1, "Invert &Foreground");
    InvertBackground1 = MakeItem(transform1, "Invert &Background");
    DrawTransformPictures();
    Clear1 = MakeItem(Image1, "Clear");
    N2 = Image1->addSeparator();
    N25lines1 = MakeItem(Image1, "25 Lines", true);
    N50Lines1 = MakeItem(Image1, "50 Lines", true);
    N100Lines1 = MakeItem(Image1, "100 Lines", true);
    N255Lines1 = MakeItem(Image1, "255 Lines", true);
    N500Lines1 = MakeItem(Image1, "500 Lines", true);
    N1000Lines1 = MakeItem(Image1, "1000 Lines", true);
    N25lines1->setChecked(true);

    Modes1 = bar->addMenu("Modes");
    PenMode1 = MakeItem(Modes1, "Pen Mode", true);
    BlockMode1 = MakeItem(Modes1, "Block Mode", true);
    N3 = Modes1->addSeparator();
    ColorGrab1 = MakeItem(Modes1, "Color Grab", true);
    MenuMode1 = MakeItem(Modes1, "Menu Mode", true);
    BigScreenMode1 = MakeItem(Modes1, "Big Screen Mode", true);
    PenMode1->setChecked(true);

    PenTypes1 = bar->addMenu("Pen Types");
    Pen11 = MakeItem(PenTypes1, "Pen 1", true);
    Pen21 = MakeItem(PenTypes1, "Pen 2", true);
    Pen31 = MakeItem(PenTypes1, "Pen 3", true);
    Pen41 = MakeItem(PenTypes1, "Pen 4", true);
    Pen51 = MakeItem(PenTypes1, "Pen 5", true);
    Pen61 = MakeItem(PenTypes1, "Pen 6", true);
    Pen12 = MakeItem(PenTypes1, "Checkered Pen 1", true);
    Pen22 = MakeItem(PenTypes1, "Checkered Pen 2", true);
    Other1 = MakeItem(PenTypes1, "Other", true);
    N5 = PenTypes1->addSeparator();
    Antialiased1 = MakeItem(PenTypes1, "Anti-aliased", true);
    Pen11->setChecked(true);
    DrawPenPictures();

    About1 = bar->addMenu("Info");
    About2 = MakeItem(About1, "About");
    WhatsNew1 = MakeItem(About1, "What's New");

    ConnectMenus();

    FormCreate();

    // Centred on the screen when first shown.
    adjustSize();
    if (QScreen* s = screen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

TfrmDavoVavu::~TfrmDavoVavu() {
    if (frmDavoVavu == this) frmDavoVavu = nullptr;
}

void TfrmDavoVavu::FormCreate() {
    // The settings file lives in the per-user configuration folder, which must exist before
    // the settings are first written.
    ProgramDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(ProgramDir);
    if (!ProgramDir.endsWith('/')) ProgramDir += '/';

    FLeftDown = false;
    FRightDown = false;
    PenChar = 219;
    PenChar2 = 32;
    FMaxLines = 25;
    FColorGrab = false;
    Con->FDispLines = 25;
    FSolidPen = true;
    FAntiAlias = false;
    FPenMode = true;
    FSelected = false;
    FBlockMoving = false;
    FCopyBlock = false;

    OpenDialog.FileName.clear();
    OpenDialog.FilterIndex = 1;
    SaveDialog.FileName.clear();
    SaveDialog.FilterIndex = 1;

    setWindowTitle(KTitle);

    // Empty all 1000 buffer lines once, then settle on the 25 lines of a new document, both
    // without resizing the control.
    Con->SetForeground(7);
    Con->SetBackground(0);
    Con->Rows = 1000;
    Con->ClearScreen();
    Con->Rows = 25;
    Con->ClearScreen();

    ComboBoxEx1->setCurrentIndex(7);
    ComboBoxEx2->setCurrentIndex(0);

    ShowPosition();

    ComboBox1->clear();
    for (int row = 0; row < int(CharSets.size()); ++row)
        ComboBox1->addItem(platform::FromCp437(CharSetRowText(row)));
    ComboBox1->setCurrentIndex(0);

    mnuFileSave->setEnabled(false);
    transform1->menuAction()->setEnabled(false);
    Clear1->setEnabled(false);
    New1->setEnabled(false);
    mnuSave->setEnabled(false);
    N1->setVisible(false);
    ClearHistory1->setEnabled(false);
    for (QAction* item : {file11, file21, file31, file41, file51}) item->setVisible(false);

    LoadSettings();
}

void TfrmDavoVavu::SetScreenInUse(bool value) {
    ScreenInUse = value;
    mnuFileSave->setEnabled(value);
    transform1->menuAction()->setEnabled(value);
    Clear1->setEnabled(value);
    New1->setEnabled(value);
    if (value && windowTitle() == KTitle) setWindowTitle(KNewScreenCaption);
    mnuSave->setEnabled(value && !OpenDialog.FileName.isEmpty());
}

void TfrmDavoVavu::New1Click() {
    Con->ClearScreen();
    Con->MoveCursor(1, 1);
    SetScreenInUse(false);
}

void TfrmDavoVavu::Clear1Click() {
    Con->SetForeground(7);
    Con->SetBackground(0);
    Con->ClearScreen();
    ComboBoxEx1->setCurrentIndex(7);
    ComboBoxEx2->setCurrentIndex(0);
    SetScreenInUse(false);
    setWindowTitle(KTitle);
}

void TfrmDavoVavu::mnuFileExitClick() {
    close();
}

void TfrmDavoVavu::FGColorChange() {
    Con->SetForeground(std::uint8_t(ComboBoxEx1->currentIndex()));
    Con->setFocus();
}

void TfrmDavoVavu::BGColorChange() {
    Con->SetBackground(std::uint8_t(ComboBoxEx2->currentIndex()));
    Con->setFocus();
}

void TfrmDavoVavu::ComboBox1Change() {
    Con->setFocus();
}

void TfrmDavoVavu::ShowPosition() {
    const QString text = QString::number(Con->CursorX()) + " / " +
                         QString::number(Con->CursorY() + Con->FTopLine - 1);
    // Laying out the box's text costs far more than painting a cell, and a mouse stroke shows
    // the position on every move, most of them within the cell already shown.
    if (XYEdit->text() != text) XYEdit->setText(text);
}

void TfrmDavoVavu::closeEvent(QCloseEvent* event) {
    FormClose();
    // The keyboard loop notices the flag in its wait and returns; then the message loop ends.
    platform::Application::Instance().Terminate();
    QApplication::quit();
    event->accept();
}

int ProgramMain(int argc, char** argv) {
    // Painting follows every mouse move the window system reports.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    QApplication::setApplicationName("korvane");
    platform::Application::Instance().Title = KTitle;

    TfrmDavoVavu mainWindow;
    // The other windows, hidden until asked for.
    TForm1 about;
    Form1 = &about;
    TForm2 penChooser;
    Form2 = &penChooser;
    Twhatsnew whatsNew;
    whatsnew = &whatsNew;

    mainWindow.show();
    return app.exec();
}
