// The Ascii writer: the characters alone, attributes ignored; the frame's defaults are all of it.

#include "formats/Formats.h"

namespace {

class TAsciiCodes final : public TTextCodes {};

} // namespace

std::unique_ptr<TTextCodes> MakeAsciiCodes() {
    return std::make_unique<TAsciiCodes>();
}
