// The console font's cell geometry: blocks split the cell exactly, box-drawing lines reach the
// edges where neighbouring cells join, and every code but the blank ones shows something.
#include "console/Cp437Font.h"
#include "platform/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

constexpr int kRows = 12;

bool Pixel(int code, int x, int y) {
    return (Cp437Font[code][y] >> (7 - x)) & 1;
}

bool Blank(int code) {
    for (int y = 0; y < kRows; ++y)
        if (Cp437Font[code][y]) return false;
    return true;
}

TEST(Cp437Font, BlocksSplitTheCellExactly) {
    struct Case {
        int code;
        bool (*lit)(int x, int y);
    };
    const Case cases[] = {
        {219, [](int, int) { return true; }},     {220, [](int, int y) { return y >= 6; }},
        {223, [](int, int y) { return y < 6; }},  {221, [](int x, int) { return x < 4; }},
        {222, [](int x, int) { return x >= 4; }},
    };
    for (const Case& c : cases)
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(Pixel(c.code, x, y), c.lit(x, y))
                    << "code " << c.code << " at " << x << "," << y;
}

TEST(Cp437Font, OnlyNulSpaceAndNoBreakSpaceAreBlank) {
    for (int code = 0; code < 256; ++code) {
        const bool blank = code == 0 || code == 32 || code == 255;
        EXPECT_EQ(Blank(code), blank) << "code " << code;
    }
}

TEST(Cp437Font, BoxLinesReachTheEdgesTheyJoin) {
    for (int code : {179, 186}) {
        bool top = false, bottom = false;
        for (int x = 0; x < 8; ++x) {
            top |= Pixel(code, x, 0);
            bottom |= Pixel(code, x, kRows - 1);
        }
        EXPECT_TRUE(top && bottom) << "code " << code;
    }
    for (int code : {196, 205}) {
        bool left = false, right = false;
        for (int y = 0; y < kRows; ++y) {
            left |= Pixel(code, 0, y);
            right |= Pixel(code, 7, y);
        }
        EXPECT_TRUE(left && right) << "code " << code;
    }
    // The crossings put their arms on the rows the plain lines run along, so they join.
    for (int y = 0; y < kRows; ++y) {
        EXPECT_EQ(Pixel(197, 0, y), Pixel(196, 0, y)) << "row " << y;
        EXPECT_EQ(Pixel(206, 7, y), Pixel(205, 7, y)) << "row " << y;
    }
}

TEST(Cp437Font, DescendersKeepTheirBottomRow) {
    for (char letter : {'g', 'j', 'p', 'q', 'y'})
        EXPECT_NE(Cp437Font[static_cast<unsigned char>(letter)][kRows - 1], 0) << letter;
}

// The narrowest lit run of pixels in any row of the glyph (8 when the glyph is blank).
int ThinnestStroke(int code) {
    int thinnest = 8;
    for (int y = 0; y < kRows; ++y) {
        int run = 0;
        for (int x = 0; x <= 8; ++x) {
            if (x < 8 && Pixel(code, x, y)) {
                ++run;
            } else {
                if (run > 0) thinnest = std::min(thinnest, run);
                run = 0;
            }
        }
    }
    return thinnest;
}

TEST(Cp437Font, TextHasThePcsTwoPixelStrokesAndLinesStayOnePixel) {
    // Letters and digits built of upright strokes, accented letters among them: no stroke is
    // a single pixel wide (diagonals and serifs, as in M, W or L, may be).
    const std::string heavy =
        "0123456789ABCDEFGHIJKNOPRSTUZabdehnpqru\x81\x82\x84\x8E\x94\x99\xE1\xE3";
    for (char c : heavy)
        EXPECT_GE(ThinnestStroke(std::uint8_t(c)), 2) << "code " << int(std::uint8_t(c));
    // Upright box-drawing lines, the symbols and the integral halves keep one-pixel lines.
    for (int code : {179, 186, 197, 206, 244, 245, 24, 26})
        EXPECT_EQ(ThinnestStroke(code), 1) << "code " << code;
}

TEST(Cp437Font, EveryCodeButNulShowsAsItsOwnCharacter) {
    // NUL shows blank on the PC, so its text is the blank; every other code is told apart.
    EXPECT_EQ(Cp437Unicode[0], u' ');
    std::set<char16_t> seen;
    for (int code = 1; code < 256; ++code) {
        EXPECT_TRUE(seen.insert(Cp437Unicode[code]).second) << "code " << code;
        if (code >= 32 && code < 127) {
            EXPECT_EQ(Cp437Unicode[code], code);
        }
    }
    EXPECT_EQ(Cp437Unicode[127], u'\u2302');
    EXPECT_EQ(Cp437Unicode[130], u'\u00e9');
    EXPECT_EQ(Cp437Unicode[219], u'\u2588');

    // The way back from a text, as the glyph widgets read their captions.
    std::string codes;
    for (int code = 1; code < 256; ++code) codes += char(code);
    EXPECT_EQ(platform::ToCp437(platform::FromCp437(codes)), codes);
    EXPECT_EQ(platform::ToCp437(platform::FromCp437(std::string(1, '\0'))), " ");
    EXPECT_EQ(platform::ToCp437(QString::fromUtf16(u"\u20ac")), "?") << "no code for the euro sign";
}

} // namespace
