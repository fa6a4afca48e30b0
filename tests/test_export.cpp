// BMP and JPEG export of the real window's screen: sizes, the rows of a scrolled view, the
// pixels read back, the JPEG quality the user's answer gives, and files that cannot be made.
#include "formats/PictureExport.h"
#include "platform/SafeFile.h"
#include "platform/SysUtils.h"
#include "support/ConsoleTestUtil.h"
#include "support/EditorFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// In code page 437 this character fills its cell, so the foreground colour covers all 8 by 12
// pixels and the background cannot show.
constexpr std::uint8_t KFullBlock = 219;

// The export may ask for a JPEG quality, so SetUp puts a hook where the dialog would be. The hook
// logs each question in Asked and replies with Answer; while Answer is empty it plays a user who
// cancels.
class ExportTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ResetInterpreterState();
        ASSERT_TRUE(Dir.isValid());
        W().SetScreenInUse(true);
        platform::SetInputHook(
            [this](const QString& caption, const QString& prompt, QString& value) {
                // Logged before the reply is written: value arrives holding the proposed text and
                // leaves holding the answer, so a later copy would lose the default.
                Asked.push_back({caption, prompt, value});
                if (!Answer) return false;
                value = *Answer;
                return true;
            });
    }

    void TearDown() override {
        // Also reached when an ASSERT ends a test early, so an armed write failure cannot leak
        // into the next test.
        platform::SetWriteFailure(0, 0);
        EditorFixture::TearDown();
    }

    // A whole row of full blocks in one colour, so every pixel of it is that colour.
    void Band(int line, int colour) {
        // Cells count from 1. A colour of 0 to 15 leaves the high four bits of the attribute
        // clear, which means a black background.
        for (int x = 1; x <= KMaxColumns; ++x)
            Con().FBuffer[line].Cells[x] = TScreenCell{KFullBlock, std::uint8_t(colour), 0};
        Con().FBuffer[line].Used = 1;
    }

    // Exports as Save does for a picture document: the path in the open dialog.
    QString Export(int format, const QString& name) {
        const QString path = Dir.filePath(name);
        W().OpenDialog.FileName = path;
        W().OpenDialog.FilterIndex = format;
        // A decoy: an export that took its path from the save dialog would leave the returned path
        // without a file, and the checks on it would fail.
        W().SaveDialog.FileName = Dir.filePath("not-this-one");
        W().SaveScreen();
        return path;
    }

    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Reads a little-endian number from its highest byte down. Width 640 is stored as 80 02 00 00
    // in hex, so v goes 0, 0, 2, then 2 * 256 + 128 = 640. The cast stops a byte such as 80 from
    // being sign-extended over the higher bits. Nothing checks the range, so the caller must know
    // that at + size lies within b.
    static unsigned Le(const QByteArray& b, int at, int size) {
        unsigned v = 0;
        for (int i = size - 1; i >= 0; --i) v = v << 8 | std::uint8_t(b[at + i]);
        return v;
    }

    struct Question {
        QString Caption, Prompt, Default;
    };
    std::vector<Question> Asked;
    std::optional<QString> Answer;
    QTemporaryDir Dir;
};

// The sizes follow from the 8 by 12 pixel cell: 79 columns by 23 rows give 632 by 276.
struct SizeCase {
    int Columns, Shown;
    int Width, Height;
};

TEST_F(ExportTest, TheBitmapIsTheShownScreen) {
    for (const SizeCase& c :
         {SizeCase{80, 25, 640, 300}, SizeCase{79, 23, 632, 276}, SizeCase{80, 50, 640, 600}}) {
        SCOPED_TRACE(testing::Message() << c.Columns << " by " << c.Shown);
        Con().SetScreenSize(std::uint8_t(c.Columns), c.Shown);
        Con().FDispLines = c.Shown;
        W().FMaxLines = c.Shown;
        // Neighbouring rows differ in colour, so a picture that is shifted by a row or upside down
        // fails.
        for (int line = 1; line <= c.Shown; ++line) Band(line, line % 16);
        const QString path = Export(2, QStringLiteral("shot%1.bmp").arg(c.Shown));

        const QByteArray bytes = Read(path);
        // The 14-byte file header and the 40-byte info header must be there before the fields
        // below are read.
        ASSERT_GE(bytes.size(), 54);
        EXPECT_EQ(bytes.left(2), "BM");
        EXPECT_EQ(Le(bytes, 2, 4), unsigned(bytes.size()));
        EXPECT_EQ(Le(bytes, 18, 4), unsigned(c.Width));
        // Rows stored bottom-up have a positive height here; a top-down bitmap holds a negative
        // one and would not match.
        EXPECT_EQ(Le(bytes, 22, 4), unsigned(c.Height));
        EXPECT_EQ(Le(bytes, 28, 2), 4u) << "16 colours, 4 bits a pixel";
        EXPECT_EQ(Le(bytes, 30, 4), 0u) << "uncompressed";

        const QImage image(path);
        ASSERT_EQ(image.size(), QSize(c.Width, c.Height));
        for (int row = 1; row <= c.Shown; ++row)
            EXPECT_TRUE(consoletest::RectIs(image, QRect(0, (row - 1) * 12, c.Width, 12),
                                            consoletest::Palette(row % 16)))
                << "row " << row;
    }
}

TEST_F(ExportTest, AScrolledViewExportsTheRowsItShows) {
    Geometry(100, 36, 1, 1);
    // Line k: a block in column 1 in colour k mod 16 on a background of k mod 8, a letter
    // after it.
    for (int line = 1; line <= 60; ++line) {
        Con().FBuffer[line].Cells[1] = TScreenCell{KFullBlock, std::uint8_t(line % 16), 0};
        for (int x = 2; x <= 80; ++x)
            Con().FBuffer[line].Cells[x] = TScreenCell{0, std::uint8_t((line % 8) << 4 | 15), 0};
        Con().FBuffer[line].Cells[3].Ch = std::uint8_t('A' + line % 26);
        Con().FBuffer[line].Used = 1;
    }
    const QImage image(Export(2, "scrolled.bmp"));
    ASSERT_EQ(image.size(), QSize(640, 300));
    for (int row = 1; row <= 25; ++row) {
        const int line = row + 35;
        SCOPED_TRACE(testing::Message() << "row " << row << " line " << line);
        EXPECT_TRUE(consoletest::RectIs(image, QRect(0, (row - 1) * 12, 8, 12),
                                        consoletest::Palette(line % 16)));
        EXPECT_TRUE(consoletest::RectIs(image, QRect(8, (row - 1) * 12, 8, 12),
                                        consoletest::Palette(line % 8)));
        EXPECT_TRUE(
            consoletest::CellShows(image, 3, row, std::uint8_t('A' + line % 26), 15, line % 8));
    }
    EXPECT_EQ(Con().FTopLine, 36);
}

// Every character in every attribute, backgrounds 8 to 15 included, scrolled and in both
// widths: the bitmap holds the very pixels the console painted.
TEST_F(ExportTest, TheBitmapIsThePaintedSurfacePixelForPixel) {
    for (const int columns : {80, 79}) {
        SCOPED_TRACE(testing::Message() << columns << " columns");
        Con().SetScreenSize(std::uint8_t(columns), 25);
        Geometry(100, 11, 1, 1);
        for (int line = 1; line <= 100; ++line) {
            for (int x = 1; x <= 80; ++x) {
                const int k = line * 80 + x;
                Con().FBuffer[line].Cells[x] =
                    TScreenCell{std::uint8_t(k % 256), std::uint8_t(k * 7 % 256), 0};
            }
            Con().FBuffer[line].Used = 1;
        }
        const QImage image(Export(2, QStringLiteral("surface%1.bmp").arg(columns)));
        const QImage shown = ScreenPicture(Con());
        ASSERT_EQ(image.size(), QSize(columns * 8, 300));
        ASSERT_EQ(shown.size(), image.size());
        // Setting the alpha byte on both sides leaves only red, green and blue to compare. ASSERT
        // stops at the first wrong pixel instead of reporting up to 192000 of them.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixel(x, y) | 0xff000000u, shown.pixel(x, y) | 0xff000000u)
                    << "pixel " << x << ", " << y;
    }
}

TEST_F(ExportTest, TheJpegDecodesToThePicture) {
    // Bands of two rows keep the colours away from the edges of the compressed blocks.
    for (int line = 1; line <= 25; ++line) Band(line, ((line - 1) / 2) % 16);
    const auto names = HistoryNames;
    // Answer is empty here, so the quality question is cancelled and the picture is still written.
    const QString path = Export(3, "shot.jpg");
    const QImage image(path, "JPG");
    ASSERT_EQ(image.size(), QSize(640, 300));
    EXPECT_FALSE(image.isGrayscale());
    for (int band = 0; band < 12; ++band) {
        const QRgb want = ConsolePalette[band];
        for (const int x : {4, 320, 636}) {
            const QRgb got = image.pixel(x, band * 24 + 12);
            EXPECT_NEAR(qRed(got), qRed(want), 32) << "band " << band << " x " << x;
            EXPECT_NEAR(qGreen(got), qGreen(want), 32) << "band " << band << " x " << x;
            EXPECT_NEAR(qBlue(got), qBlue(want), 32) << "band " << band << " x " << x;
        }
    }
    EXPECT_EQ(HistoryNames, names) << "a picture is not a recent file";
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(Con().Caret());
}

// The quality a JPEG file was written at, from its first quantisation table: libjpeg scales
// the standard luminance table, whose first entry is 16.
int DcQuantiser(const QByteArray& jpeg) {
    jpeg_decompress_struct info;
    // The standard handler exits the process on a fatal error, so callers must rule out empty data
    // first.
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    // libjpeg reads straight from this buffer, so jpeg has to outlive info.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // Reading the header has already loaded the tables. The value is copied out because destroying
    // info frees them.
    const int q = info.quant_tbl_ptrs[0] ? info.quant_tbl_ptrs[0]->quantval[0] : -1;
    jpeg_destroy_decompress(&info);
    return q;
}

// Follows libjpeg's integer scaling. Quality 80 gives scale 40 and (640 + 50) / 100 = 6; 75 gives
// 8. Quality 100 comes to 0 and is raised to 1, while quality 1 comes to 800 and is cut to 255,
// the most a baseline table holds. Quality must not be 0, which would divide by zero.
int ExpectedDcQuantiser(int quality) {
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    return std::clamp((16 * scale + 50) / 100, 1, 255);
}

struct QualityCase {
    std::optional<QString> Answer; // nullopt: Cancel
    int Quality;
};

TEST_F(ExportTest, TheQualityAnswer) {
    Band(1, 14);
    // Whole numbers outside 1 to 100 move to the nearer end, while text that is not entirely a
    // number falls back to 75, as Cancel does.
    const std::vector<QualityCase> cases = {
        {QString("80"), 80}, {QString("150"), 100}, {QString("100"), 100}, {QString("0"), 1},
        {QString("-5"), 1},  {QString("1"), 1},     {QString("abc"), 75},  {QString("80%"), 75},
        {QString(""), 75},   {QString("$50"), 75},  {std::nullopt, 75},
    };
    for (const QualityCase& c : cases) {
        SCOPED_TRACE(c.Answer ? c.Answer->toStdString() : std::string("Cancel"));
        Answer = c.Answer;
        Asked.clear();
        const QByteArray jpeg = Read(Export(3, "q.jpg"));
        ASSERT_EQ(Asked.size(), 1u);
        EXPECT_EQ(Asked[0].Caption, "Enter JPEG Quality");
        EXPECT_EQ(Asked[0].Prompt, "Enter JPEG Quality (1..100%)");
        EXPECT_EQ(Asked[0].Default, "75");
        ASSERT_FALSE(jpeg.isEmpty()) << "Cancel does not stop the export";
        EXPECT_EQ(DcQuantiser(jpeg), ExpectedDcQuantiser(c.Quality));
        EXPECT_EQ(JpegQualityFromText(c.Answer.value_or("75")), c.Quality);
    }
}

TEST_F(ExportTest, APictureThatCannotBeCreated) {
    for (int format : {2, 3}) {
        SCOPED_TRACE(format);
        const auto names = HistoryNames;
        // The folder is never created, so the file cannot be either.
        const QString path = Dir.filePath("missing/shot.pic");
        W().OpenDialog.FileName = path;
        W().OpenDialog.FilterIndex = format;
        try {
            W().SaveScreen();
            ADD_FAILURE() << "the export must end with an error";
        } catch (const platform::EFCreateError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create file " + path.toStdString());
        }
        EXPECT_TRUE(Con().Caret()) << "the caret returns after the error";
        EXPECT_EQ(HistoryNames, names);
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST_F(ExportTest, AFailedWriteKeepsTheOldPicture) {
    for (int format : {2, 3}) {
        SCOPED_TRACE(format);
        const QString path = Dir.filePath("old.pic");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old picture");
        }
        W().OpenDialog.FileName = path;
        W().OpenDialog.FilterIndex = format;
        platform::SetWriteFailure(1, ENOSPC);
        try {
            W().SaveScreen();
            ADD_FAILURE() << "the export must end with an error";
        } catch (const platform::EInOutError& e) {
            EXPECT_EQ(std::string(e.what()), std::strerror(ENOSPC));
        }
        EXPECT_EQ(Read(path), "old picture");
        // Hidden files are listed too, so a leftover temporary file beside the picture would show
        // up.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.pic"});
        EXPECT_TRUE(Con().Caret());
    }
}

} // namespace
