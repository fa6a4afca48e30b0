#pragma once
// TfrmDavoVavu: the editor's main window. It owns the console Con, the menus, the colour and
// character-set boxes, the position box and all editor state (TEditorState). Its methods are spread
// over the subsystems' files: the window and its commands here in window/, the keyboard loop and
// the painting tools in tools/. Loading and saving are window commands here whose reading and
// writing the formats in formats/ do.

#include "console/MConsole.h"
#include "platform/FileDialogs.h"
#include "window/EditorState.h"

#include <QMainWindow>

#include <array>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QFrame;

class TfrmDavoVavu : public QMainWindow, public TEditorState {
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
    // The block menu, opened by a right press on a selection: "Move", "Copy", "Erase",
    // "Replace Foreground", "Replace Background".
    QMenu* rightclickmenu = nullptr;
    QAction* Move1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Erase1 = nullptr;
    QAction* FillwithForeground1 = nullptr;
    QAction* FillwithBackground1 = nullptr;

    // Dialogs. OpenDialog also holds the current document: FileName, FilterIndex (a save-list
    // number 1..12) and InitialDir (the remembered folder).
    platform::TOpenDialog OpenDialog;
    platform::TSaveDialog SaveDialog;

    // Menus and items, each with its caption ("&" marks the access letter). The menu table
    // (window/MenuCommands.cpp) gives each item that does something its handler.
    QMenu* mnuFile = nullptr;             // "&File"
    QAction* New1 = nullptr;              // "New"
    QAction* mnuFileOpen = nullptr;       // "&Open"
    QAction* mnuSave = nullptr;           // "&Save"
    QAction* mnuFileSave = nullptr;       // "S&ave As"
    QAction* N1 = nullptr;                // separator, shown while a recent file is listed
    QAction* ClearHistory1 = nullptr;     // "Clear History"
    QAction* file11 = nullptr;            // the most recent file's path
    QAction* file21 = nullptr;            // the second recent file's path
    QAction* file31 = nullptr;            // the third recent file's path
    QAction* file41 = nullptr;            // the fourth recent file's path
    QAction* file51 = nullptr;            // the fifth recent file's path
    QAction* mnuSep1 = nullptr;           // separator
    QAction* mnuFileExit = nullptr;       // "E&xit"
    QMenu* Image1 = nullptr;              // "Image"
    QMenu* transform1 = nullptr;          // "Transform" (submenu)
    QAction* Flip1 = nullptr;             // "Flip &Horizontal"
    QAction* ColorInvert1 = nullptr;      // "Flip &Vertical"
    QAction* InvertColors1 = nullptr;     // "Invert &Foreground"
    QAction* InvertBackground1 = nullptr; // "Invert &Background"
    QAction* Clear1 = nullptr;            // "Clear"
    QAction* N2 = nullptr;                // separator
    QAction* N25lines1 = nullptr;         // "25 Lines"
    QAction* N50Lines1 = nullptr;         // "50 Lines"
    QAction* N100Lines1 = nullptr;        // "100 Lines"
    QAction* N255Lines1 = nullptr;        // "255 Lines"
    QAction* N500Lines1 = nullptr;        // "500 Lines"
    QAction* N1000Lines1 = nullptr;       // "1000 Lines"
    QMenu* Modes1 = nullptr;              // "Modes"
    QAction* PenMode1 = nullptr;          // "Pen Mode"
    QAction* BlockMode1 = nullptr;        // "Block Mode"
    QAction* N3 = nullptr;                // separator
    QAction* ColorGrab1 = nullptr;        // "Color Grab"
    QAction* MenuMode1 = nullptr;         // "Menu Mode"
    QAction* BigScreenMode1 = nullptr;    // "Big Screen Mode"
    QMenu* PenTypes1 = nullptr;           // "Pen Types"
    QAction* Pen11 = nullptr;             // "Pen 1"
    QAction* Pen21 = nullptr;             // "Pen 2"
    QAction* Pen31 = nullptr;             // "Pen 3"
    QAction* Pen41 = nullptr;             // "Pen 4"
    QAction* Pen51 = nullptr;             // "Pen 5"
    QAction* Pen61 = nullptr;             // "Pen 6"
    QAction* Pen12 = nullptr;             // "Checkered Pen 1"
    QAction* Pen22 = nullptr;             // "Checkered Pen 2"
    QAction* Other1 = nullptr;            // "Other"
    QAction* N5 = nullptr;                // separator
    QAction* Antialiased1 = nullptr;      // "Anti-aliased"
    QMenu* About1 = nullptr;              // "Info"
    QAction* About2 = nullptr;            // "About"
    QAction* WhatsNew1 = nullptr;         // "What's New"

    // Start-up and window state (window/MainForm.cpp).
    void FormCreate();
    // Connects every menu item to its handler from the menu table (window/MenuCommands.cpp)
    // and lets Alt with a title's access letter open that menu from the console. Runs once,
    // after every item has been made.
    void ConnectMenus();
    void SetScreenInUse(bool value);
    void New1Click();
    void Clear1Click();
    void mnuFileExitClick();
    void FGColorChange();
    void BGColorChange();
    void ComboBox1Change();
    // The position text of the cursor: column " / " line in the picture.
    void ShowPosition();

    // The picture's geometry (window/Geometry.cpp): the line-count items, menu mode and Big
    // Screen Mode. Each clears the picture, after asking while one is on the screen.
    void N25lines1Click();
    void N50Lines1Click();
    void N100Lines1Click();
    void N255Lines1Click();
    void N500Lines1Click();
    void N1000Lines1Click();
    void ApplyLineCount(int lines);
    void MenuMode1Click();
    void ToggleMenuMode();
    void EnterMenuMode();
    void LeaveMenuMode();
    void BigScreenMode1Click();
    void ToggleBigScreen();

    // The keyboard loop (tools/KeyLoop.cpp).
    void ConLoaded(TMConsole* sender);

    // Mouse painting, pens and modes (tools/Mouse.cpp). The console's mouse events give pixel
    // positions from its own top-left corner, also beyond its edges while a button is held.
    void ConMouseDown(TMConsole* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                      int y);
    void ConMouseMove(TMConsole* sender, Qt::KeyboardModifiers shift, int x, int y);
    void ConMouseUp(TMConsole* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                    int y);
    void Pen11Click();
    void Pen21Click();
    void Pen31Click();
    void Pen41Click();
    void Pen51Click();
    void Pen61Click();
    void Pen12Click();
    void Pen22Click();
    void Other1Click();
    void Antialiased1Click();
    void PenMode1Click();
    void BlockMode1Click();
    void ColorGrab1Click();
    // Puts each pen's picture beside its Pen Types item.
    void DrawPenPictures();

    // Blocks (tools/Blocks.cpp): the selection's highlight, the block menu's commands and the
    // floating block. Every routine touches only cells on the shown screen whose line is in
    // use, whatever the rectangles hold.
    // Draws the selection in its cells' own colours (all four background bits).
    void DrawSelectionNormal();
    // Draws the rectangle between two screen cells highlighted, on the surface only.
    void HighlightRect(int x1, int y1, int x2, int y2);
    void BlockErase();
    void FillwithForeground1Click();
    void FillwithBackground1Click();
    void Move1Click();
    void Copy1Click();
    void SetBlockMoving(bool value);
    // The three drawing steps of an arrow step: the old target from the buffer, the source
    // as blanks on black, the block at its target highlighted.
    void DrawTargetNormal();
    void BlankSource();
    void DrawFloatingBlock();
    void MoveBlockLeft();
    void MoveBlockRight();
    void MoveBlockUp();
    void MoveBlockDown();
    void PlaceBlock();

    // Whole-picture transforms of Image > Transform (tools/Transforms.cpp).
    void FlipHorizontal();
    void FlipVertical();
    void InvertColors1Click();
    void InvertBackgroundClick();
    // Puts the pictures beside the two flips.
    void DrawTransformPictures();

    // Loading and saving (window/FormatCommands.cpp, over formats/Document.h). An error that ends
    // the command (a file that cannot be read, a picture file that cannot be created, a reader's
    // conversion error) is thrown as a platform::Exception; the command handler catches it and
    // shows it with ShowException. The text writers show their own boxes and throw nothing.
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
    // After a load that failed the document has no path: the picture on the screen is no
    // longer that file's, and a Save would write it over the file that could not be read.
    void ForgetFailedLoad();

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

    // The Info menu's windows and the maker's web page (window/InfoMenu.cpp).
    void About1Click();
    void WhatsNew1Click();
    void Label4Click();

protected:
    void closeEvent(QCloseEvent* event) override;

    // Geometry steps (window/Geometry.cpp).
    bool ConfirmGeometryChange();
    void ChooseLineCount(int lines);
    void CheckLineCount(int lines);
    void SetClientHeight(int height);
    void ForgetSelection();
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
