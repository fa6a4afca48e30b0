// The ANSI writer's codes: SGR sequences computed from the previous and the new attribute, and
// blanks on black skipped with cursor-forward instead of written.

#include "formats/Formats.h"

#include <string>

namespace {

const char KEsc = 27;

class TAnsiCodes final : public TTextCodes {
public:
    void Header(std::string& out) override { out += "\x1b[0m\x1b[2J"; }
    std::uint8_t StartAttr() const override { return 7; }
    void BeginRow() override { FPending = 0; }

    void PutCell(std::uint8_t ch, std::uint8_t attr, std::uint8_t& prev,
                 std::string& row) override {
        const bool blank = ch == ' ';
        if (attr != prev) {
            std::string params;
            const int f = attr & 15;
            const int p = prev & 15;
            bool reset = false;
            const bool foreground = f != p && !blank;
            if (foreground) {
                if (f < 8 && p < 8) {
                    params = Fore(f);
                } else if (f >= 8 && p >= 8) {
                    params = Fore(f - 8);
                } else if (f >= 8 && p == f - 8) {
                    params = "1";
                } else if (f >= 8) {
                    params = "1;" + Fore(f - 8);
                } else {
                    // Only a reset takes the bold away, and it takes the background too.
                    reset = true;
                    params = f == 7 ? std::string("0") : "0;" + Fore(f);
                }
            }
            const int back = attr >> 4;
            if (back != (prev >> 4) || (reset && back != 0)) {
                if (!params.empty()) params += ';';
                params += std::to_string(40 + AnsiColorMap[back & 7]);
            }
            if (!params.empty()) {
                if (FPending > 0) {
                    CursorForward(row);
                    FPending = 0;
                }
                row += KEsc;
                row += '[';
                row += params;
                row += 'm';
                prev = foreground ? attr : std::uint8_t((prev & 0x0F) | (attr & 0xF0));
            }
        }
        if (blank && (prev >> 4) == 0) {
            ++FPending;
            return;
        }
        if (FPending > 4)
            CursorForward(row);
        else
            row.append(std::size_t(FPending), ' ');
        FPending = 0;
        row.push_back(char(ch));
    }

    void EndRow(std::string& row, int length, int columns) override {
        // Blanks on black at a row's end show as nothing; they are left out, except at the end
        // of a full row, which has no line end: there they carry the cursor to the last column
        // and over it. Cursor-forward stops at the last column, so they go out as blanks.
        if (length == columns) row.append(std::size_t(FPending), ' ');
        FPending = 0;
        TTextCodes::EndRow(row, length, columns);
    }

private:
    // The console's map read backwards, PC colour to ANSI index: it is its own inverse.
    static std::string Fore(int n) { return std::to_string(30 + AnsiColorMap[n]); }

    void CursorForward(std::string& row) const {
        row += KEsc;
        row += '[';
        row += std::to_string(FPending);
        row += 'C';
    }

    int FPending = 0;
};

} // namespace

void ReadAnsiLine(TMConsole& Con, const std::string& Line, bool NewLine) {
    // The interpreter is the reader: it keeps its state between writes, so a line may come in
    // pieces.
    if (NewLine)
        Con.WriteLine(Line);
    else
        Con.WriteText(Line);
}

std::unique_ptr<TTextCodes> MakeAnsiCodes() {
    return std::make_unique<TAnsiCodes>();
}
