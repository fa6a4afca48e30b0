// A save that fails part way (a full disk on the first write, or on a later one) in every
// format the editor writes: the file that was there before is left byte for byte, no
// temporary file stays behind, and the user is told instead of being shown "Saved".
#include "platform/SafeFile.h"
#include "platform/SysUtils.h"
#include "support/ConsoleTestUtil.h"
#include "support/EditorFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

struct FormatCase {
    const char* Name;
    int Format; // save-list number
    bool Picture;
};

const FormatCase KFormats[] = {
    {"ANSI", 1, false},    {"BMP", 2, true},          {"JPEG", 3, true},      {"Sansi", 4, false},
    {"Wildcat", 5, false}, {"Pipe", 6, false},        {"Telegard", 7, false}, {"PCBoard", 8, false},
    {"Adept", 9, false},   {"Synchronet", 10, false}, {"Nexus", 11, false},   {"Ascii", 12, false},
};

class FailedWriteTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ResetInterpreterState();
        // Five rows in changing colours: every text writer writes each row on its own, so a
        // failure can come on the first write or on one after rows already went out.
        for (int line = 1; line <= 5; ++line) {
            Con().MoveCursor(1, line);
            Con().SetForeground(std::uint8_t(line + 8));
            Con().SetBackground(std::uint8_t(line));
            Con().WriteText("row " + std::to_string(line) + " of the new picture");
        }
        W().SetScreenInUse(true);
    }
    void TearDown() override {
        platform::SetWriteFailure(0, 0);
        EditorFixture::TearDown();
    }

    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(FailedWriteTest, ADiskFullOnAnyWriteLeavesThePreviousFile) {
    const QByteArray previous("the picture saved yesterday\r\n\x1b[1;31mwith colours\r\n");
    for (const FormatCase& format : KFormats) {
        // Pictures go out in one write, so only the first can fail.
        for (const int failingWrite : {1, 3}) {
            if (format.Picture && failingWrite > 1) continue;
            for (const bool existed : {true, false}) {
                SCOPED_TRACE(std::string(format.Name) + ", write " + std::to_string(failingWrite) +
                             (existed ? ", over an earlier file" : ", as a new file"));
                QTemporaryDir dir;
                ASSERT_TRUE(dir.isValid());
                const QString path = dir.filePath("picture.file");
                if (existed) {
                    QFile f(path);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(previous);
                }
                W().OpenDialog.FileName = path;
                W().OpenDialog.FilterIndex = format.Format;
                W().SaveDialog.FileName = path;
                const auto names = HistoryNames;
                const auto types = HistoryTypes;
                Messages.clear();

                platform::SetWriteFailure(failingWrite, ENOSPC);
                bool thrown = false;
                try {
                    W().SaveScreen();
                } catch (const platform::EInOutError& e) {
                    // Picture exports end the command with the error; the menu command
                    // shows it.
                    thrown = true;
                    EXPECT_EQ(e.Code, ENOSPC);
                    EXPECT_EQ(std::string(e.what()), std::strerror(ENOSPC));
                }
                platform::SetWriteFailure(0, 0);

                if (existed)
                    EXPECT_EQ(Read(path), previous);
                else
                    EXPECT_FALSE(QFile::exists(path));
                const QStringList expected = existed ? QStringList{"picture.file"} : QStringList{};
                EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                          expected)
                    << "no temporary file may stay behind";

                if (format.Picture) {
                    EXPECT_TRUE(thrown);
                    EXPECT_TRUE(Messages.empty());
                } else {
                    EXPECT_FALSE(thrown);
                    ASSERT_EQ(Messages.size(), 1u) << "one error box, and no Saved box";
                    EXPECT_EQ(Messages[0].Text, QString::fromLocal8Bit(std::strerror(ENOSPC)));
                    EXPECT_EQ(Messages[0].Icon, platform::TMsgIcon::Error);
                }
                EXPECT_EQ(HistoryNames, names);
                EXPECT_EQ(HistoryTypes, types);
                EXPECT_TRUE(Con().Caret()) << "the caret returns after the failure";
            }
        }
    }
}

} // namespace
