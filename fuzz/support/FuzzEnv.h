#pragma once
// What every fuzz target needs before its first input: a Qt application on the offscreen
// platform, message and input boxes that answer at once instead of waiting for a person, and
// a console (or the main window) put back into the same state before every input, so that an
// input that failed once fails again when it is replayed.

#include "formats/Formats.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TMConsole;
class TfrmDavoVavu;

namespace fuzz {

void EnsureEnvironment();

// A document size the editor offers (25, 50, 100, 255, 500 or 1000 lines) with 25 rows shown,
// and 80 columns or the 79 of menu mode, picked from one byte of the input.
struct TGeometry {
    int Lines = 1000;
    std::uint8_t Columns = 80;
};
TGeometry GeometryOf(std::uint8_t b);

// Puts a console into the state of a new document of that geometry: every line empty, the
// cursor at (1, 1), light grey on black, the view at line 1, and the interpreter outside any
// sequence with its saved cursor at (1, 1).
void ResetConsole(TMConsole& con, const TGeometry& geometry);

// One console for the whole run per width, reset to the geometry.
TMConsole& FreshConsole(const TGeometry& geometry = TGeometry{});

// One main window for the whole run per width (not shown), its console reset and its
// document size set to the geometry, as a line-count command leaves them.
TfrmDavoVavu& Window(const TGeometry& geometry = TGeometry{});

// A file in a scratch folder removed at exit.
std::string ScratchPath(const std::string& name);

// How many message boxes were asked for so far.
long MessageCount();

// Splits data into pieces: each piece's length comes from one byte of the input, so the
// fuzzer controls where writes are cut.
std::vector<std::string> SplitByLengthBytes(const std::uint8_t* data, std::size_t size);

// Feeds the bytes of a file to a reader as LoadScreen does: cut into lines (ANSI in pieces),
// one trailing Ctrl-Z dropped from each line, until the line that starts on the document's
// last line. False when the reader stopped the load with EConvertError.
bool FeedAsLoad(TMConsole& con, TLineReader reader, std::string_view bytes, int maxLines);

// Aborts the run, naming what went wrong, so that the fuzzer keeps the input.
[[noreturn]] void Fail(const char* what);

// Fails the run when the cursor has left the document or the view the buffer.
void CheckConsoleInvariants(const TMConsole& con);

} // namespace fuzz
