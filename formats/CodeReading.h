#pragma once
// Small pieces the colour-code readers share.

#include "console/MConsole.h"
#include "platform/Application.h"
#include "platform/SysUtils.h"

#include <cstddef>
#include <string>

namespace codereading {

// Holds the caret off for a whole line, so that writing the line a character at a time does
// not take the caret down and put it back for every character. Released also when a reader
// throws.
class TCaretHold {
public:
    explicit TCaretHold(TMConsole& con) : FCon(con) { FCon.CaretOff(); }
    ~TCaretHold() { FCon.CaretOn(); }
    TCaretHold(const TCaretHold&) = delete;
    TCaretHold& operator=(const TCaretHold&) = delete;

private:
    TMConsole& FCon;
};

// The character at index i of the line, or -1 past its end: a reader asks for the characters
// of a code through this, so that a code cut off by the line's end is never read beyond it.
inline int CharAt(const std::string& line, std::size_t i) {
    return i < line.size() ? int(static_cast<unsigned char>(line[i])) : -1;
}

// 0..15 for "0".."9" and upper-case "A".."F", -1 for anything else (lower case included).
inline int UpperHexDigit(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A code's background text through the strict conversion. Text that is not a number ends the
// load with the conversion error, whose message names the text as the picture shows it: the
// bytes are code page 437 characters, and the message box reads the message as UTF-8.
inline int BackgroundNumber(const std::string& text) {
    try {
        return platform::StrToInt(text);
    } catch (const platform::EConvertError&) {
        throw platform::EConvertError(platform::FormatMessage(
            "'%s' is not a valid integer value", platform::FromCp437(text).toStdString()));
    }
}

// A background digit and a foreground hex digit after it. The background character at index
// `at` goes through the strict conversion, so anything but a digit, or nothing at all past the
// line's end, ends the read with the conversion error; the foreground is set only from an
// upper-case hex digit, and anything else leaves it.
inline void SetBackThenHexFore(TMConsole& con, const std::string& line, std::size_t at) {
    const std::string back = at < line.size() ? line.substr(at, 1) : std::string();
    con.SetBackground(std::uint8_t(BackgroundNumber(back)));
    const int fore = UpperHexDigit(CharAt(line, at + 1));
    if (fore >= 0) con.SetForeground(std::uint8_t(fore));
}

} // namespace codereading
