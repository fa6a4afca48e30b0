// Sansi colour codes: a backtick and one character for the foreground, a backtick, "r" and a
// digit for the background.
#include "formats/CodeReading.h"
#include "formats/Formats.h"

#include <cstring>

namespace {

constexpr char KTick = '`';

// The foreground code character of each colour number. "0" is light green, not black:
// black is "~".
constexpr char KForeCodes[] = "~1234567890!@#$%";

// The colour number of a foreground code character, or -1.
int ForeOfCode(int c) {
    if (c <= 0) return -1;
    const char* at = std::strchr(KForeCodes, c);
    return at != nullptr ? int(at - KForeCodes) : -1;
}

class TSansiCodes : public TTextCodes {
public:
    // Only changed colours get a code, so the first cell is compared against the colours a
    // load starts with.
    std::uint8_t StartAttr() const override { return 7; }
    void AttrChange(std::uint8_t prev, std::uint8_t attr, std::string& row) override {
        if ((attr & 15) != (prev & 15)) {
            row.push_back(KTick);
            row.push_back(KForeCodes[attr & 15]);
        }
        const int back = attr >> 4;
        // Backgrounds 8 to 15 have no code.
        if (back != prev >> 4 && back < 8) {
            row.push_back(KTick);
            row.push_back('r');
            row.push_back(char('0' + back));
        }
    }
};

} // namespace

void ReadSansiLine(TMConsole& Con, const std::string& Line, bool NewLine) {
    using codereading::CharAt;
    const codereading::TCaretHold hold(Con);
    std::size_t j = 0;
    while (j < Line.size()) {
        const char c = Line[j];
        if (c == KTick) {
            const int next = CharAt(Line, j + 1);
            const int fore = ForeOfCode(next);
            if (fore >= 0) {
                Con.SetForeground(std::uint8_t(fore));
                j += 2;
                continue;
            }
            const int digit = CharAt(Line, j + 2);
            if (next == 'r' && digit >= '0' && digit <= '7') {
                Con.SetBackground(std::uint8_t(digit - '0'));
                j += 3;
                continue;
            }
            // Not a code: the backtick is text, and the character after it is read again.
        }
        Con.WriteText(c);
        ++j;
    }
    if (NewLine) Con.WriteLine(std::string());
}

std::unique_ptr<TTextCodes> MakeSansiCodes() {
    return std::make_unique<TSansiCodes>();
}
