// One picture saved by the real window in each of the ten text formats and opened again with
// that format's own reader, compared cell by cell. The picture holds every foreground on every
// background the console keeps, full 80-column rows (the last one too), rows of blanks, empty
// cells and a first row of black on grey; its text holds no character that starts a code in
// any of the formats. What may differ is only what a format cannot carry.
#include "formats/FormatTable.h"
#include "support/ConsoleTestUtil.h"
#include "support/EditorFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// What a format keeps of a cell besides its character (an empty cell comes back as a blank in
// every format).
enum class TKept {
    Colours,          // both colours of every cell
    BlankBackgrounds, // ANSI: a blank shows no foreground, so only its background is written
    Nothing,          // Ascii: characters alone, read back in light grey on black
};

struct TRoundTrip {
    TSaveFormat Format;
    const char* Name;
    TKept Kept;
};

const TRoundTrip KRoundTrips[] = {
    {TSaveFormat::Ansi, "ANSI", TKept::BlankBackgrounds},
    {TSaveFormat::Sansi, "Sansi", TKept::Colours},
    {TSaveFormat::Wildcat, "Wildcat", TKept::Colours},
    {TSaveFormat::Pipe, "Pipe", TKept::Colours},
    {TSaveFormat::Telegard, "Telegard", TKept::Colours},
    {TSaveFormat::PCBoard, "PCBoard", TKept::Colours},
    {TSaveFormat::Adept, "Adept", TKept::Colours},
    {TSaveFormat::Synchronet, "Synchronet", TKept::Colours},
    {TSaveFormat::Nexus, "Nexus", TKept::Colours},
    {TSaveFormat::Ascii, "Ascii", TKept::Nothing},
};

constexpr int KLines = 25;

// Letters, digits and block and line characters: nothing any reader takes as a code.
const std::string KText = "KORVANEkorvane0123456789\xb0\xb1\xb2\xdb\xdc\xdf\xc4\xcd\xba\xfe";

class RoundTripTest : public EditorFixture, public ::testing::WithParamInterface<TRoundTrip> {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ResetInterpreterState();
        ASSERT_TRUE(Dir.isValid());
        Geometry(KLines, 1, 1, 1);
        W().SetScreenInUse(true);
    }

    void Put(int line, int x, std::uint8_t ch, std::uint8_t attr) {
        Con().FBuffer[line].Cells[x].Ch = ch;
        Con().FBuffer[line].Cells[x].Attr = attr;
        Con().FBuffer[line].Used = 1;
    }
    void Put(int line, int x, const std::string& text, std::uint8_t attr) {
        for (const char c : text) Put(line, x++, std::uint8_t(c), attr);
    }

    void DrawPicture() {
        // A bar of black on grey across the first row, blanks and text alike.
        Put(1, 1, std::string(80, ' '), 0x70);
        Put(1, 30, "KORVANE round trip", 0x70);
        // Every foreground on every background, over two full rows and on into a third.
        for (int i = 0; i < 160; ++i) {
            const auto attr = std::uint8_t(((i / 16) % 8) << 4 | (i % 16));
            Put(2 + i / 80, 1 + i % 80, std::uint8_t(KText[std::size_t(i) % KText.size()]), attr);
        }
        for (int i = 0; i < 20; ++i) Put(4, 1 + i, std::uint8_t(KText[std::size_t(i)]), 0x4F);
        // A full row of blanks in changing colours.
        for (int x = 1; x <= 80; ++x) Put(5, x, ' ', std::uint8_t(((x / 7) % 8) << 4 | (x % 16)));
        // Blanks on black before text and after it.
        Put(6, 1, "   x          ", 0x0C);
        // A row that starts in the bright colour the row above ended in, then changes to
        // another bright one, in blanks on blue.
        Put(7, 1, "zz", 0x0C);
        Put(7, 3, std::string(8, ' '), 0x1E);
        // Empty cells between written ones, in their own colours.
        Put(8, 1, "ab", 0x1C);
        Put(8, 3, 0, 0x1C);
        Put(8, 4, "cd", 0x1C);
        Put(8, 6, 0, 0x00);
        Put(8, 7, "e", 0x4E);
        // Line 9 is left empty. The last row is full and ends in blanks on black.
        Put(10, 1, "plain text", 0x07);
        for (int x = 1; x <= 70; ++x)
            Put(11, x, std::uint8_t(KText[std::size_t(x) % KText.size()]),
                std::uint8_t((x % 8) << 4 | (15 - x % 16)));
        Put(11, 71, std::string(10, ' '), 0x07);
    }

    // The last column holding a character, as the writers count a row.
    static int Length(const TScreenLine& line) {
        if (line.Used == 0) return 0;
        for (int x = 80; x >= 1; --x)
            if (line.Cells[x].Ch != 0) return x;
        return 0;
    }

    QTemporaryDir Dir;
};

TEST_P(RoundTripTest, SavedAndOpenedAgainComesBackCellByCell) {
    const TRoundTrip& trip = GetParam();
    DrawPicture();
    std::vector<TScreenLine> picture(Con().FBuffer, Con().FBuffer + KLines + 1);

    const QString path = Dir.filePath(QStringLiteral("picture.txt"));
    W().OpenDialog.FileName = path;
    W().SaveDialog.FileName = path;
    W().OpenDialog.FilterIndex = int(trip.Format);
    W().SaveScreen();
    ASSERT_EQ(Messages.size(), 1u);
    ASSERT_EQ(Messages[0].Text, QStringLiteral("Saved 11 lines to %1").arg(path));

    W().OpenDialog.FilterIndex = int(OpenEntryOfFormat(trip.Format));
    W().LoadScreen(path);
    EXPECT_EQ(W().LastUsedLine(), 11);

    for (int line = 1; line <= KLines; ++line) {
        const int length = Length(picture[std::size_t(line)]);
        for (int x = 1; x <= 80; ++x) {
            SCOPED_TRACE(std::string(trip.Name) + " line " + std::to_string(line) + " column " +
                         std::to_string(x));
            const TScreenCell& was = picture[std::size_t(line)].Cells[x];
            const TScreenCell& now = Con().FBuffer[line].Cells[x];
            if (x > length) {
                // Nothing was written beyond the row's end, and nothing comes back there.
                ASSERT_EQ(now.Ch, 0);
                continue;
            }
            const auto blank = [](std::uint8_t ch) { return ch == 0 ? std::uint8_t(' ') : ch; };
            ASSERT_EQ(blank(now.Ch), blank(was.Ch));
            switch (trip.Kept) {
            case TKept::Colours:
                ASSERT_EQ(now.Attr, was.Attr);
                break;
            case TKept::BlankBackgrounds:
                if (blank(was.Ch) == ' ') {
                    ASSERT_EQ(now.Attr >> 4, was.Attr >> 4);
                } else {
                    ASSERT_EQ(now.Attr, was.Attr);
                }
                break;
            case TKept::Nothing:
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTextFormat, RoundTripTest, ::testing::ValuesIn(KRoundTrips),
                         [](const ::testing::TestParamInfo<TRoundTrip>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
