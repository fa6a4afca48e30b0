#pragma once
#include <cstdint>
// Glyph rows of the console font: Cp437Font[code][row], row 0 at the top; bit 7 is the
// leftmost pixel. Code 0 is blank.
extern const std::uint8_t Cp437Font[256][12];
