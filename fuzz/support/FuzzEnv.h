#pragma once
// What every fuzz target needs before its first input: a Qt application on the offscreen
// platform, and message and input boxes that answer at once instead of waiting for a person.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TMConsole;
class TfrmDavoVavu;

namespace fuzz {

void EnsureEnvironment();

// One console for the whole run, set to a 1000-line document with 25 rows shown and cleared.
TMConsole& FreshConsole();

// One main window for the whole run (not shown), with its console cleared.
TfrmDavoVavu& Window();

// A scratch folder for files the targets write; removed at exit.
std::string ScratchPath(const std::string& name);

// Splits data into pieces: each piece's length comes from one byte of the input, so the
// fuzzer controls where writes are cut.
std::vector<std::string> SplitByLengthBytes(const std::uint8_t* data, std::size_t size);

} // namespace fuzz
