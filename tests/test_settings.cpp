// The recent-files list, its menu items and the settings file, through the real main window.
// Each test has its own configuration folder; the settings file is written before the window
// is created when a test needs one, and read back byte for byte after a close.
#include "platform/Application.h"
#include "platform/FileDialogs.h"
#include "platform/SafeFile.h"
#include "support/FileTestUtil.h"
#include "window/MainForm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

using filetest::ReadAll;
using filetest::WriteAll;

namespace {

// A settings file holding the ten keys as given and the folder.
QByteArray SettingsText(const std::vector<std::pair<QString, QString>>& entries,
                        const QString& dir) {
    // Tests compare this text byte for byte with the file a close writes, so key order, CRLF line
    // ends and the blank line after a section are all part of the expectation.
    QByteArray out = "[prevfile]\r\n";
    for (int k = 1; k <= 5; ++k) {
        // Slots past the end of the list become empty pairs. With two entries, file3 to file5 and
        // their type keys still appear, with nothing after the equals sign.
        const auto& e = k <= int(entries.size()) ? entries[k - 1] : std::pair<QString, QString>{};
        out += "file" + QByteArray::number(k) + "=" + e.first.toUtf8() + "\r\n";
        out += "file" + QByteArray::number(k) + "type=" + e.second.toUtf8() + "\r\n";
    }
    out += "\r\n[initialdir]\r\ndir=" + dir.toUtf8() + "\r\n\r\n";
    return out;
}

} // namespace

// The order within a test matters: SetUp points the configuration at a fresh folder, the test
// writes its settings file if it needs one, and Open then creates the window that reads it. Close
// leaves the window object alive, so a test can still ask it for its state afterwards.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Config.isValid());
        ASSERT_TRUE(Work.isValid());
        // Must come before the window is created and before IniPath is called, since both derive
        // their folder from this variable.
        qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
        // Recording the message and answering Ok at once keeps a modal box from stopping the run.
        // The lambda holds this fixture's address, so TearDown has to remove it.
        platform::SetMessageHook([this](const platform::TMessageRequest& r) {
            Messages.push_back(r);
            return platform::TMsgResult::Ok;
        });
        platform::SetInputHook([](const QString&, const QString&, QString&) { return false; });
        platform::SetFileDialogHook([](platform::TFileDialog&, bool) { return false; });
        platform::Application::Instance().ResetForTests();
    }

    void TearDown() override {
        // The window is destroyed while the hooks are still installed, so a message raised on its
        // way out still lands in Messages instead of opening a real box.
        FWindow.reset();
        platform::SetMessageHook(nullptr);
        platform::SetInputHook(nullptr);
        platform::SetFileDialogHook(nullptr);
        platform::Application::Instance().ResetForTests();
    }

    // Where the window will look for its settings (it takes the same configuration folder).
    QString IniPath() const {
        return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/korvane.ini";
    }

    TfrmDavoVavu& Open() {
        FWindow = std::make_unique<TfrmDavoVavu>();
        // Guards the other checks: if the window used a different folder, the tests would compare
        // a file it never wrote and could touch the user's own settings.
        EXPECT_EQ(ProgramDir + "korvane.ini", IniPath());
        EXPECT_TRUE(ProgramDir.startsWith(Config.path()));
        return *FWindow;
    }

    // Closes the window as the user does; the program's end is undone for the next test.
    void Close() {
        // Closing makes the window write its settings, but FWindow still owns the object until
        // TearDown.
        FWindow->close();
        platform::Application::Instance().ResetForTests();
    }

    // Slot 0 is a null placeholder so that an index here matches the numbering of HistoryNames and
    // of the file1 to file5 keys. Loops must therefore start at 1.
    std::array<QAction*, 6> Items() {
        return {nullptr,         FWindow->file11, FWindow->file21,
                FWindow->file31, FWindow->file41, FWindow->file51};
    }
    // The captions of the visible items, in order.
    QStringList VisibleItems() {
        QStringList out;
        // An action's visible flag is its own, so it can be read without showing the window or
        // opening the menu.
        for (int k = 1; k <= 5; ++k)
            if (Items()[k]->isVisible()) out.append(Items()[k]->text());
        return out;
    }
    // Reads the list itself, empty slots included, so a gap in the middle shows here even when the
    // menu hides what follows it.
    QStringList Names() const {
        QStringList out;
        for (int k = 1; k <= 5; ++k) out.append(HistoryNames[k]);
        return out;
    }
    QStringList Types() const {
        QStringList out;
        for (int k = 1; k <= 5; ++k) out.append(HistoryTypes[k]);
        return out;
    }
    // Messages grows through the whole test, so the result covers every error since SetUp unless
    // the test clears it first.
    QStringList ErrorTexts() const {
        QStringList out;
        for (const auto& m : Messages)
            if (m.Icon == platform::TMsgIcon::Error) out.append(m.Text);
        return out;
    }

    QTemporaryDir Config;
    // Picture files live apart from the settings, so a listing of the configuration folder shows
    // only what the settings code left there.
    QTemporaryDir Work;
    std::vector<platform::TMessageRequest> Messages;
    std::unique_ptr<TfrmDavoVavu> FWindow;
};

TEST_F(Settings, WithoutASettingsFileNothingIsListed) {
    TfrmDavoVavu& w = Open();
    EXPECT_FALSE(w.N1->isVisible());
    EXPECT_FALSE(w.ClearHistory1->isEnabled());
    EXPECT_TRUE(VisibleItems().isEmpty());
    EXPECT_TRUE(w.OpenDialog.InitialDir.isEmpty());

    // Files added later show their items, but the separator stays hidden for the whole run.
    w.AddToHistory("/art/a.ans", "1");
    EXPECT_EQ(VisibleItems(), QStringList{"/art/a.ans"});
    EXPECT_TRUE(w.ClearHistory1->isEnabled());
    EXPECT_FALSE(w.N1->isVisible());

    // The close writes the file in the layout of a new one.
    w.OpenDialog.InitialDir = "/art";
    Close();
    EXPECT_EQ(ReadAll(IniPath()), SettingsText({{"/art/a.ans", "1"}}, "/art"));
    // Starting without a settings file and creating one at close are both normal, so neither may
    // raise a message.
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Settings, LoadShowsTheLeadingRunAndKeepsTheGapAtClose) {
    const QByteArray text =
        SettingsText({{"/art/one.ans", "1"}, {"", ""}, {"/art/three.bbs", "4"}}, "/art/");
    WriteAll(IniPath(), text);
    TfrmDavoVavu& w = Open();
    // The menu stops at the first empty slot: slot 2 is empty, so the path in slot 3 gets no item
    // although it stays in the list.
    EXPECT_EQ(VisibleItems(), QStringList{"/art/one.ans"});
    EXPECT_TRUE(w.N1->isVisible());
    EXPECT_TRUE(w.ClearHistory1->isEnabled());
    EXPECT_EQ(Names(), QStringList({"/art/one.ans", "", "/art/three.bbs", "", ""}));
    EXPECT_EQ(Types(), QStringList({"1", "", "4", "", ""}));
    EXPECT_EQ(w.OpenDialog.InitialDir, QString("/art")); // without the trailing separator

    Close();
    // The only difference from the text read at start is the folder, which comes back as /art
    // instead of /art/.
    EXPECT_EQ(ReadAll(IniPath()),
              SettingsText({{"/art/one.ans", "1"}, {"", ""}, {"/art/three.bbs", "4"}}, "/art"));
}

TEST_F(Settings, HandAddedKeysSurviveAClose) {
    WriteAll(IniPath(), "; my notes\r\n"
                        "[mine]\r\n"
                        "colour = red\r\n"
                        "\r\n"
                        "[prevfile]\r\n"
                        "file1=/a.ans\r\n"
                        "note=kept\r\n"
                        "file1type=1\r\n"
                        "[initialdir]\r\n"
                        "dir=/\r\n");
    TfrmDavoVavu& w = Open();
    EXPECT_EQ(w.OpenDialog.InitialDir, QString("/")); // the root keeps its separator
    Close();
    // Unknown sections and keys keep their places, as note does between file1 and file1type, while
    // keys that were absent are appended at the end of their section. The comment line is not
    // carried over, and the spaces around the equals sign go.
    EXPECT_EQ(ReadAll(IniPath()), QByteArray("[mine]\r\n"
                                             "colour=red\r\n"
                                             "\r\n"
                                             "[prevfile]\r\n"
                                             "file1=/a.ans\r\n"
                                             "note=kept\r\n"
                                             "file1type=1\r\n"
                                             "file2=\r\n"
                                             "file2type=\r\n"
                                             "file3=\r\n"
                                             "file3type=\r\n"
                                             "file4=\r\n"
                                             "file4type=\r\n"
                                             "file5=\r\n"
                                             "file5type=\r\n"
                                             "\r\n"
                                             "[initialdir]\r\n"
                                             "dir=/\r\n"
                                             "\r\n"));
}

// AddToHistory on the list a..e (types 1..5).
struct THistoryCase {
    const char* Name;
    const char* Type;
    // The whole list expected after the call, in slot order, with the types in the same order
    // below.
    QStringList Names;
    QStringList Types;
    // False when the path already heads the list: the order does not change, so the captions have
    // nothing new to show.
    bool MenuRefreshed;
};

// The test library finds this through the type's namespace, so it has to stay beside THistoryCase.
// It makes a failing case readable by name.
void PrintTo(const THistoryCase& c, std::ostream* os) {
    *os << c.Name << " type " << c.Type;
}

class SettingsHistory : public Settings, public ::testing::WithParamInterface<THistoryCase> {};

TEST_P(SettingsHistory, AddToHistoryOrder) {
    const THistoryCase& c = GetParam();
    WriteAll(IniPath(),
             SettingsText({{"/a", "1"}, {"/b", "2"}, {"/c", "3"}, {"/d", "4"}, {"/e", "5"}}, "/"));
    TfrmDavoVavu& w = Open();
    // A mark on the first item tells whether the menu was rebuilt.
    w.file11->setText("mark");
    w.AddToHistory(c.Name, c.Type);
    EXPECT_EQ(Names(), c.Names);
    EXPECT_EQ(Types(), c.Types);
    // The list is full in every case, so the visible captions must equal all five names. Otherwise
    // the mark must survive, which proves the items were not touched.
    if (c.MenuRefreshed)
        EXPECT_EQ(VisibleItems(), c.Names);
    else
        EXPECT_EQ(w.file11->text(), QString("mark"));
    EXPECT_TRUE(w.N1->isVisible());
}

// A known path moves to the front and only the entries above it shift: /c leaves slot 3, /a and /b
// go down one, /d and /e stay. An unknown path shifts all of them, and /e drops off the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsHistory,
    ::testing::Values(
        // Saved again to the first entry's path in another format: only the type changes.
        THistoryCase{"/a", "3", {"/a", "/b", "/c", "/d", "/e"}, {"3", "2", "3", "4", "5"}, false},
        THistoryCase{"/c", "7", {"/c", "/a", "/b", "/d", "/e"}, {"7", "1", "2", "4", "5"}, true},
        THistoryCase{"/e", "1", {"/e", "/a", "/b", "/c", "/d"}, {"1", "1", "2", "3", "4"}, true},
        THistoryCase{
            "/new", "9", {"/new", "/a", "/b", "/c", "/d"}, {"9", "1", "2", "3", "4"}, true},
        // Letter case makes another file.
        THistoryCase{"/C", "1", {"/C", "/a", "/b", "/c", "/d"}, {"1", "1", "2", "3", "4"}, true}));

TEST_F(Settings, ClearHistoryEmptiesTheFileAndTheMenu) {
    WriteAll(IniPath(), SettingsText({{"/a.ans", "1"}, {"/b.ans", "1"}}, "/art"));
    TfrmDavoVavu& w = Open();
    // Changed only in the window. Finding /pics in the file below shows that clearing writes the
    // current folder too, and does so at once, without a close.
    w.OpenDialog.InitialDir = "/pics";
    w.ClearHistory1Click();

    EXPECT_EQ(ReadAll(IniPath()), QByteArray("[prevfile]\r\n"
                                             "file1=\r\n"
                                             "file1type=\r\n"
                                             "file2=\r\n"
                                             "file2type=\r\n"
                                             "file3=\r\n"
                                             "file3type=\r\n"
                                             "file4=\r\n"
                                             "file4type=\r\n"
                                             "file5=\r\n"
                                             "file5type=\r\n"
                                             "\r\n"
                                             "[initialdir]\r\n"
                                             "dir=/pics\r\n"
                                             "\r\n"));
    EXPECT_TRUE(VisibleItems().isEmpty());
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(Items()[k]->text().isEmpty());
    EXPECT_FALSE(w.ClearHistory1->isEnabled());
    EXPECT_TRUE(w.N1->isVisible()); // left as start-up set it
}

TEST_F(Settings, RecentFileLoadsWithItsReader) {
    const QString file = Work.filePath("c.bbs");
    // The leading code sets the colour and is not shown: the first cell must hold H with attribute
    // 14.
    WriteAll(file, "|14Hi");
    WriteAll(IniPath(), SettingsText({{"/a", "1"}, {"/b", "1"}, {file, "4"}}, "/"));
    TfrmDavoVavu& w = Open();
    w.file31Click();

    EXPECT_TRUE(ErrorTexts().isEmpty()) << ErrorTexts().join('\n').toStdString();
    EXPECT_EQ(w.Con->CellChar(1, 1), 'H');
    EXPECT_EQ(w.Con->CellAttr(1, 1), 14);
    EXPECT_EQ(w.OpenDialog.FileName, file);
    // The stored type and this index use different numberings. Type 4 is an entry of the open
    // list, and after a load the index holds the matching save format, here 6.
    EXPECT_EQ(w.OpenDialog.FilterIndex, 6);
    EXPECT_EQ(w.OpenDialog.InitialDir, Work.path());
    EXPECT_EQ(w.windowTitle(), "Korvane - " + file);
    // A successful load moves the file from slot 3 to the front and pushes /a and /b down one.
    EXPECT_EQ(Names(), QStringList({file, "/a", "/b", "", ""}));
    EXPECT_EQ(Types(), QStringList({"4", "1", "1", "", ""}));
    EXPECT_EQ(VisibleItems(), QStringList({file, "/a", "/b"}));
}

TEST_F(Settings, NonNumericTypeChangesNothing) {
    const QString file = Work.filePath("b.ans");
    WriteAll(file, "Hi");
    WriteAll(IniPath(), SettingsText({{"/a", "1"}, {file, "abc"}}, "/"));
    TfrmDavoVavu& w = Open();
    const QString caption = w.windowTitle();
    w.file21Click();

    // The type is converted before anything else happens, so a bad one leaves the list, the path,
    // the format, the caption and the picture as they were.
    EXPECT_EQ(ErrorTexts(), QStringList{"'abc' is not a valid integer value"});
    EXPECT_EQ(Names(), QStringList({"/a", file, "", "", ""}));
    EXPECT_TRUE(w.OpenDialog.FileName.isEmpty());
    EXPECT_EQ(w.OpenDialog.FilterIndex, 1);
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_EQ(w.Con->CellChar(1, 1), 0);
}

TEST_F(Settings, MissingRecentFileStaysInItsPlace) {
    const QString gone = Work.filePath("gone.bbs");
    WriteAll(IniPath(), SettingsText({{"/a", "1"}, {gone, "4"}}, "/"));
    TfrmDavoVavu& w = Open();
    const QString caption = w.windowTitle();
    w.file21Click();

    EXPECT_EQ(ErrorTexts(), QStringList{"Cannot open file " + gone});
    // Only a load that succeeds moves an entry to the front.
    EXPECT_EQ(Names(), QStringList({"/a", gone, "", "", ""}));
    // The emptied picture is not that file's: no path, so Save cannot write it there.
    EXPECT_TRUE(w.OpenDialog.FileName.isEmpty());
    EXPECT_FALSE(w.mnuSave->isEnabled());
    // Unlike the path and the caption, the format has already been taken from the stored type 4
    // when opening the file fails.
    EXPECT_EQ(w.OpenDialog.FilterIndex, 6);
    EXPECT_EQ(w.windowTitle(), caption);
}

TEST_F(Settings, UnwritableSettingsFileIsReportedAndTheWindowStillCloses) {
    WriteAll(IniPath(), SettingsText({{"/a", "1"}}, "/"));
    TfrmDavoVavu& w = Open();
    // A folder in the settings file's place: no one can create the file.
    ASSERT_TRUE(QFile::remove(IniPath()));
    ASSERT_TRUE(QDir().mkpath(IniPath()));

    // Clear History: the strings are emptied, the items keep their old paths.
    w.ClearHistory1Click();
    EXPECT_EQ(ErrorTexts(), QStringList{"Cannot create file " + IniPath()});
    EXPECT_EQ(Names(), QStringList({"", "", "", "", ""}));
    // The menu still shows the old path because the failed write ended the clearing before the
    // items were refreshed.
    EXPECT_EQ(VisibleItems(), QStringList{"/a"});
    // A click takes its path and type from the list, not from the caption. The type is now empty,
    // so the conversion fails before any file is opened.
    w.file11Click();
    EXPECT_EQ(ErrorTexts().last(), QString("'' is not a valid integer value"));

    // Drops the two errors above, so that the check after the close sees only what the close
    // itself reported.
    Messages.clear();
    // A window that was never shown would count as not visible anyway. Showing it first gives the
    // last check its meaning.
    w.show();
    Close();
    EXPECT_EQ(ErrorTexts(), QStringList{"Cannot create file " + IniPath()});
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Settings, AmpersandInAPathIsShownAsItself) {
    TfrmDavoVavu& w = Open();
    w.AddToHistory("/art/rock&roll.ans", "1");
    // iconText is derived from the caption with the mnemonic marks removed. A single ampersand
    // would vanish here, so this holds only if the caption carries it doubled, as rock&&roll.
    EXPECT_EQ(w.file11->iconText(), QString("/art/rock&roll.ans"));
}

TEST_F(Settings, ARecentPathThatIsNotUtf8OpensAndSurvives) {
    // A file named in an old 8-bit encoding, listed by hand in the settings file.
    const QByteArray name = QFile::encodeName(Work.path()) + "/m\xf6we.ans";
    {
        // The byte F6 followed by w is not valid UTF-8, so the file is created through the system
        // call with its exact bytes instead of a QString path.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "Hi", 2), 2);
        ::close(fd);
    }
    // This file has no initialdir section. The folder checked at the end can only come from the
    // file that was opened.
    const QByteArray text = "[prevfile]\r\nfile1=" + name + "\r\nfile1type=1\r\n\r\n";
    WriteAll(IniPath(), text);
    TfrmDavoVavu& w = Open();
    w.file11Click();
    EXPECT_TRUE(ErrorTexts().isEmpty()) << ErrorTexts().join('\n').toStdString();
    EXPECT_EQ(w.Con->CellChar(1, 1), 'H');

    Close();
    const QByteArray written = ReadAll(IniPath());
    // The name must come back with its original byte, not with a replacement character, or the
    // entry would no longer find its file.
    EXPECT_TRUE(written.startsWith("[prevfile]\r\nfile1=" + name + "\r\nfile1type=1\r\n"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("dir=" + QFile::encodeName(Work.path()) + "\r\n"));
}

TEST_F(Settings, AFailedWriteAtCloseLeavesTheFileAsItWas) {
    const QByteArray text = SettingsText({{"/art/a.ans", "1"}, {"/art/b.ans", "4"}}, "/art");
    WriteAll(IniPath(), text);
    TfrmDavoVavu& w = Open();
    w.AddToHistory("/art/new.ans", "1");
    w.show();
    // A full disk on the way out.
    platform::SetWriteFailure(1, ENOSPC);
    // The failure is armed for the first write, so it strikes as the close saves the settings. The
    // window must close all the same.
    Close();
    // Disarms the failure in case it never fired, so it cannot spill into a later test.
    platform::SetWriteFailure(0, 0);
    EXPECT_EQ(ErrorTexts(), QStringList{"Cannot create file " + IniPath()});
    EXPECT_FALSE(w.isVisible());
    // The old text is intact, without new.ans: the added entry is lost, but the earlier list is
    // not.
    EXPECT_EQ(ReadAll(IniPath()), text);
    // Hidden files are listed too, because a leftover temporary file could have a name starting
    // with a dot.
    EXPECT_EQ(QDir(QFileInfo(IniPath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"korvane.ini"})
        << "no temporary file stays beside it";
}
