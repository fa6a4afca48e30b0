// The ANSI interpreter fed arbitrary bytes, cut into writes of arbitrary lengths, so that
// sequences split across writes are explored too. The first byte picks the document size and
// whether a remote program listens (OnRZ, OnESC6n), which makes the RZ watch delete lines.
#include "console/MConsole.h"
#include "fuzz/support/FuzzEnv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    TMConsole& con = fuzz::FreshConsole(fuzz::GeometryOf(data[0]));
    std::size_t replies = 0;
    if (data[0] & 0x80) {
        con.OnRZ = [](TMConsole*) {};
        con.OnESC6n = [&replies](const std::string& reply) { replies += reply.size(); };
    }
    for (const std::string& piece : fuzz::SplitByLengthBytes(data + 1, size - 1))
        con.WriteText(piece);

    // Whatever the bytes were, the cursor stays on the document and the view inside the
    // buffer.
    fuzz::CheckConsoleInvariants(con);
    return 0;
}
