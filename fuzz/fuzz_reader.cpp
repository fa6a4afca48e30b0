// One line reader fed a whole file's worth of arbitrary bytes as the loader would feed it:
// cut into lines, a trailing Ctrl-Z dropped, up to the document's last line. The build makes
// one target of this file per reader (KORVANE_FUZZ_READER names it), so that each keeps a
// corpus of its own format. The first byte picks the document size.
#include "console/MConsole.h"
#include "formats/Formats.h"
#include "fuzz/support/FuzzEnv.h"

#include <string_view>

#ifndef KORVANE_FUZZ_READER
#error "KORVANE_FUZZ_READER must name the reader under test"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fuzz::TGeometry geometry = fuzz::GeometryOf(data[0]);
    TMConsole& con = fuzz::FreshConsole(geometry);
    fuzz::FeedAsLoad(con, &KORVANE_FUZZ_READER,
                     std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                     geometry.Lines);
    fuzz::CheckConsoleInvariants(con);
    return 0;
}
