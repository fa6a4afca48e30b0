// File > Open, Save As and Save through the real main window, with the file dialogs answered
// by the dialog seam; and the file dialogs themselves, driven as a user would drive them.
#include "support/EditorFixture.h"
#include "support/FileTestUtil.h"

#include "formats/LineSource.h"
#include "platform/FileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/stat.h>

using platform::TFileDialog;

using filetest::ReadAll;
using filetest::WriteAll;

namespace {

QStringList Descriptions(const QList<platform::TFileFilter>& filters) {
    QStringList out;
    for (const auto& f : filters) out.append(f.Description);
    return out;
}

const QStringList KOpenList = {"ANSI Files (*.ans)", "Sansi Files (*.san)", "WildCat (*.bbs)",
                               "Pipe (*.bbs)",       "Telegard (*.bbs)",    "PCBoard (*.bbs)",
                               "Adept (*.bbs)",      "Synchronet (*.asc)",  "Nexus (*.bbs)",
                               "Ascii (*.asc)"};
const QStringList KSaveList = {"ANSI Files (*.ans)",  "BMP Files (*.bmp)", "JPEG Files (*.jpg)",
                               "Sansi Files (*.san)", "Wildcat (*.bbs)",   "Pipe (*.bbs)",
                               "Telegard (*.bbs)",    "PCBoard (*.bbs)",   "Adept (*.bbs)",
                               "Synchronet (*.asc)",  "Nexus (*.bbs)",     "Ascii (*.asc)"};

// What a dialog looked like when it was shown.
struct TShown {
    bool IsSave = false;
    QString Title, FileName, InitialDir, DefaultExt;
    int FilterIndex = 0;
    QStringList Filters;
    bool CaretOn = true;
};

} // namespace

class FileCommands : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ASSERT_TRUE(Work.isValid());
        platform::SetFileDialogHook([this](TFileDialog& d, bool isSave) {
            Shown.push_back(TShown{isSave, d.Title, d.FileName, d.InitialDir, d.DefaultExt,
                                   d.FilterIndex, Descriptions(d.Filters), Con().Caret()});
            if (Answers.empty()) return false;
            auto answer = std::move(Answers.front());
            Answers.erase(Answers.begin());
            return answer(d);
        });
    }

    // The next dialog picks this file and entry (as the dialog returns it) and confirms.
    void Choose(const QString& path, int entry) {
        Answers.push_back([path, entry](TFileDialog& d) {
            d.FilterIndex = entry;
            d.FileName = path;
            return true;
        });
    }
    void Cancel(std::function<void(TFileDialog&)> whileShown = {}) {
        Answers.push_back([whileShown](TFileDialog& d) {
            if (whileShown) whileShown(d);
            return false;
        });
    }

    // Yellow "Hi" at the top left, as typing would leave it.
    void Draw() {
        Con().SetForeground(14);
        Con().WriteText("Hi");
        W().SetScreenInUse(true);
    }

    QString Path(const QString& name) const { return Work.filePath(name); }
    QString Caption() { return W().windowTitle(); }
    QStringList ErrorTexts() const {
        QStringList out;
        for (const auto& m : Messages)
            if (m.Icon == platform::TMsgIcon::Error) out.append(m.Text);
        return out;
    }

    QTemporaryDir Work;
    std::vector<std::function<bool(TFileDialog&)>> Answers;
    std::vector<TShown> Shown;
};

TEST_F(FileCommands, OpenShowsTheOpenListAndTurnsTheEntryIntoTheFormat) {
    const QString file = Path("pic.san");
    WriteAll(file, "`$Hi");
    W().OpenDialog.InitialDir = Work.path();
    W().OpenDialog.FilterIndex = 6; // the format of an earlier document
    Choose(file, 2);
    W().mnuFileOpenClick();

    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_FALSE(Shown[0].IsSave);
    EXPECT_EQ(Shown[0].Title, QString("Select File"));
    EXPECT_EQ(Shown[0].Filters, KOpenList);
    EXPECT_EQ(Shown[0].FilterIndex, 1); // always offers the ANSI reader first
    EXPECT_EQ(Shown[0].InitialDir, Work.path());

    EXPECT_EQ(W().OpenDialog.FileName, file);
    EXPECT_EQ(W().OpenDialog.FilterIndex, 4);
    EXPECT_EQ(Caption(), "Korvane - " + file);
    EXPECT_EQ(Con().CellChar(1, 1), 'H');
    EXPECT_EQ(Con().CellAttr(1, 1), 14);
    EXPECT_TRUE(Messages.empty());

    // The next Open shows the document's path in the name box.
    Cancel();
    W().mnuFileOpenClick();
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[1].FileName, file);
}

// Open with an entry, then Save: the file is written back in the format it was read with.
struct TRoundTrip {
    int OpenEntry;
    const char* Content;
    int Format;
    const char* Saved;
};

void PrintTo(const TRoundTrip& c, std::ostream* os) {
    *os << "open entry " << c.OpenEntry << " format " << c.Format;
}

class FileCommandsRoundTrip : public FileCommands,
                              public ::testing::WithParamInterface<TRoundTrip> {};

TEST_P(FileCommandsRoundTrip, SaveWritesTheFormatTheFileWasOpenedIn) {
    const TRoundTrip& c = GetParam();
    const QString file = Path("doc.txt");
    WriteAll(file, c.Content);
    Choose(file, c.OpenEntry);
    W().mnuFileOpenClick();
    ASSERT_EQ(W().OpenDialog.FilterIndex, c.Format);

    // An Open cancelled after switching the list's entry changes nothing.
    Cancel([](TFileDialog& d) { d.FilterIndex = 7; });
    W().mnuFileOpenClick();
    EXPECT_EQ(W().OpenDialog.FilterIndex, c.Format);
    EXPECT_EQ(W().OpenDialog.FileName, file);

    QFile::remove(file);
    W().mnuSaveClick();
    EXPECT_EQ(ReadAll(file), QByteArray(c.Saved));
    EXPECT_EQ(Caption(), "Korvane - " + file);
    EXPECT_EQ(Shown.size(), 2u); // Save shows no dialog
    EXPECT_TRUE(ErrorTexts().isEmpty()) << ErrorTexts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, FileCommandsRoundTrip,
                         ::testing::Values(TRoundTrip{2, "`$Hi", 4, "`$Hi\r\n"},
                                           TRoundTrip{4, "|14Hi", 6, "|14Hi\r\n"},
                                           TRoundTrip{10, "Hi", 12, "Hi\r\n"}));

TEST_F(FileCommands, OpenOfAFileThatCannotBeReadKeepsTheCaption) {
    Draw();
    const QString before = Caption();
    const QString missing = Path("gone.bbs");
    Choose(missing, 5);
    W().mnuFileOpenClick();

    EXPECT_EQ(ErrorTexts(), QStringList{"Cannot open file " + missing});
    EXPECT_EQ(Caption(), before);
    // The document no longer holds that file's picture: it has no path until Save As.
    EXPECT_TRUE(W().OpenDialog.FileName.isEmpty());
    EXPECT_FALSE(W().mnuSave->isEnabled());
    EXPECT_EQ(W().OpenDialog.FilterIndex, 7);
    EXPECT_EQ(W().OpenDialog.InitialDir, Work.path());
}

// What a failed Open must leave: the error box, the document without a path (so that Save
// cannot write the emptied picture over any file), the recent files and the caption as they
// were, and both files untouched.
class FailedOpen : public FileCommands {
protected:
    void SetUp() override {
        FileCommands::SetUp();
        Previous = Path("before.ans");
        WriteAll(Previous, "\x1b[1;33mthe picture before\r\n");
        Choose(Previous, 1);
        W().mnuFileOpenClick();
        ASSERT_TRUE(W().mnuSave->isEnabled());
        Messages.clear();
    }
    void TearDown() override {
        SetReadFailure(0, 0);
        FileCommands::TearDown();
    }

    void ExpectFailedOpen(const QString& error) {
        EXPECT_EQ(ErrorTexts(), QStringList{error});
        EXPECT_TRUE(W().OpenDialog.FileName.isEmpty());
        EXPECT_FALSE(W().mnuSave->isEnabled()) << "Save waits for a Save As";
        EXPECT_TRUE(W().mnuFileSave->isEnabled());
        EXPECT_EQ(HistoryNames[1], Previous);
        EXPECT_TRUE(HistoryNames[2].isEmpty());
        EXPECT_EQ(Caption(), "Korvane - " + Previous);
        EXPECT_EQ(ReadAll(Previous), QByteArray("\x1b[1;33mthe picture before\r\n"));
    }

    QString Previous;
};

TEST_F(FailedOpen, WhatIsNotARegularFileIsRefusedAtOnce) {
    const QString fifo = Path("pipe.ans");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    ASSERT_TRUE(QDir(Work.path()).mkdir("folder.ans"));
    // A FIFO without a writer held the open for good; a device would be read without end.
    for (const QString& path : {fifo, Path("folder.ans"), QString("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        Messages.clear();
        Choose(path, 1);
        W().mnuFileOpenClick();
        ExpectFailedOpen("Cannot open file " + path);
    }
}

TEST_F(FailedOpen, AFileWhoseReadsFailIsReportedAndNotListed) {
    // The process's own memory: opened as a regular file, its first page is not mapped, so
    // the very first read fails in the kernel.
    const QString memory = "/proc/self/mem";
    Choose(memory, 1);
    W().mnuFileOpenClick();
    ExpectFailedOpen(QString::fromLocal8Bit(std::strerror(EIO)));
}

TEST_F(FailedOpen, AReadErrorPartWayThroughTheLoad) {
    // A thousand lines in a thousand-line document: the load reads the file more than once
    // and in more than one piece. Each read in turn fails, until a load reads them all.
    W().FMaxLines = 1000;
    Con().Rows = 1000;
    QByteArray text;
    for (int i = 1; i <= 1000; ++i)
        text += QByteArray("line ") + QByteArray::number(i).rightJustified(64, '.') + "\r\n";
    const QString file = Path("long.ans");
    WriteAll(file, text);

    bool partWay = false;
    int failing = 1;
    for (;; ++failing) {
        ASSERT_LT(failing, 100) << "every load failed";
        SCOPED_TRACE("read " + std::to_string(failing) + " fails");
        Messages.clear();
        Choose(file, 1);
        SetReadFailure(failing, EIO);
        W().mnuFileOpenClick();
        SetReadFailure(0, 0);
        if (ErrorTexts().isEmpty()) break; // there was no such read
        ExpectFailedOpen(QString::fromLocal8Bit(std::strerror(EIO)));
        const int lines = W().LastUsedLine();
        if (lines > 0 && lines < 1000) partWay = true;
        EXPECT_EQ(ReadAll(file), text);
    }
    EXPECT_GT(failing, 2) << "the load reads the file more than once";
    EXPECT_TRUE(partWay) << "no failure came after some lines were in";
    // The load that read everything names the document again.
    EXPECT_EQ(W().OpenDialog.FileName, file);
    EXPECT_TRUE(W().mnuSave->isEnabled());
    EXPECT_EQ(W().LastUsedLine(), 1000);
    EXPECT_EQ(HistoryNames[1], file);
}

TEST_F(FileCommands, FolderChosenInTheOpenDialogIsKeptAfterCancel) {
    const QString sub = Path("art");
    W().OpenDialog.InitialDir = Work.path();
    Cancel([&](TFileDialog& d) { d.OnFolderChange(sub + "/"); });
    W().mnuFileOpenClick();
    EXPECT_EQ(W().OpenDialog.InitialDir, sub); // stored without the trailing separator

    Cancel([](TFileDialog& d) { d.OnFolderChange("/"); });
    W().mnuFileOpenClick();
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[1].InitialDir, sub);
    EXPECT_EQ(W().OpenDialog.InitialDir, QString("/")); // the root keeps it

    // The save dialog starts in the remembered folder too.
    Draw();
    Cancel();
    W().mnuFileSaveClick();
    ASSERT_EQ(Shown.size(), 3u);
    EXPECT_EQ(Shown[2].InitialDir, QString("/"));
}

TEST_F(FileCommands, SaveAsWithPipeWritesPicBbs) {
    Draw();
    W().OpenDialog.InitialDir = Work.path();
    Choose(Path("pic"), 6);
    W().mnuFileSaveClick();

    ASSERT_EQ(Shown.size(), 1u);
    const TShown& s = Shown[0];
    EXPECT_TRUE(s.IsSave);
    EXPECT_FALSE(s.CaretOn);
    EXPECT_EQ(s.FileName, QString("unnamed"));
    EXPECT_EQ(s.FilterIndex, 1);
    EXPECT_EQ(s.DefaultExt, QString("ans"));
    EXPECT_EQ(s.InitialDir, Work.path());
    EXPECT_EQ(s.Filters, KSaveList);

    const QString written = Path("pic.bbs");
    EXPECT_EQ(ReadAll(written), QByteArray("|14Hi\r\n"));
    EXPECT_EQ(Caption(), "Korvane - " + written);
    EXPECT_EQ(W().OpenDialog.FileName, written);
    EXPECT_EQ(W().SaveDialog.FileName, written);
    EXPECT_EQ(W().OpenDialog.FilterIndex, 6);
    EXPECT_EQ(HistoryNames[1], written);
    EXPECT_EQ(HistoryTypes[1], QString("4"));
    EXPECT_TRUE(Con().Caret());

    // Save As proposes "unnamed" again, also for a document with a path.
    Cancel();
    W().mnuFileSaveClick();
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[1].FileName, QString("unnamed"));
}

// The extension rule: a name whose fourth character from the end is a dot stays as it is.
struct TNameCase {
    const char* Typed;
    int Type;
    const char* Written;
};

void PrintTo(const TNameCase& c, std::ostream* os) {
    *os << c.Typed << " type " << c.Type << " -> " << c.Written;
}

class FileCommandsNames : public FileCommands, public ::testing::WithParamInterface<TNameCase> {};

TEST_P(FileCommandsNames, SaveAsAppendsTheTypesExtensionUnlessOneIsThere) {
    const TNameCase& c = GetParam();
    Draw();
    Choose(Path(c.Typed), c.Type);
    W().mnuFileSaveClick();
    const QString written = Path(c.Written);
    EXPECT_EQ(W().OpenDialog.FileName, written);
    EXPECT_EQ(W().OpenDialog.FilterIndex, c.Type);
    EXPECT_TRUE(QFile::exists(written));
    EXPECT_EQ(Caption(), "Korvane - " + written);
    EXPECT_TRUE(ErrorTexts().isEmpty()) << ErrorTexts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileCommandsNames,
    ::testing::Values(TNameCase{"pic.txt", 1, "pic.txt"}, TNameCase{"pic.an", 1, "pic.an.ans"},
                      TNameCase{"x.jpeg", 3, "x.jpeg.jpg"}, TNameCase{"pic", 12, "pic.asc"},
                      TNameCase{"pic.ans", 11, "pic.ans"}, TNameCase{"shot", 2, "shot.bmp"}));

TEST_F(FileCommands, SaveAsCancelKeepsTheDocument) {
    const QString file = Path("a.asc");
    WriteAll(file, "Hi");
    Choose(file, 10);
    W().mnuFileOpenClick();
    const QString caption = Caption();

    Cancel([](TFileDialog& d) {
        d.FilterIndex = 2;
        d.FileName = "/elsewhere/x";
    });
    W().mnuFileSaveClick();
    EXPECT_EQ(Caption(), caption);
    EXPECT_EQ(W().OpenDialog.FileName, file);
    EXPECT_EQ(W().OpenDialog.FilterIndex, 12);
    EXPECT_EQ(W().OpenDialog.InitialDir, Work.path());
    EXPECT_TRUE(Con().Caret());
    EXPECT_FALSE(QFile::exists(Path("unnamed.ans")));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(FileCommands, TypeChangeSetsTheDefaultExtension) {
    Draw();
    std::vector<QString> seen;
    Cancel([&](TFileDialog& d) {
        for (int entry : {2, 3, 4, 5, 10, 12, 13, 0}) {
            d.FilterIndex = entry;
            d.OnTypeChange();
            seen.push_back(d.DefaultExt);
        }
    });
    W().mnuFileSaveClick();
    // Outside the list the extension stays what it was.
    EXPECT_EQ(seen, (std::vector<QString>{"bmp", "jpg", "san", "bbs", "asc", "asc", "asc", "asc"}));

    // The next Save As starts on ANSI again.
    Cancel();
    W().mnuFileSaveClick();
    EXPECT_EQ(Shown.back().FilterIndex, 1);
    EXPECT_EQ(Shown.back().DefaultExt, QString("ans"));
}

TEST_F(FileCommands, BmpDocumentIsExportedAgainBySave) {
    Draw();
    HistoryNames = {};
    HistoryTypes = {};
    Choose(Path("shot"), 2);
    W().mnuFileSaveClick();

    const QString file = Path("shot.bmp");
    EXPECT_EQ(QImage(file).size(), QSize(640, 300));
    EXPECT_EQ(W().OpenDialog.FilterIndex, 2);
    EXPECT_EQ(Caption(), "Korvane - " + file);
    EXPECT_TRUE(HistoryNames[1].isEmpty()); // pictures are not recent files

    QFile::remove(file);
    W().mnuSaveClick();
    EXPECT_EQ(QImage(file).size(), QSize(640, 300));
    EXPECT_EQ(Shown.size(), 1u);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(FileCommands, PictureThatCannotBeCreatedEndsSaveAsWithTheErrorBox) {
    Draw();
    const QString before = Caption();
    const QString target = Path("no/such/folder/shot");
    Choose(target, 2);
    W().mnuFileSaveClick();

    EXPECT_EQ(ErrorTexts(), QStringList{"Cannot create file " + target + ".bmp"});
    EXPECT_EQ(Caption(), before);
    EXPECT_TRUE(Con().Caret());
    EXPECT_EQ(W().OpenDialog.FileName, target + ".bmp");
    EXPECT_EQ(W().OpenDialog.FilterIndex, 2);
}

TEST_F(FileCommands, TextFileThatCannotBeCreatedStillNamesTheDocument) {
    Draw();
    const QString target = Path("no/such/folder/pic");
    Choose(target, 1);
    W().mnuFileSaveClick();

    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Caption, QString("Error Saving"));
    EXPECT_EQ(Caption(), "Korvane - " + target + ".ans");
    EXPECT_TRUE(Con().Caret());
}

// The dialogs themselves, without the seam: a timer plays the user while the dialog runs.
class FileDialogs : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        platform::SetFileDialogHook(nullptr);
        ASSERT_TRUE(Work.isValid());
    }

    // Runs step inside the next modal file dialog.
    void WhileShown(std::function<void(QFileDialog&)> step) {
        QTimer::singleShot(0, [step] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dlg) {
                ADD_FAILURE() << "no file dialog is shown";
                return;
            }
            step(*dlg);
            if (dlg->isVisible()) dlg->reject();
        });
    }

    static QStringList Listed(QFileDialog& dlg) {
        // The dialog's model fills in the background; wait until the folder is listed.
        auto* model = dlg.findChild<QFileSystemModel*>();
        if (!model) return {};
        const QModelIndex root = model->index(dlg.directory().absolutePath());
        if (!QTest::qWaitFor([&] { return model->rowCount(root) > 0; }, 5000))
            ADD_FAILURE() << "the folder was never listed";
        QStringList names;
        for (int i = 0; i < model->rowCount(root); ++i)
            names.append(model->index(i, 0, root).data().toString());
        names.sort();
        return names;
    }

    QTemporaryDir Work;
};

TEST_F(FileDialogs, OpenDialogAsTheUserSeesIt) {
    for (const char* name : {"x.ans", "Y.ANS", "z.bbs", ".hidden.ans"})
        WriteAll(Work.filePath(name), "");
    ASSERT_TRUE(QDir(Work.path()).mkdir("sub"));
    W().OpenDialog.InitialDir = Work.path();

    std::optional<QStringList> listed;
    QString title, typeShown;
    QStringList filters;
    WhileShown([&](QFileDialog& dlg) {
        title = dlg.windowTitle();
        filters = dlg.nameFilters();
        typeShown = dlg.selectedNameFilter();
        EXPECT_TRUE(dlg.testOption(QFileDialog::DontUseNativeDialog));
        listed = Listed(dlg);
        // The user walks into the subfolder and gives up.
        auto* edit = dlg.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(edit);
        edit->setText(Work.filePath("sub"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    W().mnuFileOpenClick();

    EXPECT_EQ(title, QString("Select File"));
    EXPECT_EQ(filters, KOpenList);
    EXPECT_EQ(typeShown, KOpenList[0]);
    ASSERT_TRUE(listed);
    // Any letter case, hidden files too; no other extensions.
    EXPECT_EQ(*listed, QStringList({".hidden.ans", "Y.ANS", "sub", "x.ans"}));
    EXPECT_EQ(W().OpenDialog.InitialDir, Work.filePath("sub"));
    EXPECT_EQ(W().OpenDialog.FilterIndex, 1);
    EXPECT_TRUE(W().OpenDialog.FileName.isEmpty());
}

TEST_F(FileDialogs, FilesAreTypedByTheirNamesOnly) {
    // A PDF file by its bytes whose name says nothing, and one whose name says ANSI art.
    WriteAll(Work.filePath("notes"), "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n");
    WriteAll(Work.filePath("pic.ans"), "%PDF-1.4\n");
    const QMimeDatabase mimes;
    const QString byName =
        mimes.mimeTypeForFile(Work.filePath("notes"), QMimeDatabase::MatchExtension).comment();
    ASSERT_NE(byName,
              mimes.mimeTypeForFile(Work.filePath("notes"), QMimeDatabase::MatchContent).comment())
        << "the test's file must look different by its bytes";
    W().OpenDialog.InitialDir = Work.path();
    W().OpenDialog.DefaultExt.clear();

    QString shown, shownAns;
    WhileShown([&](QFileDialog& dlg) {
        auto* types = dlg.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_TRUE(types);
        auto* model = dlg.findChild<QFileSystemModel*>();
        ASSERT_TRUE(model);
        // Every file listed, whatever its name.
        dlg.setNameFilter("*");
        Listed(dlg);
        const QModelIndex notes = model->index(Work.filePath("notes"), 2);
        const QModelIndex ans = model->index(Work.filePath("pic.ans"), 2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !notes.data().toString().isEmpty(); }, 5000));
        shown = notes.data().toString();
        shownAns = ans.data().toString();
    });
    W().mnuFileOpenClick();

    EXPECT_EQ(shown, byName);
    EXPECT_EQ(
        shownAns,
        mimes.mimeTypeForFile(Work.filePath("pic.ans"), QMimeDatabase::MatchExtension).comment());
}

TEST_F(FileDialogs, OpenDialogChoosingAPipeFile) {
    WriteAll(Work.filePath("a.bbs"), "|14Hi");
    W().OpenDialog.InitialDir = Work.path();
    WhileShown([&](QFileDialog& dlg) {
        auto* types = dlg.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_TRUE(types);
        types->setFocus();
        for (int i = 0; i < 3; ++i) QTest::keyClick(types, Qt::Key_Down); // to "Pipe (*.bbs)"
        auto* edit = dlg.findChild<QLineEdit*>("fileNameEdit");
        edit->setText("a.bbs");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    W().mnuFileOpenClick();

    const QString file = Work.filePath("a.bbs");
    EXPECT_EQ(W().OpenDialog.FileName, file);
    EXPECT_EQ(W().OpenDialog.FilterIndex, 6);
    EXPECT_EQ(Con().CellAttr(1, 1), 14);
    EXPECT_EQ(W().windowTitle(), "Korvane - " + file);
}

TEST_F(FileDialogs, SaveDialogCompletesTheNameWithTheChosenType) {
    Con().SetForeground(14);
    Con().WriteText("Hi");
    W().SetScreenInUse(true);
    W().OpenDialog.InitialDir = Work.path();

    QStringList filters;
    QString typeShown, proposed, suffix;
    bool caretOn = true;
    WhileShown([&](QFileDialog& dlg) {
        filters = dlg.nameFilters();
        typeShown = dlg.selectedNameFilter();
        caretOn = Con().Caret();
        auto* edit = dlg.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(edit);
        proposed = edit->text();
        auto* types = dlg.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_TRUE(types);
        types->setFocus();
        for (int i = 0; i < 5; ++i) QTest::keyClick(types, Qt::Key_Down); // to "Pipe (*.bbs)"
        suffix = dlg.defaultSuffix();
        edit->setText("pic");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    W().mnuFileSaveClick();

    EXPECT_EQ(filters, KSaveList);
    EXPECT_EQ(typeShown, KSaveList[0]);
    EXPECT_EQ(proposed, QString("unnamed"));
    EXPECT_FALSE(caretOn);
    EXPECT_EQ(suffix, QString("bbs"));
    const QString file = Work.filePath("pic.bbs");
    EXPECT_EQ(ReadAll(file), QByteArray("|14Hi\r\n"));
    EXPECT_EQ(W().OpenDialog.FilterIndex, 6);
    EXPECT_EQ(W().windowTitle(), "Korvane - " + file);
    EXPECT_TRUE(Con().Caret());
}
