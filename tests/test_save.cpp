// Saving the real window's picture as ANSI and Ascii files, read back byte for byte: the frame
// (rows, columns, messages, the recent-files list), the ANSI codes, safe replacing of the
// target, and round trips through the loader.
#include "formats/Formats.h"
#include "formats/TextWriter.h"
#include "platform/SafeFile.h"
#include "support/ConsoleTestUtil.h"
#include "support/EditorFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string KAnsiHeader = "\x1b[0m\x1b[2J";

std::string Esc(const std::string& body) {
    return "\x1b[" + body;
}

class SaveTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ResetInterpreterState();
        ASSERT_TRUE(Dir.isValid());
        W().SetScreenInUse(true);
    }
    void TearDown() override {
        platform::SetWriteFailure(0, 0);
        EditorFixture::TearDown();
    }

    // Puts picture cells straight into the buffer, as the pens do.
    void Put(int line, int x, const std::string& text, std::uint8_t attr = 7) {
        for (const char c : text) {
            Con().FBuffer[line].Cells[x].Ch = std::uint8_t(c);
            Con().FBuffer[line].Cells[x].Attr = attr;
            ++x;
        }
        Con().FBuffer[line].Used = 1;
    }

    // Saves as Save does: the document's path in both dialogs, its format in FilterIndex.
    QString Save(int format, const QString& name = QStringLiteral("pic.ans")) {
        const QString path = Dir.filePath(name);
        W().OpenDialog.FileName = path;
        W().OpenDialog.FilterIndex = format;
        W().SaveDialog.FileName = path;
        Messages.clear();
        W().SaveScreen();
        return path;
    }

    static std::string Read(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        const QByteArray bytes = f.readAll();
        return std::string(bytes.constData(), std::size_t(bytes.size()));
    }

    // The ANSI file of a picture, and its Ascii file.
    std::string Ansi() { return Read(Save(1)); }
    std::string Ascii() { return Read(Save(12, QStringLiteral("pic.asc"))); }

    void ExpectSavedBox(int lines, const QString& path) {
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Text, QStringLiteral("Saved %1 lines to %2").arg(lines).arg(path));
        EXPECT_EQ(Messages[0].Caption, "Saved");
        EXPECT_EQ(Messages[0].Icon, platform::TMsgIcon::None);
    }

    // Every colour pair, with blanks on black and on colours, and an empty row.
    void ColourfulPicture() {
        for (int line = 1; line <= 16; ++line)
            for (int x = 1; x <= 64; ++x) {
                const int fore = (x - 1) % 16;
                const int back = (line - 1) % 8;
                const char ch = (x + line) % 5 == 0 ? ' ' : char('A' + (x + line) % 26);
                Put(line, x, std::string(1, ch), std::uint8_t(back << 4 | fore));
            }
        Put(18, 10, "after an empty row", 0x4E);
    }

    QTemporaryDir Dir;
};

TEST_F(SaveTest, AnEmptyPicture) {
    const QString ansi = Save(1);
    EXPECT_EQ(Read(ansi), KAnsiHeader);
    ExpectSavedBox(0, ansi);
    const QString ascii = Save(12, "pic.asc");
    EXPECT_EQ(Read(ascii), "");
    ExpectSavedBox(0, ascii);
}

TEST_F(SaveTest, RowsUpToTheLastUsedLine) {
    Put(3, 1, "abc");
    const QString path = Save(12, "three.asc");
    EXPECT_EQ(Read(path), "\r\n\r\nabc\r\n");
    ExpectSavedBox(3, path);
    EXPECT_EQ(Ansi(), KAnsiHeader + "\r\n\r\nabc\r\n");
}

TEST_F(SaveTest, ColumnsUpToTheLastCharacter) {
    // Cleared cells in another colour after the text do not count; an unwritten cell between
    // written ones is a blank in its own colours.
    Put(1, 1, "AAAA");
    Put(1, 5, std::string(1, '\0'), 0x47);
    Put(1, 6, "B", 0x47);
    for (int x = 7; x <= 80; ++x) Con().FBuffer[1].Cells[x] = TScreenCell{0, 0x10, 0};
    EXPECT_EQ(Ascii(), "AAAA B\r\n");
    EXPECT_EQ(Ansi(), KAnsiHeader + "AAAA" + Esc("41m") + " B\r\n");
    EXPECT_EQ(W().LineLength(1), 6);
    // A line whose flag says it was never used is empty, whatever its cells hold.
    Con().FBuffer[2].Cells[1].Ch = 'x';
    EXPECT_EQ(W().LineLength(2), 0);
}

TEST_F(SaveTest, MenuModeLeavesColumn80Out) {
    Con().SetScreenSize(79, 23);
    Con().FDispLines = 23;
    W().FMaxLines = 23;
    Con().Rows = 23;
    Put(1, 78, "xy");
    Put(1, 80, "Z");
    // Column 79 is the last one: the row is full and has no line end.
    EXPECT_EQ(Ascii(), std::string(77, ' ') + "xy");
    Con().FBuffer[1].Cells[78].Ch = 0;
    Con().FBuffer[1].Cells[79].Ch = 0;
    EXPECT_EQ(Ascii(), "");
}

// The console wraps after a glyph in the last column, so a full row is followed directly by
// the next row's text, and a file whose last row is full ends without a line end.
TEST_F(SaveTest, RowsThatFillEveryColumnHaveNoLineEnd) {
    Put(1, 1, std::string(80, 'x'));
    EXPECT_EQ(Ascii(), std::string(80, 'x'));
    Put(2, 1, "y");
    EXPECT_EQ(Ascii(), std::string(80, 'x') + "y\r\n");
    // The ANSI writer writes out the blanks on black it holds back at a full row's end, as
    // blanks: cursor-forward would stop at the last column.
    Put(1, 71, std::string(10, ' '));
    EXPECT_EQ(Ansi(), KAnsiHeader + std::string(70, 'x') + std::string(10, ' ') + "y\r\n");
    Put(2, 1, std::string(76, 'y') + "    ");
    EXPECT_EQ(Ansi(), KAnsiHeader + std::string(70, 'x') + std::string(10, ' ') +
                          std::string(76, 'y') + "    ");
}

TEST_F(SaveTest, AThousandLines) {
    W().FMaxLines = 1000;
    Con().Rows = 1000;
    Put(1000, 1, "end");
    const QString path = Save(12, "long.asc");
    const std::string bytes = Read(path);
    EXPECT_EQ(bytes.size(), 999 * 2 + 5u);
    EXPECT_EQ(bytes.substr(bytes.size() - 5), "end\r\n");
    ExpectSavedBox(1000, path);
}

TEST_F(SaveTest, ControlBytesAreWrittenRaw) {
    const std::string raw = "\x1b\r\n\x1a\x07\xff";
    Put(1, 1, raw, 0x07);
    EXPECT_EQ(Ascii(), raw + "\r\n");
    EXPECT_EQ(Ansi(), KAnsiHeader + raw + "\r\n");
}

// A format that writes <prev:attr> for every change the frame reports.
class TRecordingCodes : public TTextCodes {
public:
    void AttrChange(std::uint8_t prev, std::uint8_t attr, std::string& row) override {
        row += "<" + std::to_string(prev) + ":" + std::to_string(attr) + ">";
    }
};

TEST_F(SaveTest, TheFrameReportsEveryChangeFromZero) {
    // Attribute 0 first gets no code, 7 does; a row in the colours the last one ended in
    // starts with none.
    Put(1, 1, "ab", 0x00);
    Put(1, 3, "c", 0x07);
    Put(2, 1, "d", 0x07);
    Put(2, 2, "e", 0x1E);
    const QString path = Dir.filePath("frame.txt");
    TRecordingCodes codes;
    EXPECT_TRUE(RunTextWriter(Con(), W().FMaxLines, path, codes));
    EXPECT_EQ(Read(path), "ab<0:7>c\r\nd<7:30>e\r\n");
}

struct CodeCase {
    std::uint8_t Prev;
    std::uint8_t Attr;
    char Ch;
    std::string Written;
    std::uint8_t PrevAfter;
};

TEST(AnsiCodes, OneCellAgainstThePreviousAttribute) {
    const std::vector<CodeCase> cases = {
        {0x07, 0x07, 'a', "a", 0x07},
        {0x07, 0x1E, 'a', Esc("1;33;44m") + "a", 0x1E},
        {0x1E, 0x07, 'a', Esc("0;40m") + "a", 0x07},
        {0x1F, 0x17, 'a', Esc("0;44m") + "a", 0x17},
        {0x07, 0x0F, 'a', Esc("1m") + "a", 0x0F},
        {0x07, 0x0C, ' ', "", 0x07},
        {0x07, 0x1C, ' ', Esc("44m") + " ", 0x17},
        // The rest of the foreground table.
        {0x07, 0x04, 'a', Esc("31m") + "a", 0x04},
        {0x0F, 0x09, 'a', Esc("34m") + "a", 0x09},
        {0x07, 0x0C, 'a', Esc("1;31m") + "a", 0x0C},
        {0x0E, 0x02, 'a', Esc("0;32m") + "a", 0x02},
        {0x1F, 0x12, 'a', Esc("0;32;44m") + "a", 0x12},
        {0x4F, 0x07, 'a', Esc("0;40m") + "a", 0x07},
        {0x07, 0x00, 'a', Esc("30m") + "a", 0x00},
        // Bit 7: the parameter from bits 4 to 6, and a blank there is never held back.
        {0x07, 0x87, ' ', Esc("40m") + " ", 0x87},
        {0x07, 0x97, 'a', Esc("44m") + "a", 0x97},
        {0x07, 0xC7, 'a', Esc("41m") + "a", 0xC7},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "prev " << int(c.Prev) << " attr "
                                        << int(c.Attr) << " ch '" << c.Ch << "'");
        auto codes = MakeAnsiCodes();
        codes->BeginRow();
        std::uint8_t prev = c.Prev;
        std::string row;
        codes->PutCell(std::uint8_t(c.Ch), c.Attr, prev, row);
        EXPECT_EQ(row, c.Written);
        EXPECT_EQ(int(prev), int(c.PrevAfter));
    }
}

TEST_F(SaveTest, BlanksOnBlackAreHeldBack) {
    Put(1, 1, "ab     c");
    Put(2, 1, "ab    c");
    // A pending blank before a colour change is always skipped.
    Put(3, 1, " ");
    Put(3, 2, "X", 0x0C);
    // Blanks on black at a row's end, and a row of nothing else.
    Put(4, 1, "d   ", 0x0C);
    Put(5, 1, "    ");
    // Blanks on another background are written in their colour; the foreground still owed
    // from row 5 is left for a character.
    Put(6, 1, "  ", 0x17);
    EXPECT_EQ(Ansi(), KAnsiHeader + "ab" + Esc("5C") + "c\r\n" + "ab    c\r\n" + Esc("1C") +
                          Esc("1;31m") + "X\r\n" + "d\r\n" + "\r\n" + Esc("44m") + "  \r\n");
    EXPECT_EQ(Ascii(), "ab     c\r\nab    c\r\n X\r\nd   \r\n    \r\n  \r\n");
}

TEST_F(SaveTest, ABlankCarriesOnlyTheBackground) {
    // Foreground change on a blank: nothing until the next character of that colour, and the
    // blank, held back, is skipped before that code.
    Put(1, 1, "a");
    Put(1, 2, " b", 0x0A);
    // Both colours change on a blank: the background alone, the foreground with the letter.
    Put(2, 1, " c", 0x2E);
    EXPECT_EQ(Ansi(), KAnsiHeader + "a" + Esc("1C") + Esc("1;32m") + "b\r\n" + Esc("42m") + " " +
                          Esc("33m") + "c\r\n");
}

TEST_F(SaveTest, ColoursCarryOverRowEnds) {
    Put(1, 1, "ab", 0x1E);
    Put(2, 1, "cd", 0x1E);
    EXPECT_EQ(Ansi(), KAnsiHeader + Esc("1;33;44m") + "ab\r\ncd\r\n");
}

TEST_F(SaveTest, CompletedSavesHeadTheRecentFiles) {
    // Every text format is added with the open-list entry it is read back with.
    const int entryOf[13] = {0, 1, 0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    Put(1, 1, "x");
    for (int format : {1, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        SCOPED_TRACE(format);
        const QString path = Save(format, "doc" + QString::number(format) + ".txt");
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(HistoryNames[1], path);
        EXPECT_EQ(HistoryTypes[1], QString::number(entryOf[format]));
    }
}

TEST_F(SaveTest, ASaveLeavesThePictureAsItWas) {
    Put(2, 3, "keep", 0x1E);
    Con().MoveCursor(7, 4);
    const std::string before(reinterpret_cast<const char*>(Con().FBuffer), sizeof Con().FBuffer);
    Save(1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Con().FBuffer), sizeof Con().FBuffer),
              before);
    EXPECT_EQ(Con().CursorX(), 7);
    EXPECT_EQ(Con().CursorY(), 4);
    EXPECT_TRUE(ScreenInUse);
    EXPECT_TRUE(Con().Caret());
}

TEST_F(SaveTest, AFormatOutsideTheListWritesNothing) {
    for (int format : {0, 13, -1}) {
        const QString path = Save(format, "none.ans");
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(Messages.empty());
        EXPECT_TRUE(Con().Caret());
    }
}

TEST_F(SaveTest, AFileThatCannotBeCreated) {
    Put(1, 1, "x");
    const auto names = HistoryNames;
    const QString path = Save(1, "no/such/folder/pic.ans");
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, QStringLiteral("I/O Error: %1.  File Not Saved.").arg(ENOENT));
    EXPECT_EQ(Messages[0].Caption, "Error Saving");
    EXPECT_EQ(Messages[0].Icon, platform::TMsgIcon::Error);
    EXPECT_EQ(HistoryNames, names);
    EXPECT_TRUE(Con().Caret());
}

TEST_F(SaveTest, AReadOnlyFileIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
    const QString path = Dir.filePath("locked.asc");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    Put(1, 1, "new");
    Save(12, "locked.asc");
    EXPECT_EQ(Read(path), "old");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, QStringLiteral("I/O Error: %1.  File Not Saved.").arg(EACCES));
}

TEST_F(SaveTest, AFailedWriteKeepsTheOldFile) {
    Put(1, 1, "new line one");
    Put(2, 1, "new line two");
    const QString path = Dir.filePath("kept.ans");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the old picture\r\n");
    }
    const auto names = HistoryNames;
    // The header, then the first row, then the failure on the second row.
    platform::SetWriteFailure(3, ENOSPC);
    Save(1, "kept.ans");

    EXPECT_EQ(Read(path), "the old picture\r\n");
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.ans"});
    ASSERT_EQ(Messages.size(), 1u) << "no Saved box after the error";
    EXPECT_EQ(Messages[0].Text, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(Messages[0].Icon, platform::TMsgIcon::Error);
    EXPECT_EQ(HistoryNames, names);
    EXPECT_TRUE(Con().Caret());

    // The switch fired once; the next save goes through.
    Save(1, "kept.ans");
    EXPECT_EQ(Read(path), KAnsiHeader + "new line one\r\nnew line two\r\n");
}

TEST_F(SaveTest, AReplacedFileKeepsItsPermissions) {
    const QString path = Dir.filePath("mode.asc");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(::chmod(native.constData(), 0640), 0);
    Put(1, 1, "x");
    Save(12, "mode.asc");
    EXPECT_EQ(Read(path), "x\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SaveTest, TheSavedBoxShowsAMarkupNameAsItsCharacters) {
    // The real box this time, answered by a timer as the user would answer it.
    platform::SetMessageHook(nullptr);
    const QString name = QStringLiteral("<b><font color=red>pic.ans");
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box is shown";
            return;
        }
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
            format = label->textFormat();
            shown = label->text();
        }
        box->accept();
    });
    Put(1, 1, "x");
    const QString path = Save(1, name);
    EXPECT_EQ(Read(path), KAnsiHeader + "x\r\n");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, "Saved 1 lines to " + path);
}

TEST_F(SaveTest, AnsiBringsThePictureBack) {
    ColourfulPicture();
    const std::vector<TScreenLine> original(Con().FBuffer, Con().FBuffer + 26);
    const QString path = Save(1);
    W().OpenDialog.FilterIndex = 1;
    W().LoadScreen(path);
    for (int line = 1; line <= 25; ++line)
        for (int x = 1; x <= 80; ++x) {
            SCOPED_TRACE(testing::Message() << "line " << line << " column " << x);
            const TScreenCell& was = original[std::size_t(line)].Cells[x];
            const TScreenCell& is = Con().FBuffer[line].Cells[x];
            const bool wasBlank = was.Ch == 0 || was.Ch == ' ';
            ASSERT_EQ(wasBlank, is.Ch == 0 || is.Ch == ' ');
            // A blank shows only its background; anything else its glyph in both colours.
            if (wasBlank) {
                ASSERT_EQ(was.Attr >> 4, is.Attr >> 4);
            } else {
                ASSERT_EQ(was.Ch, is.Ch);
                ASSERT_EQ(was.Attr, is.Attr);
            }
        }
    // Saved again, the file is the same.
    EXPECT_EQ(Read(Save(1, "again.ans")), Read(path));
}

TEST_F(SaveTest, AsciiBringsTheCharactersBack) {
    ColourfulPicture();
    const std::vector<TScreenLine> original(Con().FBuffer, Con().FBuffer + 26);
    const QString path = Save(12, "pic.asc");
    W().OpenDialog.FilterIndex = 10;
    W().LoadScreen(path);
    EXPECT_EQ(W().OpenDialog.FilterIndex, 12);
    for (int line = 1; line <= 25; ++line)
        for (int x = 1; x <= 80; ++x) {
            SCOPED_TRACE(testing::Message() << "line " << line << " column " << x);
            // An unwritten cell inside a row comes back as the blank it was saved as.
            auto shown = [](std::uint8_t ch) { return ch == 0 ? std::uint8_t(' ') : ch; };
            const TScreenCell& is = Con().FBuffer[line].Cells[x];
            ASSERT_EQ(shown(original[std::size_t(line)].Cells[x].Ch), shown(is.Ch));
            if (is.Ch != 0) {
                ASSERT_EQ(is.Attr, 0x07) << "Ascii carries no colour";
            }
        }
    EXPECT_EQ(Read(Save(12, "again.asc")), Read(path));
}

} // namespace
