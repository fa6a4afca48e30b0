// Stand-ins for formats whose readers and writers are not in the tree yet, so that the
// editor links meanwhile. Each goes as soon as its format's own file arrives.

#include "formats/Formats.h"

void ReadSansiLine(TMConsole&, const std::string&, bool) {}
void ReadWildcatLine(TMConsole&, const std::string&, bool) {}
void ReadPipeLine(TMConsole&, const std::string&, bool) {}
void ReadAdeptLine(TMConsole&, const std::string&, bool) {}

std::unique_ptr<TTextCodes> MakeSansiCodes() {
    return std::make_unique<TTextCodes>();
}
std::unique_ptr<TTextCodes> MakeWildcatCodes() {
    return std::make_unique<TTextCodes>();
}
std::unique_ptr<TTextCodes> MakePipeCodes() {
    return std::make_unique<TTextCodes>();
}
std::unique_ptr<TTextCodes> MakeAdeptCodes() {
    return std::make_unique<TTextCodes>();
}
