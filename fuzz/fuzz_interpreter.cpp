// The ANSI interpreter fed arbitrary bytes, cut into writes of arbitrary lengths, so that
// sequences split across writes are explored too.
#include "console/MConsole.h"
#include "fuzz/support/FuzzEnv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TMConsole& con = fuzz::FreshConsole();
    for (const std::string& piece : fuzz::SplitByLengthBytes(data, size)) con.WriteText(piece);
    return 0;
}
