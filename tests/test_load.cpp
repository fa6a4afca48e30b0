// Loading files into the real main window: line cutting, the stop at the document's end, the
// view and position after a load, SAUCE records, and a file that cannot be read.
#include "formats/FormatTable.h"
#include "formats/Formats.h"
#include "formats/LineSource.h"
#include "platform/SysUtils.h"
#include "support/ConsoleTestUtil.h"
#include "support/EditorFixture.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Every line the source hands out, pieces joined; also checks that a line's last piece is
// empty only for an empty line.
Lines Cut(TLineSource& source) {
    Lines lines;
    std::string line;
    std::string piece;
    bool lineEnd = false;
    while (source.Next(piece, lineEnd)) {
        line += piece;
        if (lineEnd) {
            EXPECT_TRUE(!piece.empty() || line.empty()) << "line '" << line << "' ends empty";
            lines.push_back(line);
            line.clear();
        }
    }
    EXPECT_TRUE(line.empty()) << "a piece was left without its line end";
    return lines;
}

struct CutCase {
    const char* Name;
    std::string Bytes;
    Lines Expected;
};

TEST(LineSource, CutsLinesTheWayTheFileMeansThem) {
    using namespace std::string_literals;
    const std::vector<CutCase> cases = {
        {"CR LF", "A\r\nB\r\n", {"A", "B"}},
        {"CR alone", "A\rB\r", {"A", "B"}},
        {"LF alone", "A\nB\n", {"A", "B"}},
        {"LF CR is two ends", "A\n\rB", {"A", "", "B"}},
        {"CR CR LF", "A\r\r\nB", {"A", "", "B"}},
        {"last line without an end", "A\r\nB", {"A", "B"}},
        {"empty text", "", {}},
        {"one line end", "\r\n", {""}},
        {"empty lines", "\n\n\n", {"", "", ""}},
        {"stops at byte 0", "A\0B\r\nC"s, {"A"}},
        {"byte 0 at the start", "\0A\r\n"s, {}},
        {"byte 0 after a line end", "A\r\n\0B"s, {"A"}},
        {"byte 0 after CR", "A\r\0\nB"s, {"A"}},
        {"Ctrl-Z is text here", "A\x1a\r\n\x1a", {"A\x1a", "\x1a"}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLineSource whole{std::string_view(c.Bytes)};
        EXPECT_EQ(Cut(whole), c.Expected);
        // A byte at a time: every line end falls on a chunk boundary.
        std::size_t at = 0;
        TLineSource trickle([&](char* buffer, std::size_t) -> std::ptrdiff_t {
            if (at == c.Bytes.size()) return 0;
            *buffer = c.Bytes[at++];
            return 1;
        });
        EXPECT_EQ(Cut(trickle), c.Expected);
        // Pieces of one and two bytes join back into the same lines.
        for (std::size_t piece : {1u, 2u}) {
            TLineSource pieces(std::string_view(c.Bytes), piece);
            EXPECT_EQ(Cut(pieces), c.Expected) << "pieces of " << piece;
        }
    }
}

TEST(LineSource, CountsNoFurtherThanAsked) {
    const std::string bytes = "1\r\n2\r\n3\r\n4\r\n";
    TLineSource all{std::string_view(bytes)};
    EXPECT_EQ(all.CountLines(100), 4);
    TLineSource some{std::string_view(bytes)};
    EXPECT_EQ(some.CountLines(2), 2);
    std::string line;
    ASSERT_TRUE(some.NextLine(line));
    EXPECT_EQ(line, "3");
}

TEST(LineSource, ReportsAReadError) {
    int calls = 0;
    TLineSource failing([&](char* buffer, std::size_t) -> std::ptrdiff_t {
        if (calls++ == 0) {
            std::memcpy(buffer, "A\r\nB", 4);
            return 4;
        }
        return -1;
    });
    std::string line;
    EXPECT_TRUE(failing.NextLine(line));
    EXPECT_FALSE(failing.NextLine(line));
    EXPECT_TRUE(failing.Failed());
}

TEST(ReaderTable, MapsOpenListEntriesToReaders) {
    const TLineReader expected[] = {
        nullptr,          ReadAnsiLine,    ReadSansiLine, ReadWildcatLine,    ReadPipeLine,
        ReadTelegardLine, ReadPCBoardLine, ReadAdeptLine, ReadSynchronetLine, ReadNexusLine,
        ReadAnsiLine,     nullptr,         nullptr};
    for (int entry = 0; entry <= 12; ++entry)
        EXPECT_EQ(ReaderForEntry(TOpenEntry(entry)), expected[entry]) << "entry " << entry;
    EXPECT_EQ(ReaderForEntry(TOpenEntry(-1)), nullptr);
}

// The two numberings are types of their own: one cannot stand for the other.
static_assert(!std::is_convertible_v<TOpenEntry, TSaveFormat>);
static_assert(!std::is_convertible_v<TSaveFormat, TOpenEntry>);
static_assert(!std::is_invocable_v<decltype(&ReaderForEntry), TSaveFormat>);
static_assert(!std::is_invocable_v<decltype(&FormatOfEntry), TSaveFormat>);
static_assert(!std::is_invocable_v<decltype(&OpenEntryOfFormat), TOpenEntry>);

TEST(FormatTable, GivesBothListsTheirEntriesAndNumbersInOrder) {
    const std::vector<std::pair<QString, QString>> open = {
        {"ANSI Files (*.ans)", "*.ANS"}, {"Sansi Files (*.san)", "*.san"},
        {"WildCat (*.bbs)", "*.bbs"},    {"Pipe (*.bbs)", "*.bbs"},
        {"Telegard (*.bbs)", "*.bbs"},   {"PCBoard (*.bbs)", "*.bbs"},
        {"Adept (*.bbs)", "*.bbs"},      {"Synchronet (*.asc)", "*.asc"},
        {"Nexus (*.bbs)", "*.bbs"},      {"Ascii (*.asc)", "*.asc"}};
    const std::vector<std::pair<QString, QString>> save = {
        {"ANSI Files (*.ans)", "*.ans"}, {"BMP Files (*.bmp)", "*.BMP"},
        {"JPEG Files (*.jpg)", "*.JPG"}, {"Sansi Files (*.san)", "*.san"},
        {"Wildcat (*.bbs)", "*.bbs"},    {"Pipe (*.bbs)", "*.bbs"},
        {"Telegard (*.bbs)", "*.bbs"},   {"PCBoard (*.bbs)", "*.bbs"},
        {"Adept (*.bbs)", "*.bbs"},      {"Synchronet (*.asc)", "*.asc"},
        {"Nexus (*.bbs)", "*.bbs"},      {"Ascii (*.asc)", "*.asc"}};
    const char* const extensions[] = {"ans", "bmp", "jpg", "san", "bbs", "bbs",
                                      "bbs", "bbs", "bbs", "asc", "bbs", "asc"};
    auto texts = [](const QList<platform::TFileFilter>& filters) {
        std::vector<std::pair<QString, QString>> t;
        for (const auto& f : filters) t.emplace_back(f.Description, f.Patterns.join(u' '));
        return t;
    };
    EXPECT_EQ(texts(OpenFilters()), open);
    EXPECT_EQ(texts(SaveFilters()), save);
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(DefaultExtension(TSaveFormat(n)), QString::fromLatin1(extensions[n - 1])) << n;
    EXPECT_TRUE(DefaultExtension(TSaveFormat(0)).isEmpty());
    EXPECT_TRUE(DefaultExtension(TSaveFormat(13)).isEmpty());

    // Open entry n is save-list format n + 2, except ANSI; and a text format reads back with
    // the entry it came from. Numbers outside the open list stay ANSI documents.
    for (int entry = 1; entry <= 10; ++entry) {
        const TSaveFormat format = FormatOfEntry(TOpenEntry(entry));
        EXPECT_EQ(int(format), entry == 1 ? 1 : entry + 2) << entry;
        EXPECT_EQ(OpenEntryOfFormat(format), TOpenEntry(entry)) << entry;
    }
    for (const int outside : {-1, 0, 11, 12})
        EXPECT_EQ(FormatOfEntry(TOpenEntry(outside)), TSaveFormat::Ansi) << outside;

    // Exactly the formats that are read back are written as text, with a reader for each.
    for (int n = 1; n <= 12; ++n) {
        const TFormat* f = FormatOf(TSaveFormat(n));
        ASSERT_NE(f, nullptr) << n;
        EXPECT_EQ(f->IsText(), f->OpenNumber != 0) << n;
        EXPECT_EQ(f->Reader != nullptr, f->IsText()) << n;
    }
}

class LoadTest : public EditorFixture {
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
        f.write(bytes.data(), qint64(bytes.size()));
        return path;
    }

    // Loads as File > Open does: entry in FilterIndex, the path in FileName.
    void Load(const QString& path, int entry = 1) {
        W().OpenDialog.FilterIndex = entry;
        W().OpenDialog.FileName = path;
        W().LoadScreen(path);
    }

    static std::string NumberedLines(int n) {
        std::string bytes;
        for (int i = 1; i <= n; ++i) bytes += "L" + std::to_string(i) + "\r\n";
        return bytes;
    }

    QTemporaryDir Dir;
};

TEST_F(LoadTest, StopsAtTheDocumentsLastLine) {
    Load(WriteFile("thirty.ans", NumberedLines(30)));
    for (int line = 1; line <= 25; ++line) EXPECT_EQ(LineText(line), "L" + std::to_string(line));
    EXPECT_EQ(Con().FTopLine, 1);
    EXPECT_EQ(W().XYEdit->text(), "1 / 1");
    EXPECT_EQ(Con().CursorX(), 1);
    EXPECT_EQ(Con().CursorY(), 1);
}

TEST_F(LoadTest, ALongDocumentShowsItsEnd) {
    Geometry(100, 40, 1, 1); // loading while scrolled down still starts at line 1
    Load(WriteFile("sixty.ans", NumberedLines(60)));
    for (int line = 1; line <= 60; ++line) EXPECT_EQ(LineText(line), "L" + std::to_string(line));
    EXPECT_EQ(LineText(61), "");
    EXPECT_EQ(Con().FTopLine, 36);
    EXPECT_EQ(Con().CursorY(), 1);
    EXPECT_EQ(W().XYEdit->text(), "1 / 36");
    // The view was redrawn for the new top line: screen row 1 shows line 36.
    EXPECT_TRUE(consoletest::CellShows(Con().Surface(), 1, 1, 'L', 7, 0));
}

// A picture of lines 160 glyphs wide, more of them than fit: in a 1000-line document the
// rows below the 25 shown wrap as those above them; a 25-line document loads as it always did.
TEST_F(LoadTest, WideLinesWrapBelowTheRowsShown) {
    std::string bytes;
    for (int k = 1; k <= 400; ++k) bytes += consoletest::WideLine(k) + "\r\n";
    const QString path = WriteFile("wide.ans", bytes);
    for (const int lines : {1000, 25}) {
        SCOPED_TRACE(::testing::Message() << lines << " lines");
        Geometry(lines, 1, 1, 1);
        consoletest::MarkBeyondWideLines(Con(), lines);
        Load(path);
        EXPECT_TRUE(consoletest::HoldsWideLines(Con(), lines));
    }
}

TEST_F(LoadTest, AFileOfExactlyMaxLinesLoadsWhole) {
    Geometry(100, 1, 1, 1);
    Load(WriteFile("hundred.ans", NumberedLines(100)));
    EXPECT_EQ(LineText(100), "L100");
    EXPECT_EQ(W().LastUsedLine(), 100);
    EXPECT_EQ(Con().FTopLine, 76);
}

TEST_F(LoadTest, EmptyFilesStillCountAsLoaded) {
    using namespace std::string_literals;
    for (const std::string& bytes : {""s, "\0ABC\r\n"s}) {
        SCOPED_TRACE(bytes.size());
        W().SetScreenInUse(false);
        const QString path = WriteFile("empty.ans", bytes);
        Load(path);
        EXPECT_EQ(W().LastUsedLine(), 0);
        EXPECT_TRUE(ScreenInUse);
        EXPECT_EQ(HistoryNames[1], path);
        EXPECT_EQ(HistoryTypes[1], "1");
        EXPECT_EQ(Con().FTopLine, 1);
    }
}

TEST_F(LoadTest, OneCtrlZEndingALineIsDropped) {
    Load(WriteFile("eof.ans", "A\r\n\x1a"));
    EXPECT_EQ(LineText(1), "A");
    EXPECT_EQ(Con().FBuffer[2].Used, 0) << "the Ctrl-Z line is fed empty";

    Load(WriteFile("two.ans", "AB\x1a\x1a\r\nA\x1a"
                              "B\r\n"));
    EXPECT_EQ(LineText(1), "AB\x1a");
    EXPECT_EQ(LineText(2), "A\x1a"
                           "B");
}

TEST_F(LoadTest, EveryKindOfLineEndLoadsLineByLine) {
    for (const char* end : {"\r", "\n", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        Load(WriteFile("ends.ans", std::string("one") + end + "two" + end + "three" + end));
        EXPECT_EQ(LineText(1), "one");
        EXPECT_EQ(LineText(2), "two");
        EXPECT_EQ(LineText(3), "three");
        EXPECT_EQ(W().LastUsedLine(), 3);
    }
}

TEST_F(LoadTest, AnEntryWithoutAReaderDrawsNothing) {
    Geometry(100, 1, 1, 1);
    for (int entry : {11, 12, 0}) {
        SCOPED_TRACE(entry);
        const QString path = WriteFile("x" + QString::number(entry) + ".ans", NumberedLines(60));
        Load(path, entry);
        EXPECT_EQ(W().LastUsedLine(), 0);
        EXPECT_TRUE(ScreenInUse);
        EXPECT_EQ(HistoryNames[1], path);
        EXPECT_EQ(HistoryTypes[1], QString::number(entry));
        // The lines were still counted for the view.
        EXPECT_EQ(Con().FTopLine, 36);
        EXPECT_EQ(W().OpenDialog.FilterIndex, 1);
    }
}

TEST_F(LoadTest, EntriesBecomeTheDocumentsFormat) {
    const QString path = WriteFile("fmt.asc", "x\r\n");
    const int formatOf[11] = {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int entry = 1; entry <= 10; ++entry) {
        Load(path, entry);
        EXPECT_EQ(W().OpenDialog.FilterIndex, formatOf[entry]) << "entry " << entry;
        EXPECT_EQ(HistoryTypes[1], QString::number(entry));
    }
    EXPECT_EQ(W().OpenDialog.InitialDir, Dir.path());
}

TEST_F(LoadTest, TheColourBoxesShowTheLastColoursGiven) {
    // The reset at the end does not touch the numbers the boxes show.
    Load(WriteFile("yellow.ans", "\x1b[1;33;44mX\x1b[0m\r\n"));
    EXPECT_EQ(W().ComboBoxEx1->currentIndex(), 14);
    EXPECT_EQ(W().ComboBoxEx2->currentIndex(), 1);
    EXPECT_EQ(Con().TextAttr(), 7);
}

TEST_F(LoadTest, ABackgroundBeyondTheBoxLeavesItWithoutAChoice) {
    // PCBoard codes take decimal digits, so a background of 9 is possible.
    Load(WriteFile("nine.bbs", "@X97@hi\r\n"), 6);
    EXPECT_EQ(Con().FBackColor, 9);
    EXPECT_EQ(W().ComboBoxEx2->currentIndex(), -1);
    EXPECT_EQ(W().ComboBoxEx1->currentIndex(), 7);
    EXPECT_TRUE(ScreenInUse);
}

TEST_F(LoadTest, AMissingFileStopsAfterClearing) {
    // A picture on the screen and a known state before the failed load.
    Load(WriteFile("before.ans", "\x1b[1;33mpicture\r\n"));
    const QString caption = W().windowTitle();
    const auto names = HistoryNames;
    const int fore = W().ComboBoxEx1->currentIndex();
    Con().SetForeground(12);
    W().SetScreenInUse(false);

    const QString missing = Dir.filePath("sub/missing.ans");
    W().OpenDialog.FilterIndex = 7;
    W().OpenDialog.FileName = missing;
    try {
        W().LoadScreen(missing);
        FAIL() << "a missing file must end the load";
    } catch (const platform::EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + missing.toStdString());
    }
    // Steps up to the clearing ran...
    EXPECT_EQ(W().OpenDialog.FilterIndex, 9);
    EXPECT_EQ(W().OpenDialog.InitialDir, Dir.filePath("sub"));
    EXPECT_EQ(W().LastUsedLine(), 0);
    EXPECT_EQ(Con().CursorX(), 1);
    EXPECT_EQ(Con().CursorY(), 1);
    EXPECT_EQ(Con().TextAttr(), 7);
    // ...and nothing after them.
    EXPECT_FALSE(ScreenInUse);
    EXPECT_EQ(HistoryNames, names);
    EXPECT_EQ(W().ComboBoxEx1->currentIndex(), fore);
    EXPECT_EQ(W().windowTitle(), caption);
}

TEST_F(LoadTest, AFolderIsNotAFile) {
    EXPECT_THROW(W().LoadScreen(Dir.path()), platform::EFOpenError);
}

TEST_F(LoadTest, OneEndlessLineLoadsAsIfWhole) {
    // Longer than the pieces the ANSI reader takes, ending in a Ctrl-Z that still goes.
    std::string line;
    for (int i = 0; i < 70000; ++i) line.push_back(char('a' + i % 26));
    line += "\x1b[1;1HZ\x1a";
    Geometry(100, 1, 1, 1);
    Load(WriteFile("endless.ans", line + "\r\nnext\r\n"));

    // The same bytes written in one go to the interpreter, as a whole-file reader would.
    TMConsole reference;
    reference.SetScreenSize(80, 25);
    reference.FDispLines = 25;
    reference.Rows = 100;
    reference.SetBackground(0);
    reference.SetForeground(7);
    reference.ClearScreen();
    ResetInterpreterState();
    reference.WriteLine(line.substr(0, line.size() - 1));
    reference.WriteLine("next");
    for (int l = 1; l <= 100; ++l)
        for (int x = 1; x <= 80; ++x)
            ASSERT_EQ(Con().FBuffer[l].Cells[x].Ch, reference.FBuffer[l].Cells[x].Ch)
                << "line " << l << " column " << x;
    for (int l = 1; l <= 100; ++l)
        for (int x = 1; x <= 80; ++x)
            ASSERT_NE(Con().FBuffer[l].Cells[x].Ch, 26) << "line " << l << " column " << x;
}

struct SauceCase {
    const char* File;
    int Lines;
};

TEST_F(LoadTest, ASauceRecordIsNotPartOfThePicture) {
    for (const SauceCase& c : {SauceCase{"sauce_plain.ans", 4}, SauceCase{"sauce_comments.ans", 4},
                               SauceCase{"sauce_no_eof.ans", 4}}) {
        SCOPED_TRACE(c.File);
        Load(QStringLiteral(KORVANE_FIXTURES "/") + c.File);
        EXPECT_EQ(W().LastUsedLine(), c.Lines);
        EXPECT_EQ(LineText(5), "");
        for (int line = 1; line <= 25; ++line) {
            EXPECT_EQ(LineText(line).find("SAUCE"), std::string::npos) << "line " << line;
            EXPECT_EQ(LineText(line).find("COMNT"), std::string::npos) << "line " << line;
            EXPECT_EQ(LineText(line).find('\x1a'), std::string::npos) << "line " << line;
        }
        // The picture itself is all there: the last row's text after its cursor-forward.
        EXPECT_EQ(LineText(4).substr(20), std::string(5, '\0') + "end");
    }
}

TEST_F(LoadTest, WithoutARecordCtrlZIsPictureText) {
    Load(QStringLiteral(KORVANE_FIXTURES "/ctrlz_midline.ans"));
    EXPECT_EQ(LineText(1), "A\x1a"
                           "B");
    EXPECT_EQ(LineText(2), "C\x1a");
    EXPECT_EQ(Con().FBuffer[3].Used, 0);
}

TEST_F(LoadTest, ATruncatedRecordIsPictureText) {
    // "SAUCE00" that is not 128 bytes from the end is just text.
    std::string bytes = "pic\r\nSAUCE00 not a record";
    Load(WriteFile("fake.ans", bytes));
    EXPECT_EQ(LineText(2), "SAUCE00 not a record");
}

} // namespace
