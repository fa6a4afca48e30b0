// Each of the nine line readers fed arbitrary lines: the first byte picks the reader, the rest
// is cut into lines as a file would be.
#include "console/MConsole.h"
#include "formats/Formats.h"
#include "fuzz/support/FuzzEnv.h"
#include "platform/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const TLineReader readers[9] = {ReadAnsiLine,  ReadSansiLine,      ReadWildcatLine,
                                           ReadPipeLine,  ReadTelegardLine,   ReadPCBoardLine,
                                           ReadAdeptLine, ReadSynchronetLine, ReadNexusLine};
    const TLineReader reader = readers[data[0] % 9];
    TMConsole& con = fuzz::FreshConsole();
    std::string line;
    auto feed = [&] {
        try {
            reader(con, line, true);
        } catch (const platform::EConvertError&) {
            // A bad colour digit ends a load; that is the reader's documented answer.
        }
        line.clear();
    };
    for (std::size_t i = 1; i < size; ++i) {
        const char c = char(data[i]);
        if (c == '\n' || c == '\r')
            feed();
        else
            line.push_back(c);
    }
    if (!line.empty()) feed();
    return 0;
}
