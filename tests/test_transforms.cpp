// The four commands of Image > Transform, chosen through their menu items on the real main
// window: which cells each moves or recolours in documents of every size, what stays, where the
// cursor and the view end up, and what the screen shows afterwards.
#include "support/ConsoleTestUtil.h"
#include "support/EditorFixture.h"
#include "tools/Transforms.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Buffer = std::vector<TScreenLine>;

bool SameLine(const TScreenLine& a, const TScreenLine& b) {
    return std::memcmp(&a, &b, sizeof(TScreenLine)) == 0;
}

class TransformTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        W().SetScreenInUse(true);
    }

    struct Command {
        const char* Caption;
        QAction* TfrmDavoVavu::*Item;
    };
    static constexpr Command KFlipLines{"Flip &Horizontal", &TfrmDavoVavu::Flip1};
    static constexpr Command KMirror{"Flip &Vertical", &TfrmDavoVavu::ColorInvert1};
    static constexpr Command KInvertFore{"Invert &Foreground", &TfrmDavoVavu::InvertColors1};
    static constexpr Command KInvertBack{"Invert &Background", &TfrmDavoVavu::InvertBackground1};

    void Choose(const Command& command) { (W().*command.Item)->trigger(); }

    // All 1000 lines filled (also those beyond the document, which must stay as they are),
    // with empty cells, blanks, blink-bit backgrounds and every third line never used.
    void BusyPicture() {
        consoletest::FillPicture(Con());
        for (int l = 1; l <= KMaxLines; ++l) {
            TScreenLine& line = Con().FBuffer[l];
            line.Used = l % 3 != 0;
            line.Cells[l % 80 + 1].Ch = 0;
            line.Cells[(l * 7) % 80 + 1].Ch = 32;
            line.Cells[(l * 11) % 80 + 1].Attr |= 0x80;
        }
    }

    Buffer Snapshot() { return Buffer(Con().FBuffer, Con().FBuffer + KMaxLines + 1); }

    // Line l of the buffer holds what line `from` of `before` held.
    ::testing::AssertionResult LineIs(int l, const Buffer& before, int from) {
        if (SameLine(Con().FBuffer[l], before[std::size_t(from)]))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "line " << l << " does not hold the former line " << from;
    }

    void Put(int line, int column, std::uint8_t ch, std::uint8_t attr) {
        Con().FBuffer[line].Cells[column] = {ch, attr, 0};
        Con().FBuffer[line].Used = 1;
    }
};

TEST_F(TransformTest, CaptionsOrderAndTheSubmenuFollowTheScreen) {
    std::vector<std::string> captions;
    for (QAction* a : W().transform1->actions()) captions.push_back(a->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"Flip &Horizontal", "Flip &Vertical",
                                                  "Invert &Foreground", "Invert &Background"}));
    EXPECT_EQ(W().transform1->title(), "Transform");
    EXPECT_EQ(W().Image1->actions().front(), W().transform1->menuAction());

    // The flips show their pictures in the console's own glyphs: light grey on black.
    const struct {
        QAction* Item;
        std::uint8_t Left, Right;
    } pictures[] = {{W().Flip1, 223, 220}, {W().ColorInvert1, 221, 222}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.Item->text().toStdString());
        const QImage shown = p.Item->icon().pixmap(QSize(16, 12)).toImage();
        ASSERT_EQ(shown.size(), QSize(16, 12));
        EXPECT_TRUE(consoletest::CellShows(shown, 1, 1, p.Left, 7, 0));
        EXPECT_TRUE(consoletest::CellShows(shown, 2, 1, p.Right, 7, 0));
    }
    EXPECT_TRUE(W().InvertColors1->icon().isNull());
    EXPECT_TRUE(W().InvertBackground1->icon().isNull());

    EXPECT_TRUE(W().transform1->menuAction()->isEnabled());
    W().New1->trigger();
    EXPECT_FALSE(W().transform1->menuAction()->isEnabled()) << "New leaves no picture";
    W().SetScreenInUse(true);
    EXPECT_TRUE(W().transform1->menuAction()->isEnabled());
    W().Clear1->trigger();
    EXPECT_FALSE(W().transform1->menuAction()->isEnabled()) << "Clear leaves no picture";
}

TEST_F(TransformTest, EachCommandTwiceRestoresTheDocument) {
    for (int lines : {23, 500, 1000}) {
        for (const Command& command : {KFlipLines, KMirror, KInvertFore, KInvertBack}) {
            SCOPED_TRACE(std::string(command.Caption) + ", " + std::to_string(lines) + " lines");
            Geometry(lines, lines == 1000 ? 600 : 1, 1, 1);
            BusyPicture();
            const Buffer before = Snapshot();
            Choose(command);
            int changed = 0;
            for (int l = 1; l <= KMaxLines; ++l)
                changed += !SameLine(Con().FBuffer[l], before[std::size_t(l)]);
            EXPECT_GE(changed, lines - 1) << "every line of the document takes part";
            Choose(command);
            for (int l = 1; l <= KMaxLines; ++l) EXPECT_TRUE(LineIs(l, before, l));
        }
    }
}

TEST_F(TransformTest, FlipHorizontalReversesEveryLineOfTheDocument) {
    for (int lines : {500, 1000}) {
        SCOPED_TRACE(std::to_string(lines) + " lines");
        Geometry(lines, 300, 1, 1);
        BusyPicture();
        const Buffer before = Snapshot();
        Choose(KFlipLines);
        for (int l = 1; l <= lines; ++l) EXPECT_TRUE(LineIs(l, before, lines + 1 - l));
        for (int l = lines + 1; l <= KMaxLines; ++l) EXPECT_TRUE(LineIs(l, before, l));
        EXPECT_EQ(Con().FTopLine, 300);
    }
}

TEST_F(TransformTest, ATenLinePictureMovesToTheEndOfAThousandLines) {
    Geometry(1000, 976, 10, 5);
    for (int l = 1; l <= 10; ++l) Put(l, 1, 219, std::uint8_t(l));
    Choose(KFlipLines);
    for (int l = 1; l <= 990; ++l) {
        EXPECT_EQ(Con().FBuffer[l].Used, 0) << "line " << l;
        EXPECT_EQ(Con().FBuffer[l].Cells[1].Ch, 0) << "line " << l;
    }
    for (int l = 991; l <= 1000; ++l) {
        EXPECT_EQ(Con().FBuffer[l].Used, 1) << "line " << l;
        EXPECT_EQ(Con().FBuffer[l].Cells[1].Attr, 1001 - l) << "line " << l;
    }
    // The view stays on lines 976..1000, so the picture now fills its last ten rows.
    EXPECT_EQ(Con().FTopLine, 976);
    EXPECT_EQ(CellPixel(1, 15), ConsolePalette[0]);
    EXPECT_EQ(CellPixel(1, 16), ConsolePalette[10]);
    EXPECT_EQ(CellPixel(1, 25), ConsolePalette[1]);
}

TEST_F(TransformTest, FlipVerticalMirrorsWithinTheColumnsInUse) {
    for (int columns : {80, 79}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        if (columns == 79) {
            // Menu mode: 79 columns of 23 lines.
            Con().SetScreenSize(79, 23);
            Con().FDispLines = 23;
            W().FMaxLines = 23;
        }
        BusyPicture();
        // A left half block stays a left half block: characters move as they are.
        Put(2, 1, 221, 0x1E);
        Put(2, 2, 'B', 0x2F);
        Put(2, columns, 219, 0x04);
        const Buffer before = Snapshot();
        Choose(KMirror);
        const int lines = W().FMaxLines;
        for (int l = 1; l <= KMaxLines; ++l) {
            const TScreenLine& now = Con().FBuffer[l];
            const TScreenLine& was = before[std::size_t(l)];
            ASSERT_EQ(now.Used, was.Used) << "line " << l;
            for (int c = 1; c <= KMaxColumns; ++c) {
                const bool moves = l <= lines && c <= columns;
                const TScreenCell& from = was.Cells[moves ? columns + 1 - c : c];
                ASSERT_EQ(now.Cells[c], from) << "line " << l << ", column " << c;
            }
        }
        EXPECT_EQ(Con().FBuffer[2].Cells[columns].Ch, 221);
        EXPECT_EQ(Con().FBuffer[2].Cells[columns - 1].Ch, 'B');
        EXPECT_EQ(CellPixel(1, 2), ConsolePalette[4]) << "the screen shows the mirrored line";
        EXPECT_TRUE(consoletest::CellShows(Con().Surface(), columns, 2, 221, 14, 1));
    }
}

TEST_F(TransformTest, InversionsRecolourEveryCellWithACharacter) {
    struct Case {
        std::uint8_t Ch, Attr, Fore, Back; // the attribute after each inversion
    };
    const Case cases[] = {
        {'x', 0x07, 0x08, 0x77}, // light grey on black: dark grey; on light grey
        {'x', 0x1E, 0x11, 0x6E}, // yellow on dark blue: dark blue; on brown
        {'x', 0x4C, 0x43, 0x3C}, // light red on dark red: dark cyan; on dark cyan
        {219, 0x70, 0x7F, 0x00}, // black on light grey: white; on black
        {32, 0x25, 0x2A, 0x55},  // a blank has a character
        {'x', 0x9E, 0x91, 0x9E}, // background 9 (blink bit): the background stays
        {'x', 0xF0, 0xFF, 0xF0}, // background 15
        {0, 0x1E, 0x1E, 0x1E},   // an empty cell keeps its attribute
        {0, 0x9E, 0x9E, 0x9E},
    };
    const int count = int(std::size(cases));
    for (int columns : {80, 79}) {
        // The cases stand at the left and again against the last column in use; the document
        // runs to 1000 lines with 80 columns and to 23 with 79 (menu mode).
        const std::vector<int> lines =
            columns == 80 ? std::vector<int>{1, 13, 499, 500, 1000} : std::vector<int>{1, 12, 23};
        auto column = [&](int i, bool right) { return right ? columns - 2 * i : 2 * i + 1; };
        for (int invert = 0; invert < 2; ++invert) {
            SCOPED_TRACE(std::string(invert ? "Invert &Background, " : "Invert &Foreground, ") +
                         std::to_string(columns) + " columns");
            if (columns == 80) {
                // The view scrolled into the middle: lines on and off the screen alike.
                Geometry(1000, 490, 1, 1);
            } else {
                Con().SetScreenSize(79, 23);
                Con().FDispLines = 23;
                Con().FTopLine = 1;
                W().FMaxLines = 23;
            }
            Con().ClearScreen();
            // Beyond the columns in use nothing changes.
            Put(1, columns + 1, 'x', 0x1E);
            for (int line : lines)
                for (int i = 0; i < count; ++i)
                    for (bool right : {false, true})
                        Put(line, column(i, right), cases[i].Ch, cases[i].Attr);
            Choose(invert ? KInvertBack : KInvertFore);
            for (int line : lines)
                for (int i = 0; i < count; ++i)
                    for (bool right : {false, true}) {
                        const TScreenCell& cell = Con().FBuffer[line].Cells[column(i, right)];
                        EXPECT_EQ(cell.Ch, cases[i].Ch);
                        EXPECT_EQ(int(cell.Attr), int(invert ? cases[i].Back : cases[i].Fore))
                            << "line " << line << ", column " << column(i, right) << ", attribute "
                            << int(cases[i].Attr);
                    }
            // Cleared cells in between keep attribute 7 and character 0.
            EXPECT_EQ(Con().FBuffer[lines[1]].Cells[2], (TScreenCell{0, 7, 0}));
            EXPECT_EQ(Con().FBuffer[1].Cells[columns + 1], (TScreenCell{'x', 0x1E, 0}));
            const int row = (columns == 80 ? 500 : 12) - Con().FTopLine + 1;
            EXPECT_EQ(CellPixel(7, row), ConsolePalette[invert ? 0 : 15])
                << "the screen shows the new colours";
        }
    }
}

TEST_F(TransformTest, FlipsHomeTheCursorAndInversionsLeaveIt) {
    for (const Command& command : {KFlipLines, KMirror, KInvertFore, KInvertBack}) {
        SCOPED_TRACE(command.Caption);
        Geometry(100, 20, 30, 12);
        Con().SetTextAttr(0x4E);
        W().ComboBoxEx1->setCurrentIndex(14);
        W().ComboBoxEx2->setCurrentIndex(4);
        W().ShowPosition();
        const QString position = W().XYEdit->text();
        Choose(command);
        const bool flip =
            command.Item == &TfrmDavoVavu::Flip1 || command.Item == &TfrmDavoVavu::ColorInvert1;
        EXPECT_EQ(Con().CursorX(), flip ? 1 : 30);
        EXPECT_EQ(Con().CursorY(), flip ? 1 : 12);
        EXPECT_EQ(Con().FTopLine, 20);
        EXPECT_EQ(W().XYEdit->text(), position) << "the keyboard loop refreshes it later";
        EXPECT_TRUE(ScreenInUse);
        // The current colours stay, in the console and in the boxes.
        EXPECT_EQ(Con().TextAttr(), 0x4E);
        EXPECT_EQ(W().ComboBoxEx1->currentIndex(), 14);
        EXPECT_EQ(W().ComboBoxEx2->currentIndex(), 4);
    }
}

// The commands run the vector kernels where the processor has them; the portable loops must
// give the same bytes on the same lines: every column count a line can have, blocks of lines
// around the mirror's work area, cells beyond the columns and the Used flags untouched.
TEST(TransformKernels, PortableAndVectorBuildsAgreeOnTheSameLines) {
    using transforms::TKernel;
    if (!transforms::HaveVectorInversions() && !transforms::HaveVectorMirror())
        GTEST_SKIP() << "no vector build on this processor";
    std::mt19937 rng(2406);
    // Characters 0 and 32 often, attributes with and without bit 7.
    auto randomLines = [&](int count) {
        std::vector<TScreenLine> lines(static_cast<std::size_t>(count));
        for (TScreenLine& line : lines) {
            for (TScreenCell& cell : line.Cells) {
                const unsigned r = rng();
                cell.Ch = r % 4 == 0 ? 0 : r % 4 == 1 ? 32 : std::uint8_t(r >> 8);
                cell.Attr = std::uint8_t(r >> 16);
                cell.Reserved = std::uint8_t(r >> 24);
            }
            line.Used = std::uint8_t(rng() % 2);
        }
        return lines;
    };
    auto same = [](const std::vector<TScreenLine>& a, const std::vector<TScreenLine>& b) {
        return std::memcmp(a.data(), b.data(), a.size() * sizeof(TScreenLine)) == 0;
    };

    for (int columns = 1; columns <= KMaxColumns; ++columns) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        for (auto invert : {transforms::InvertForeground, transforms::InvertBackground}) {
            const std::vector<TScreenLine> before = randomLines(4);
            std::vector<TScreenLine> portable = before, vector = before;
            for (std::size_t i = 0; i < before.size(); ++i) {
                invert(portable[i].Cells + 1, columns, TKernel::Portable);
                invert(vector[i].Cells + 1, columns, TKernel::Vector);
            }
            ASSERT_TRUE(same(portable, vector));
            ASSERT_FALSE(same(portable, before)) << "the lines took part";
        }
        // Every column count in blocks of 33 lines (the work area takes 32 at a time); the
        // other block sizes at the short lines and the column counts in use.
        const bool everySize = columns <= 6 || columns == 79 || columns == 80 || columns == 255;
        for (int count : {33, 1, 31, 32, 70}) {
            if (count != 33 && !everySize) break;
            const std::vector<TScreenLine> before = randomLines(count);
            std::vector<TScreenLine> portable = before, vector = before;
            transforms::MirrorLines(portable.data(), count, columns, TKernel::Portable);
            transforms::MirrorLines(vector.data(), count, columns, TKernel::Vector);
            ASSERT_TRUE(same(portable, vector)) << count << " lines";
            if (columns > 1) {
                ASSERT_FALSE(same(portable, before)) << count << " lines";
            }
        }
    }
    // The commands use the vector builds there are.
    EXPECT_EQ(transforms::InversionKernel(),
              transforms::HaveVectorInversions() ? TKernel::Vector : TKernel::Portable);
    EXPECT_EQ(transforms::MirrorKernel(),
              transforms::HaveVectorMirror() ? TKernel::Vector : TKernel::Portable);
}

} // namespace
