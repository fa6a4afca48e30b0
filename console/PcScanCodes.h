#pragma once
// The PC keyboard's codes as a program reads them: a plain key gives its character, an
// extended key a 0 byte and then one of the codes below, which for most keys is the key's
// scan code and for the combinations the BIOS added later (Ctrl and Alt with the cursor keys,
// F11, F12) a code of its own. Key translation makes them, the keyboard loop reads them, and
// the tests of both name them from here.

#include <cstdint>

namespace pckey {

// Plain codes.
constexpr std::uint8_t Backspace = 8;
constexpr std::uint8_t Tab = 9;
constexpr std::uint8_t Enter = 13;
constexpr std::uint8_t Esc = 27;

// Scan codes of the letter keys, A to Z: what Alt with a letter gives.
constexpr std::uint8_t LetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr std::uint8_t AltLetter(char upper) {
    return LetterScan[upper - 'A'];
}
constexpr std::uint8_t AltF = AltLetter('F');
constexpr std::uint8_t AltU = AltLetter('U');

// Shift with Tab.
constexpr std::uint8_t BackTab = 15;

// F1..F10, alone and with Shift, Ctrl or Alt: ten codes each from these; F11 and F12 came
// later and sit apart.
constexpr std::uint8_t F1 = 59;
constexpr std::uint8_t F10 = 68;
constexpr std::uint8_t ShiftF1 = 84;
constexpr std::uint8_t CtrlF1 = 94;
constexpr std::uint8_t AltF1 = 104;
constexpr std::uint8_t F11 = 133, F12 = 134;
constexpr std::uint8_t ShiftF11 = 135, ShiftF12 = 136;
constexpr std::uint8_t CtrlF11 = 137, CtrlF12 = 138;
constexpr std::uint8_t AltF11 = 139, AltF12 = 140;

// The cursor and editing keys (and the keypad's without Num Lock).
constexpr std::uint8_t Home = 71;
constexpr std::uint8_t Up = 72;
constexpr std::uint8_t PgUp = 73;
constexpr std::uint8_t Left = 75;
constexpr std::uint8_t Centre = 76; // keypad 5
constexpr std::uint8_t Right = 77;
constexpr std::uint8_t End = 79;
constexpr std::uint8_t Down = 80;
constexpr std::uint8_t PgDn = 81;
constexpr std::uint8_t Ins = 82;
constexpr std::uint8_t Del = 83;

} // namespace pckey
