// The settings file's INI class: reading rules, the order of sections and keys on rewrite,
// the line ends and the layout of a file written from nothing.
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "platform/SysUtils.h"
#include "platform/TextBytes.h"
#include "support/FileTestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

using platform::TIniFile;

using filetest::ReadAll;
using filetest::WriteAll;

// A missing file is not an error: it reads as one with no sections, and a key that is not there
// gives the caller's default, or an empty string when none is passed.
TEST(IniFile, MissingFileReadsEmpty) {
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("none.ini"));
    EXPECT_EQ(ini.ReadString("prevfile", "file1"), QString());
    EXPECT_EQ(ini.ReadString("prevfile", "file1", "fallback"), QString("fallback"));
    EXPECT_TRUE(ini.Sections().isEmpty());
    EXPECT_EQ(ini.Text(), QString());
}

TEST(IniFile, NewFileLayout) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/folder/korvane.ini");
    TIniFile ini(path);
    for (int k = 1; k <= 5; ++k) {
        // Only the first pair gets a value. The empty ones must still come out as lines such as
        // "file2=", not be dropped.
        ini.WriteString("prevfile", QString("file%1").arg(k), k == 1 ? "/art/a.ans" : "");
        ini.WriteString("prevfile", QString("file%1type").arg(k), k == 1 ? "1" : "");
    }
    ini.WriteString("initialdir", "dir", "/art");
    ini.UpdateFile(); // also creates the missing folders

    // Sections and keys come out in the order they were first written, and an empty line follows
    // each section, the last one included.
    EXPECT_EQ(ReadAll(path), QByteArray("[prevfile]\r\n"
                                        "file1=/art/a.ans\r\n"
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
                                        "dir=/art\r\n"
                                        "\r\n"));
}

TEST(IniFile, ReadingRules) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    // Mixed line ends, blanks everywhere, comments, empty lines, a key without "=", a value
    // holding "=", and a section met twice.
    WriteAll(path, "; leading comment\r\n"
                   "  [ prevfile ]  \n"
                   "\n"
                   "  file1  =  /art/my pic.ans  \r"
                   "file1type=4\r\n"
                   "   ;file2=commented out\r\n"
                   "\t\r\n"
                   "[other]\r\n"
                   "a=b=c\r\n"
                   "loose line\r\n"
                   "[PrevFile]\r\n"
                   "file2=second\r\n");
    TIniFile ini(path);
    // Names are trimmed and compared without case, so "[PrevFile]" adds no third entry, and the
    // first spelling met is the one kept.
    EXPECT_EQ(ini.Sections(), QStringList({"prevfile", "other"}));
    // Blanks around key and value go, the one inside "my pic.ans" stays. The lone CR must count as
    // a line end, or the next key would run into this value.
    EXPECT_EQ(ini.ReadString("prevfile", "file1"), QString("/art/my pic.ans"));
    EXPECT_EQ(ini.ReadString("prevfile", "file1type"), QString("4"));
    // The key stands under the second spelling of the section, so this holds only if both blocks
    // were merged and case is ignored for sections and keys alike.
    EXPECT_EQ(ini.ReadString("PREVFILE", "FILE2"), QString("second"));
    // Only the first "=" divides: "a=b=c" is the key a with the value "b=c".
    EXPECT_EQ(ini.ReadString("other", "a"), QString("b=c"));
    EXPECT_EQ(ini.ReadString("other", "loose line"), QString());

    // Written back: comments and empty lines gone, blanks trimmed, the second "[PrevFile]"
    // merged into the first, the loose line kept as it was, CR LF throughout.
    EXPECT_EQ(ini.Text(), QString("[prevfile]\r\n"
                                  "file1=/art/my pic.ans\r\n"
                                  "file1type=4\r\n"
                                  "file2=second\r\n"
                                  "\r\n"
                                  "[other]\r\n"
                                  "a=b=c\r\n"
                                  "loose line\r\n"
                                  "\r\n"));
}

TEST(IniFile, RewriteKeepsOrderAndUnknownKeys) {
    QTemporaryDir dir;
    const QString path = dir.filePath("korvane.ini");
    WriteAll(path, "[mine]\r\n"
                   "colour=red\r\n"
                   "[initialdir]\r\n"
                   "extra=kept\r\n"
                   "dir=/old\r\n"
                   "[prevfile]\r\n"
                   "file3=/c.ans\r\n"
                   "note=hand added\r\n"
                   "\r\n"
                   "[zz]\r\n");
    {
        TIniFile ini(path);
        // Not in the file yet: the new key goes to the end of its section, after "note", not
        // before file3.
        ini.WriteString("prevfile", "file1", "/a.ans");
        // Already there, so the value changes in place and the key keeps its position ahead of
        // "note".
        ini.WriteString("prevfile", "file3", "/b.ans");
        ini.WriteString("initialdir", "dir", "/new");
        // A new section goes after the last one in the file, even after "[zz]", which holds no
        // keys and is kept all the same.
        ini.WriteString("added", "key", "v");
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadAll(path), QByteArray("[mine]\r\n"
                                        "colour=red\r\n"
                                        "\r\n"
                                        "[initialdir]\r\n"
                                        "extra=kept\r\n"
                                        "dir=/new\r\n"
                                        "\r\n"
                                        "[prevfile]\r\n"
                                        "file3=/b.ans\r\n"
                                        "note=hand added\r\n"
                                        "file1=/a.ans\r\n"
                                        "\r\n"
                                        "[zz]\r\n"
                                        "\r\n"
                                        "[added]\r\n"
                                        "key=v\r\n"
                                        "\r\n"));
}

TEST(IniFile, LinesBeforeTheFirstSectionSurvive) {
    TIniFile ini(QString{});
    ini.SetText("orphan=1\n[s]\nk=v\n");
    EXPECT_EQ(ini.ReadString("s", "k"), QString("v"));
    EXPECT_EQ(ini.ReadString("", "orphan"), QString()); // belongs to no section
    EXPECT_EQ(ini.Text(), QString("orphan=1\r\n\r\n[s]\r\nk=v\r\n\r\n"));
}

TEST(IniFile, UnwritableFileThrowsCannotCreate) {
    QTemporaryDir dir;
    // A folder where the file should be: no one, not even an administrator, can create it.
    const QString path = dir.filePath("korvane.ini");
    ASSERT_TRUE(QDir().mkpath(path));
    TIniFile ini(path);
    ini.WriteString("initialdir", "dir", "/x");
    // Caught by hand so that the message can be checked as well. An exception of another type
    // leaves the test body and fails it.
    try {
        ini.UpdateFile();
        ADD_FAILURE() << "no error for a file that cannot be written";
    } catch (const platform::EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path.toStdString());
    }
}

TEST(IniFile, BytesThatAreNotUtf8SurviveARewrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("korvane.ini");
    // Latin-1 in a hand-added value and in a key, a recent path in an old encoding, a lone
    // continuation byte, and UTF-8 text beside them.
    WriteAll(path, "[mine]\r\n"
                   "note=caf\xe9 au lait\r\n"
                   "gr\xfc\xdf=\x80 stray\r\n"
                   "utf8=caf\xc3\xa9\r\n"
                   "[prevfile]\r\n"
                   "file1=/art/m\xf6we.ans\r\n"
                   "file1type=1\r\n");
    TIniFile ini(path);
    // Valid UTF-8 must read as proper text even though other lines of the same file are not UTF-8.
    EXPECT_EQ(ini.ReadString("mine", "utf8"), QString::fromUtf8("caf\xc3\xa9"));
    ini.WriteString("initialdir", "dir", "/art");
    ini.UpdateFile();
    // Raw bytes are compared, since a decoded text could hide a replaced byte. A hex escape in a
    // literal swallows every hex digit after it: "\xf6we" works because w is not one.
    EXPECT_EQ(ReadAll(path), QByteArray("[mine]\r\n"
                                        "note=caf\xe9 au lait\r\n"
                                        "gr\xfc\xdf=\x80 stray\r\n"
                                        "utf8=caf\xc3\xa9\r\n"
                                        "\r\n"
                                        "[prevfile]\r\n"
                                        "file1=/art/m\xf6we.ans\r\n"
                                        "file1type=1\r\n"
                                        "\r\n"
                                        "[initialdir]\r\n"
                                        "dir=/art\r\n"
                                        "\r\n"));
    // A value read and written back through the program keeps its bytes as well.
    TIniFile again(path);
    // The byte that is not UTF-8 has to survive inside the QString itself, because that string is
    // all WriteString gets.
    const QString old = again.ReadString("prevfile", "file1");
    again.WriteString("prevfile", "file2", old);
    EXPECT_TRUE(again.Bytes().contains("file2=/art/m\xf6we.ans\r\n"));
}

TEST(TextBytes, EveryByteSequenceComesBackAsItWas) {
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        QString Text; // what valid UTF-8 reads as; empty where the bytes are not all valid
    };
    // The strings here reach QByteArray as C strings, which end at the first 0, so a case with a 0
    // byte has to be built as the last one is.
    const TCase cases[] = {
        {"ASCII", "plain /art/pic.ans", "plain /art/pic.ans"},
        {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xa8",
         QString::fromUtf8("\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xa8")},
        {"Latin-1", "caf\xe9", {}},
        {"an overlong slash", "\xc0\xaf", {}},
        {"an encoded surrogate", "\xed\xa0\x80", {}},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", {}},
        {"a sequence cut off", "ab\xe2\x82", {}},
        {"a stray continuation", "\x80\xbf", {}},
        {"every byte",
         [] {
             QByteArray all;
             for (int i = 0; i < 256; ++i) all.append(char(i));
             return all;
         }(),
         {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString text = platform::DecodeKeepingBytes(c.Bytes);
        EXPECT_EQ(platform::EncodeKeepingBytes(text), c.Bytes);
        // For bytes that are not valid UTF-8 only the round trip is checked; how they look as text
        // is left open.
        if (!c.Text.isEmpty()) {
            EXPECT_EQ(text, c.Text);
        }
    }
}

TEST(IniFile, AFailedWriteLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("korvane.ini");
    const QByteArray old = "[prevfile]\r\nfile1=/old.ans\r\nfile1type=1\r\n\r\n";
    WriteAll(path, old);
    TIniFile ini(path);
    ini.WriteString("prevfile", "file1", "/new.ans");
    // Set only now, after the old file is on disk, so that the failure meets the save and not the
    // preparation.
    platform::SetWriteFailure(1, ENOSPC);
    // A failed write reaches the caller as the same exception as a file that cannot be created.
    // EXPECT and not ASSERT, so the reset below runs even when nothing is thrown.
    EXPECT_THROW(ini.UpdateFile(), platform::EFCreateError);
    // The failure is set through a free function, not on ini, so it is cleared here before
    // anything else writes.
    platform::SetWriteFailure(0, 0);
    EXPECT_EQ(ReadAll(path), old);
    // Hidden files are listed too, so a temporary file left behind by the failed save would show
    // up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"korvane.ini"});
}
