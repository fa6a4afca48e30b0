// Telegard colour codes: a backquote, a background digit and a foreground hex digit.
#include "formats/CodeReading.h"
#include "formats/Formats.h"

namespace {

class TTelegardCodes : public TTextCodes {
public:
    void AttrChange(std::uint8_t, std::uint8_t attr, std::string& row) override {
        static constexpr char hex[] = "0123456789ABCDEF";
        row.push_back('`');
        row += std::to_string(attr >> 4);
        row.push_back(hex[attr & 15]);
    }
};

} // namespace

void ReadTelegardLine(TMConsole& Con, const std::string& Line, bool NewLine) {
    const codereading::TCaretHold hold(Con);
    const std::size_t n = Line.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = Line[i];
        if (c != '`') {
            Con.WriteText(c);
            ++i;
            continue;
        }
        // Every backquote opens a code, even at the end of the line, where the empty
        // background text fails the conversion: files written so far rely on that.
        codereading::SetBackThenHexFore(Con, Line, i + 1);
        i += 3;
    }
    if (NewLine) Con.WriteLine(std::string());
}

std::unique_ptr<TTextCodes> MakeTelegardCodes() {
    return std::make_unique<TTelegardCodes>();
}
