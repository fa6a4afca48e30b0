// Adept colour codes: an opening brace, "F" or "B", and the colour number plus one as one
// character.
#include "formats/CodeReading.h"
#include "formats/Formats.h"

#include <cstring>

namespace {

constexpr char KBrace = '{';

// The code character of each foreground number: the number plus one, in digits then letters.
constexpr char KForeCodes[] = "123456789ABCDEFG";

// A background code character is the number plus one, "1" to "8", like the foregrounds'.
char BackCode(int back) {
    return char('1' + back);
}

class TAdeptCodes : public TTextCodes {
public:
    // Only changed colours get a code, so the first cell is compared against the colours a
    // load starts with.
    std::uint8_t StartAttr() const override { return 7; }
    void AttrChange(std::uint8_t prev, std::uint8_t attr, std::string& row) override {
        if ((attr & 15) != (prev & 15)) {
            row.push_back(KBrace);
            row.push_back('F');
            row.push_back(KForeCodes[attr & 15]);
        }
        const int back = attr >> 4;
        // Backgrounds 8 to 15 have no code.
        if (back != prev >> 4 && back < 8) {
            row.push_back(KBrace);
            row.push_back('B');
            row.push_back(BackCode(back));
        }
    }
};

// Applies the code of kind "F" or "B" with code character c (-1 when the line ended);
// characters outside the tables change nothing.
void ApplyCode(TMConsole& con, char kind, int c) {
    if (c <= 0) return;
    if (kind == 'F') {
        const char* at = std::strchr(KForeCodes, c);
        if (at != nullptr) con.SetForeground(std::uint8_t(at - KForeCodes));
    } else if (c >= '1' && c <= '8') {
        con.SetBackground(std::uint8_t(c - '1'));
    }
}

} // namespace

void ReadAdeptLine(TMConsole& Con, const std::string& Line, bool NewLine) {
    using codereading::CharAt;
    const codereading::TCaretHold hold(Con);
    std::size_t j = 0;
    while (j < Line.size()) {
        const char c = Line[j];
        const int kind = CharAt(Line, j + 1);
        if (c == KBrace && (kind == 'F' || kind == 'B')) {
            // The code takes its three characters even when the third names no colour.
            ApplyCode(Con, char(kind), CharAt(Line, j + 2));
            j += 3;
            continue;
        }
        Con.WriteText(c);
        ++j;
    }
    if (NewLine) Con.WriteLine(std::string());
}

std::unique_ptr<TTextCodes> MakeAdeptCodes() {
    return std::make_unique<TAdeptCodes>();
}
