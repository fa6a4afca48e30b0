#pragma once
#include <cstdint>
// Glyph rows of the console font: Cp437Font[code][row], row 0 at the top; bit 7 is the
// leftmost pixel. Code 0 is blank.
extern const std::uint8_t Cp437Font[256][12];

// The Unicode character each code page 437 code shows as, the one its glyph was taken from:
// 1..31 and 127 are the PC's graphic symbols, 128..255 its letters, lines and signs. Code 0
// (NUL) is U+0020: the PC shows it blank, and a NUL would cut short the texts that quote it.
extern const char16_t Cp437Unicode[256];
