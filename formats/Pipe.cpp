// Pipe colour codes: a bar and two decimal digits, 00 to 15 a foreground, 16 to 23 a
// background.
#include "formats/CodeReading.h"
#include "formats/Formats.h"

namespace {

constexpr char KBar = '|';

// Background n is 16 + n, as the reader takes it and as Pipe files from elsewhere have it.
int BackCode(int back) {
    return 16 + back;
}

void AppendCode(std::string& row, int code) {
    row.push_back(KBar);
    row.push_back(char('0' + code / 10));
    row.push_back(char('0' + code % 10));
}

class TPipeCodes : public TTextCodes {
public:
    // Only changed colours get a code, so the first cell is compared against the colours a
    // load starts with.
    std::uint8_t StartAttr() const override { return 7; }
    void AttrChange(std::uint8_t prev, std::uint8_t attr, std::string& row) override {
        if ((attr & 15) != (prev & 15)) AppendCode(row, attr & 15);
        const int back = attr >> 4;
        // Backgrounds 8 to 15 have no code.
        if (back != prev >> 4 && back < 8) AppendCode(row, BackCode(back));
    }
};

// Applies the two-digit code first second ("0".."2", then anything); codes that name no
// colour change nothing.
void ApplyCode(TMConsole& con, int first, int second) {
    if (second < '0' || second > '9') return;
    const int code = (first - '0') * 10 + (second - '0');
    if (code <= 15)
        con.SetForeground(std::uint8_t(code));
    else if (code <= 23)
        con.SetBackground(std::uint8_t(code - 16));
}

} // namespace

void ReadPipeLine(TMConsole& Con, const std::string& Line, bool NewLine) {
    using codereading::CharAt;
    const codereading::TCaretHold hold(Con);
    const std::size_t n = Line.size();
    std::size_t j = 0;
    while (j < n) {
        const char c = Line[j];
        if (c != KBar) {
            Con.WriteText(c);
            ++j;
            continue;
        }
        // A bar at the line's end is dropped.
        if (j + 1 == n) break;
        const char first = Line[j + 1];
        if (first == '0' || first == '1' || first == '2') {
            // The code takes its three characters even when they name no colour.
            ApplyCode(Con, first, CharAt(Line, j + 2));
            j += 3;
        } else {
            // Only "0", "1" and "2" start a code: the bar is dropped, the character is text.
            Con.WriteText(first);
            j += 2;
        }
    }
    if (NewLine) Con.WriteLine(std::string());
}

std::unique_ptr<TTextCodes> MakePipeCodes() {
    return std::make_unique<TPipeCodes>();
}
