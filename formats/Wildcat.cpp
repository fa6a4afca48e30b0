// WildCat colour codes: "@", a background digit, a foreground hex digit and "@".
#include "formats/CodeReading.h"
#include "formats/Formats.h"

#include "platform/SysUtils.h"

namespace {

constexpr char KAt = '@';

class TWildcatCodes : public TTextCodes {
public:
    void AttrChange(std::uint8_t, std::uint8_t attr, std::string& row) override {
        static constexpr char hex[] = "0123456789ABCDEF";
        // Both colours every time; the background in decimal as earlier files have it, so a
        // background above 9 (attribute bit 7) takes two digits.
        row.push_back(KAt);
        row += std::to_string(attr >> 4);
        row.push_back(hex[attr & 15]);
        row.push_back(KAt);
    }
};

} // namespace

void ReadWildcatLine(TMConsole& Con, const std::string& Line, bool NewLine) {
    const codereading::TCaretHold hold(Con);
    const std::size_t n = Line.size();
    std::size_t j = 0;
    while (j < n) {
        const char c = Line[j];
        if (c == KAt && j + 3 < n && Line[j + 3] == KAt) {
            // A background that is not a digit ends the load with the conversion error; the
            // background is set before the foreground is looked at.
            Con.SetBackground(std::uint8_t(codereading::BackgroundNumber(Line.substr(j + 1, 1))));
            const int fore = codereading::UpperHexDigit(static_cast<unsigned char>(Line[j + 2]));
            if (fore >= 0) Con.SetForeground(std::uint8_t(fore));
            j += 4;
            continue;
        }
        Con.WriteText(c);
        ++j;
    }
    if (NewLine) Con.WriteLine(std::string());
}

std::unique_ptr<TTextCodes> MakeWildcatCodes() {
    return std::make_unique<TWildcatCodes>();
}
