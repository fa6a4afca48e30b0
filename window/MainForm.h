#pragma once
// TfrmDavoVavu: the editor's main window. It owns the console Con, the menus, the colour and
// character-set boxes, the position box and all editor state. Its methods are spread over the
// subsystems' files: the window and its commands here in window/, the keyboard loop and the
// painting tools in tools/, loading and saving in formats/.

#include "console/MConsole.h"
#include "platform/FileDialogs.h"

#include <QMainWindow>

#include <array>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QFrame;

class TfrmDavoVavu : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmDavoVavu(QWidget* parent = nullptr);
    ~TfrmDavoVavu() override;

    // Controls, as the layout names them.
    QFrame* Bevel1 = nullptr;
    TMConsole* Con = nullptr;
    QLabel* CGLabel = nullptr;
    QLabel* blockmovelabel = nullptr;
    QLabel* menumodetext = nullptr;
    QLabel* antialiaslabel = nullptr;
    QLabel* menumode = nullptr;
    QFrame* Bevel2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* XYEdit = nullptr;
    QLabel* XYEditLabel = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboBoxEx1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* ComboBoxEx2 = nullptr;
    QMenu* rightclickmenu = nullptr;

    // Dialogs. OpenDialog also holds the current document: FileName, FilterIndex (a save-list
    // number 1..12) and InitialDir (the remembered folder).
    platform::TOpenDialog OpenDialog;
    platform::TSaveDialog SaveDialog;

    // Menus and items.
    QMenu* mnuFile = nullptr;
    QAction* New1 = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* N1 = nullptr;
    QAction* ClearHistory1 = nullptr;
    QAction* file11 = nullptr;
    QAction* file21 = nullptr;
    QAction* file31 = nullptr;
    QAction* file41 = nullptr;
    QAction* file51 = nullptr;
    QAction* mnuSep1 = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* Image1 = nullptr;
    QMenu* transform1 = nullptr;
    QAction* Flip1 = nullptr;
    QAction* ColorInvert1 = nullptr;
    QAction* InvertColors1 = nullptr;
    QAction* InvertBackground1 = nullptr;
    QAction* Clear1 = nullptr;
    QAction* N2 = nullptr;
    QAction* N25lines1 = nullptr;
    QAction* N50Lines1 = nullptr;
    QAction* N100Lines1 = nullptr;
    QAction* N255Lines1 = nullptr;
    QAction* N500Lines1 = nullptr;
    QAction* N1000Lines1 = nullptr;
    QMenu* Modes1 = nullptr;
    QAction* PenMode1 = nullptr;
    QAction* BlockMode1 = nullptr;
    QAction* N3 = nullptr;
    QAction* ColorGrab1 = nullptr;
    QAction* MenuMode1 = nullptr;
    QAction* BigScreenMode1 = nullptr;
    QMenu* PenTypes1 = nullptr;
    QAction* Pen11 = nullptr;
    QAction* Pen21 = nullptr;
    QAction* Pen31 = nullptr;
    QAction* Pen41 = nullptr;
    QAction* Pen51 = nullptr;
    QAction* Pen61 = nullptr;
    QAction* Pen12 = nullptr;
    QAction* Pen22 = nullptr;
    QAction* Other1 = nullptr;
    QAction* N5 = nullptr;
    QAction* Antialiased1 = nullptr;
    QMenu* About1 = nullptr;
    QAction* About2 = nullptr;
    QAction* WhatsNew1 = nullptr;

    // Editor state, in declaration order.
    bool FLeftDown = false;
    bool FRightDown = false;
    int FMaxLines = 0;
    bool FColorGrab = false;
    bool FSolidPen = false;
    bool FAntiAlias = false;
    bool FPenMode = false;
    int FSelX1 = 0, FSelY1 = 0, FSelX2 = 0, FSelY2 = 0;
    int FDestX1 = 0, FDestY1 = 0, FDestX2 = 0, FDestY2 = 0;
    bool FCopyBlock = false;
    bool FSelected = false;
    bool FBlockMoving = false;

    // Start-up and window state (window/MainForm.cpp).
    void FormCreate();
    void SetScreenInUse(bool value);
    void New1Click();
    void Clear1Click();
    void mnuFileExitClick();
    void FGColorChange();
    void BGColorChange();
    void ComboBox1Change();
    // The position text of the cursor: column " / " line in the picture.
    void ShowPosition();

    // The keyboard loop (tools/KeyLoop.cpp).
    void ConLoaded(TMConsole* sender);

    // Block routines the keyboard loop calls (tools/, with the block issue).
    void DrawSelectionNormal();
    void DrawTargetNormal();
    void SetBlockMoving(bool value);
    void MoveBlockLeft();
    void MoveBlockRight();
    void MoveBlockUp();
    void MoveBlockDown();
    void PlaceBlock();

    // Loading and saving (formats/). An error that ends the command (a file that cannot be
    // read, a picture file that cannot be created, a reader's conversion error) is thrown as a
    // platform::Exception; the command handler catches it and shows it with ShowException.
    // The text writers show their own boxes and throw nothing.
    void LoadScreen(const QString& FileName);
    void SaveScreen();
    int LineLength(int line) const;
    int LastUsedLine() const;
    bool SaveAsAnsi();
    bool SaveAsAscii();
    bool SaveAsSansi();
    bool SaveAsWildcat();
    bool SaveAsPipe();
    bool SaveAsTelegard();
    bool SaveAsPCBoard();
    bool SaveAsAdept();
    bool SaveAsSynchronet();
    bool SaveAsNexus();

    // File commands (window/FileCommands.cpp).
    void mnuFileOpenClick();
    void mnuFileSaveClick();
    void mnuSaveClick();
    void SaveDialogTypeChange();
    void OpenDialogFolderChange(const QString& folder);

    // Recent files and the settings file (window/Settings.cpp).
    void LoadSettings();
    void SaveSettings();
    void AddToHistory(const QString& FileName, const QString& FileType);
    void ClearHistory1Click();
    void file11Click();
    void file21Click();
    void file31Click();
    void file41Click();
    void file51Click();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The one main window.
extern TfrmDavoVavu* frmDavoVavu;

// A picture is on the screen; written only by SetScreenInUse.
extern bool ScreenInUse;
// The folder the settings file lives in, with its trailing separator.
extern QString ProgramDir;
// The recent-files list: entries 1..5 (0 unused), most recent first; types are open-list
// entry numbers as decimal text.
extern std::array<QString, 6> HistoryNames;
extern std::array<QString, 6> HistoryTypes;

// The program's main block.
int ProgramMain(int argc, char** argv);
