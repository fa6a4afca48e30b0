// PCBoard colour codes: "@X", a background digit, a foreground hex digit, "@".
#include "formats/CodeReading.h"
#include "formats/Formats.h"

namespace {

class TPCBoardCodes : public TTextCodes {
public:
    void AttrChange(std::uint8_t, std::uint8_t attr, std::string& row) override {
        static constexpr char hex[] = "0123456789ABCDEF";
        // A background above 9 gives a six-character code such as "@X12F@"; it is kept so,
        // as earlier files have it.
        row += "@X";
        row += std::to_string(attr >> 4);
        row.push_back(hex[attr & 15]);
        row.push_back('@');
    }
};

} // namespace

void ReadPCBoardLine(TMConsole& Con, const std::string& Line, bool NewLine) {
    const codereading::TCaretHold hold(Con);
    const std::size_t n = Line.size();
    std::size_t i = 0;
    while (i < n) {
        if (Line[i] == '@' && i + 4 < n && Line[i + 1] == 'X' && Line[i + 4] == '@') {
            codereading::SetBackThenHexFore(Con, Line, i + 2);
            i += 5;
            continue;
        }
        Con.WriteText(Line[i]);
        ++i;
    }
    if (NewLine) Con.WriteLine(std::string());
}

std::unique_ptr<TTextCodes> MakePCBoardCodes() {
    return std::make_unique<TPCBoardCodes>();
}
