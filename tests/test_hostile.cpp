// Files no artist meant: a program binary opened as a picture, an endless line, numbers of a
// hundred digits, thousands of sequences the interpreter does not know, a file of gigabytes.
// Each goes through the real main window's LoadScreen, which must return with a document
// that holds together, and never touch the file it read.
#include "formats/Formats.h"
#include "platform/SysUtils.h"
#include "support/ConsoleTestUtil.h"
#include "support/EditorFixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string KCsi = "\x1b[";

class HostileTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ResetInterpreterState();
        ASSERT_TRUE(Dir.isValid());
    }

    QString WriteFile(const QString& name, const std::string& bytes) {
        const QString path = Dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
        return path;
    }

    // Loads as File > Open does, with the message boxes of the load counted from empty.
    void Load(const QString& path, int entry) {
        Messages.clear();
        W().OpenDialog.FilterIndex = entry;
        W().OpenDialog.FileName = path;
        W().LoadScreen(path);
    }

    // What every load must leave, whatever the file held: the view inside the document, the
    // cursor at the top left, the picture in use and the file at the head of the recent
    // files.
    void ExpectSoundDocument(const QString& path, int entry) {
        const int lines = W().FMaxLines;
        EXPECT_GE(Con().FTopLine, 1);
        EXPECT_LE(Con().FTopLine + Con().FDispLines - 1, std::max(lines, Con().FDispLines));
        EXPECT_EQ(Con().CursorX(), 1);
        EXPECT_EQ(Con().CursorY(), 1);
        EXPECT_TRUE(ScreenInUse);
        EXPECT_EQ(HistoryNames[1], path);
        EXPECT_EQ(HistoryTypes[1], QString::number(entry));
    }

    static QByteArray Digest(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&f);
        return hash.result();
    }

    QTemporaryDir Dir;
};

struct ReaderCase {
    const char* Name;
    int Entry;
};

const ReaderCase KBinaryReaders[] = {{"ANSI", 1}, {"Pipe", 4}, {"Synchronet", 8}};

TEST_F(HostileTest, AProgramBinaryOpensAsAPictureAndStaysUntouched) {
    // This test's own executable, copied: a real ELF file with all its control bytes.
    const QString binary = Dir.filePath("program.ans");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), binary));
    const QByteArray before = Digest(binary);
    ASSERT_FALSE(before.isEmpty());

    // Its text ends at the first byte 0, in the ELF header; the same bytes with every 0
    // turned into 255 make the whole start of the program text.
    QByteArray start;
    {
        QFile f(binary);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        start = f.read(4 << 20);
    }
    start.replace('\0', '\xff');
    const QString noZeros =
        WriteFile("program-without-zeros.ans", std::string(start.constData(), start.size()));
    const QByteArray noZerosBefore = Digest(noZeros);

    for (const ReaderCase& reader : KBinaryReaders) {
        for (const int lines : {25, 1000}) {
            SCOPED_TRACE(std::string(reader.Name) + " in " + std::to_string(lines) + " lines");
            Geometry(lines, 1, 1, 1);
            Load(binary, reader.Entry);
            ExpectSoundDocument(binary, reader.Entry);
            EXPECT_LE(W().LastUsedLine(), 1) << "the text ends in the ELF header";

            Load(noZeros, reader.Entry);
            ExpectSoundDocument(noZeros, reader.Entry);
            for (const platform::TMessageRequest& box : Messages) {
                EXPECT_TRUE(box.Text.startsWith("Unknown ansi command: "))
                    << box.Text.toStdString();
                EXPECT_EQ(box.Caption, "Hi");
            }
        }
    }
    EXPECT_EQ(Digest(binary), before);
    EXPECT_EQ(Digest(noZeros), noZerosBefore);
}

TEST_F(HostileTest, ALineOfTenMegabytesFillsTheScreenAndStops) {
    // Letters in a period that does not divide 80, so that a row cut in the wrong place
    // shows; no letter is a code of the readers below.
    std::string line(10 << 20, ' ');
    for (std::size_t i = 0; i < line.size(); ++i) line[i] = char('a' + i % 23);
    const QString path = WriteFile("endless.ans", line + "\r\n");
    for (const ReaderCase& reader : {ReaderCase{"ANSI", 1}, ReaderCase{"Pipe", 4}}) {
        SCOPED_TRACE(reader.Name);
        Geometry(25, 1, 1, 1);
        Load(path, reader.Entry);
        ExpectSoundDocument(path, reader.Entry);
        // The line wraps row after row; on the last row shown the cursor stays in the last
        // column, which every later byte overwrites.
        for (int row = 1; row <= 24; ++row)
            ASSERT_EQ(LineText(row), line.substr(std::size_t(row - 1) * 80, 80)) << "row " << row;
        EXPECT_EQ(LineText(25), line.substr(24 * 80, 79) + line.back());
        EXPECT_EQ(W().LastUsedLine(), 25);
        EXPECT_TRUE(Messages.empty());
    }
    EXPECT_EQ(QFile(path).size(), qint64(line.size() + 2));
}

struct HugeNumberCase {
    const char* Name;
    std::string Bytes; // written after the cursor is put at column 10, row 5
    int Column, Line;  // where the X that follows lands
    std::uint8_t Attr; // in which colours
};

TEST_F(HostileTest, NumbersOfAHundredDigitsCountAsZero) {
    const std::string nines(100, '9');
    const std::string three = std::string(99, '0') + "3"; // leading zeros keep the value
    const std::vector<HugeNumberCase> cases = {
        {"down", KCsi + nines + "B", 10, 6, 0x07},
        {"up by a padded 3", KCsi + three + "A", 10, 2, 0x07},
        {"right", KCsi + nines + "C", 11, 5, 0x07},
        {"left by the largest number", KCsi + "2147483647D", 1, 5, 0x07},
        {"left by one past it", KCsi + "2147483648D", 9, 5, 0x07},
        {"position", KCsi + nines + ";" + nines + "H", 1, 1, 0x07},
        {"row only", KCsi + "2;" + nines + "f", 1, 2, 0x07},
        {"colours reset", KCsi + "1;33;44m" + KCsi + nines + "m", 10, 5, 0x07},
        {"a colour after a huge one", KCsi + "44m" + KCsi + "1;" + nines + ";32m", 10, 5, 0x02},
        {"twelve huge parameters",
         KCsi + "31m" + KCsi + nines + ";" + nines + ";" + nines + ";" + nines + ";" + nines + ";" +
             nines + ";" + nines + ";" + nines + ";" + nines + ";" + nines + ";" + nines + ";" +
             nines + "m",
         10, 5, 0x07},
    };
    for (const HugeNumberCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetInterpreterState();
        const QString path =
            WriteFile("numbers.ans", KCsi + "5;10H" + c.Bytes + "X" + KCsi + "0m\r\n");
        Load(path, 1);
        ExpectSoundDocument(path, 1);
        EXPECT_TRUE(Messages.empty());
        int foundColumn = 0, foundLine = 0;
        for (int line = 1; line <= 25; ++line) {
            for (int x = 1; x <= 80; ++x) {
                if (Con().FBuffer[line].Cells[x].Ch == 'X') {
                    foundColumn = x;
                    foundLine = line;
                }
            }
        }
        EXPECT_EQ(foundColumn, c.Column);
        EXPECT_EQ(foundLine, c.Line);
        if (foundLine > 0) {
            EXPECT_EQ(int(Con().FBuffer[foundLine].Cells[foundColumn].Attr), int(c.Attr));
        }
    }

    // An erase with a hundred digits is the erase with 0: to the end of the screen.
    const QString path = WriteFile("erase.ans", "ABCDEF\r\nGHI\r\n" + KCsi + "1;3H" + KCsi + nines +
                                                    "J" + KCsi + nines + "K\r\n");
    Load(path, 1);
    EXPECT_EQ(LineText(1), "AB");
    EXPECT_EQ(LineText(2), "");
}

TEST_F(HostileTest, TenThousandUnknownSequencesAskTenThousandTimesAndGoOn) {
    // The interpreter shows a box for every sequence it does not know; the load goes on
    // after each box is answered.
    const char finals[] = "XYZ!@a";
    std::string bytes;
    for (int i = 0; i < 10000; ++i) {
        bytes += KCsi + std::to_string(i) + finals[i % 6];
        if (i % 500 == 499) bytes += "\r\n";
    }
    bytes += "END\r\n";
    Geometry(100, 1, 1, 1);
    const QString path = WriteFile("unknown.ans", bytes);
    Load(path, 1);
    ExpectSoundDocument(path, 1);
    ASSERT_EQ(Messages.size(), 10000u);
    for (std::size_t i = 0; i < Messages.size(); ++i) {
        ASSERT_EQ(Messages[i].Text, QStringLiteral("Unknown ansi command: ") + finals[i % 6])
            << "box " << i;
        ASSERT_EQ(Messages[i].Caption, "Hi");
    }
    EXPECT_EQ(LineText(21), "END");
    EXPECT_EQ(W().LastUsedLine(), 21);
}

TEST_F(HostileTest, AFileOfGigabytesLoadsItsFirstLines) {
    // Thirty lines, then a hole up to past 2 GiB (offsets beyond 32 bits), then a SAUCE
    // record at the very end. Only the lines the document holds are read.
    const QString path = Dir.filePath("huge.ans");
    std::string head;
    for (int i = 1; i <= 30; ++i) head += "line " + std::to_string(i) + "\r\n";
    std::string record = "SAUCE00";
    record.resize(128, ' ');
    record[104] = 0; // no comment lines
    const off_t size = (off_t(1) << 31) + (1 << 20);
    {
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const bool sparse = ::ftruncate(fd, size) == 0;
        EXPECT_EQ(::pwrite(fd, head.data(), head.size(), 0), ssize_t(head.size()));
        EXPECT_EQ(::pwrite(fd, "\x1a", 1, size - 129), 1);
        EXPECT_EQ(::pwrite(fd, record.data(), record.size(), size - 128), 128);
        ::close(fd);
        if (!sparse) GTEST_SKIP() << "the file system holds no file of this size";
    }
    ASSERT_EQ(QFile(path).size(), qint64(size));

    for (const ReaderCase& reader : {ReaderCase{"ANSI", 1}, ReaderCase{"Synchronet", 8}}) {
        SCOPED_TRACE(reader.Name);
        Geometry(25, 1, 1, 1);
        Load(path, reader.Entry);
        ExpectSoundDocument(path, reader.Entry);
        for (int i = 1; i <= 25; ++i) EXPECT_EQ(LineText(i), "line " + std::to_string(i));
        EXPECT_EQ(Con().FTopLine, 1);
    }
    // In a long document the text ends at the hole, whose bytes are all 0.
    Geometry(1000, 1, 1, 1);
    Load(path, 1);
    ExpectSoundDocument(path, 1);
    EXPECT_EQ(W().LastUsedLine(), 30);
    EXPECT_EQ(Con().FTopLine, 6);
}

} // namespace
