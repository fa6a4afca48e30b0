#pragma once
// The readers and writers of the ten text formats.
//
// A reader takes one text line of a file (line end and one trailing Ctrl-Z already removed)
// and writes what it shows into the console at the cursor; with NewLine it ends by moving to
// the start of the next row exactly as CR LF through WriteText does. No reader looks past the
// end of its line.

#include "console/MConsole.h"
#include "formats/TextWriter.h"

#include <memory>
#include <string>

using TLineReader = void (*)(TMConsole& Con, const std::string& Line, bool NewLine);

void ReadAnsiLine(TMConsole& Con, const std::string& Line, bool NewLine);
void ReadSansiLine(TMConsole& Con, const std::string& Line, bool NewLine);
void ReadWildcatLine(TMConsole& Con, const std::string& Line, bool NewLine);
void ReadPipeLine(TMConsole& Con, const std::string& Line, bool NewLine);
void ReadTelegardLine(TMConsole& Con, const std::string& Line, bool NewLine);
void ReadPCBoardLine(TMConsole& Con, const std::string& Line, bool NewLine);
void ReadAdeptLine(TMConsole& Con, const std::string& Line, bool NewLine);
void ReadSynchronetLine(TMConsole& Con, const std::string& Line, bool NewLine);
void ReadNexusLine(TMConsole& Con, const std::string& Line, bool NewLine);

// The codes of each writer, for RunTextWriter.
std::unique_ptr<TTextCodes> MakeAnsiCodes();
std::unique_ptr<TTextCodes> MakeAsciiCodes();
std::unique_ptr<TTextCodes> MakeSansiCodes();
std::unique_ptr<TTextCodes> MakeWildcatCodes();
std::unique_ptr<TTextCodes> MakePipeCodes();
std::unique_ptr<TTextCodes> MakeTelegardCodes();
std::unique_ptr<TTextCodes> MakePCBoardCodes();
std::unique_ptr<TTextCodes> MakeAdeptCodes();
std::unique_ptr<TTextCodes> MakeSynchronetCodes();
std::unique_ptr<TTextCodes> MakeNexusCodes();
