// Nexus colour codes: "%", the foreground as two decimal digits, a background digit, "%".
#include "formats/CodeReading.h"
#include "formats/Formats.h"

#include "platform/SysUtils.h"

namespace {

class TNexusCodes : public TTextCodes {
public:
    void AttrChange(std::uint8_t, std::uint8_t attr, std::string& row) override {
        const int fore = attr & 15;
        const int back = attr >> 4;
        row.push_back('%');
        row.push_back(char('0' + fore / 10));
        row.push_back(char('0' + fore % 10));
        // The code has one place for the background; one above 7 is left out altogether.
        if (back <= 7) row.push_back(char('0' + back));
        row.push_back('%');
    }
};

} // namespace

void ReadNexusLine(TMConsole& Con, const std::string& Line, bool NewLine) {
    const codereading::TCaretHold hold(Con);
    const std::size_t n = Line.size();
    std::size_t i = 0;
    while (i < n) {
        if (Line[i] == '%' && i + 4 < n && Line[i + 4] == '%') {
            // The foreground goes first, so a code that fails on its background has already
            // changed the foreground, as files read so far have always seen it.
            const char tens = Line[i + 1];
            const char units = Line[i + 2];
            std::size_t backAt = i + 3;
            if (tens == '0') {
                if (units >= '0' && units <= '9') Con.SetForeground(std::uint8_t(units - '0'));
            } else if (tens == '1') {
                if (units >= '0' && units <= '5') Con.SetForeground(std::uint8_t(10 + units - '0'));
            } else {
                backAt = i + 2;
            }
            Con.SetBackground(std::uint8_t(codereading::BackgroundNumber(Line.substr(backAt, 1))));
            i += 5;
            continue;
        }
        Con.WriteText(Line[i]);
        ++i;
    }
    if (NewLine) Con.WriteLine(std::string());
}

std::unique_ptr<TTextCodes> MakeNexusCodes() {
    return std::make_unique<TNexusCodes>();
}
