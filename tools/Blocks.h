#pragma once
// The colours a highlighted cell is drawn in, shared by the selection and the floating block:
// foreground F shows as ConsolePalette[HighlightFore(F)] and background B (all four bits) as
// ConsolePalette[HighlightBack(B)]. Dark foregrounds 0..7 swap with the dark colour four places
// away and bright ones stay; every background moves to the other half of the palette. Inputs
// above 15 come back unchanged.

#include <cstdint>

std::uint8_t HighlightFore(std::uint8_t f);
std::uint8_t HighlightBack(std::uint8_t b);
