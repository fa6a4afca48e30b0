// Synchronet codes: Ctrl-A and one code character. Letters pick the foreground, "H" and "N"
// switch the intensity, digits pick the background; a few more move the cursor, clear, or
// stand for text.
#include "formats/CodeReading.h"
#include "formats/Formats.h"

#include <string_view>

namespace {

constexpr char KCodeMark = 1;
constexpr char KColourLetters[] = "KBGCRMYW"; // by colour number 0..7

// 0..7 for a colour letter in either case, -1 otherwise.
int ColourOfLetter(char c) {
    if (c >= 'a' && c <= 'z') c = char(c - 32);
    for (int n = 0; n < 8; ++n)
        if (KColourLetters[n] == c) return n;
    return -1;
}

class TSynchronetCodes : public TTextCodes {
public:
    void Header(std::string&) override {
        FHigh = false;
        FPendingBack = false;
    }

    void AttrChange(std::uint8_t prev, std::uint8_t attr, std::string& row) override {
        const int fore = attr & 15;
        if (!FHigh && fore >= 8) {
            Code('H', row);
            FHigh = true;
        } else if (FHigh && fore < 8) {
            // A reader's "N" also sets the background to black, so the real background has
            // to follow whether it changed or not.
            Code('N', row);
            FHigh = false;
            FPendingBack = true;
        }
        Code(KColourLetters[fore & 7], row);
        const int back = attr >> 4;
        if (FPendingBack || back != (prev >> 4)) {
            if (back <= 7) Code(char('0' + AnsiColorMap[back]), row);
            FPendingBack = false;
        }
    }

    void EndRow(std::string& row, int length, int columns) override {
        TTextCodes::EndRow(row, length, columns);
        // The reader starts every file line in normal intensity, so a bright colour after a
        // line end needs its "H" again. (A full row has no line end and keeps it.)
        if (length < columns) FHigh = false;
    }

private:
    static void Code(char c, std::string& row) {
        row.push_back(KCodeMark);
        row.push_back(c);
    }

    bool FHigh = false;
    bool FPendingBack = false;
};

} // namespace

void ReadSynchronetLine(TMConsole& Con, const std::string& Line, bool NewLine) {
    const codereading::TCaretHold hold(Con);
    // The colour and intensity the codes build on start afresh on every line, whatever the
    // console holds: files written so far are read that way.
    int fore = 7;
    bool high = false;
    const std::size_t n = Line.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = Line[i];
        if (c == '\t') {
            Con.WriteText(std::string_view("        "));
            ++i;
            continue;
        }
        if (c != KCodeMark) {
            Con.WriteText(c);
            ++i;
            continue;
        }
        if (i + 1 >= n) break; // a code mark with no code character is dropped
        const char code = Line[i + 1];
        i += 2;
        const int colour = ColourOfLetter(code);
        if (colour >= 0) {
            fore = colour + (high ? 8 : 0);
            Con.SetForeground(std::uint8_t(fore));
            continue;
        }
        if (std::uint8_t(code) >= 128) {
            Con.SetBackground(0);
            for (int k = std::uint8_t(code) - 127; k > 0; --k) Con.WriteText(' ');
            continue;
        }
        switch (code) {
        case KCodeMark:
            Con.WriteText(KCodeMark);
            break;
        case 'H':
        case 'h':
            high = true;
            if (fore < 8) {
                fore += 8;
                Con.SetForeground(std::uint8_t(fore));
            }
            break;
        case 'N':
        case 'n':
        case '-':
        case '_':
            Con.SetBackground(0);
            high = false;
            if (fore >= 8) {
                fore -= 8;
                Con.SetForeground(std::uint8_t(fore));
            }
            break;
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
            Con.SetBackground(AnsiColorMap[code - '0']);
            break;
        case 'L':
        case 'l':
            Con.ClearScreen();
            break;
        case '>':
            Con.ClearToLineEnd();
            break;
        case '<':
            Con.WriteText(char(8));
            break;
        case '[':
            Con.MoveCursor(1, Con.CursorY());
            break;
        case ']':
            Con.MoveCursor(Con.CursorX(), Con.CursorY() + 1);
            break;
        case 'D':
        case 'd':
            Con.WriteText(std::string_view("MM-DD-YYYY"));
            break;
        case 'T':
        case 't':
            Con.WriteText(std::string_view("HH:MM apm"));
            break;
        default:
            break; // "S" and every code without a meaning: both bytes are dropped
        }
    }
    if (NewLine) Con.WriteLine(std::string());
}

std::unique_ptr<TTextCodes> MakeSynchronetCodes() {
    return std::make_unique<TSynchronetCodes>();
}
