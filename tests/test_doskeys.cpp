// The key translation: every key of the built-in US layout under every combination of the five
// modifier states, the combinations that must give nothing, and the mapping of Qt's key
// events onto virtual-key numbers and modifier states.
#include "console/DosKeys.h"
#include "console/PcScanCodes.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace {

// Expected cells: a plain code, an extended one (E), or nothing (None).
struct Cell {
    int Code = 0;
    bool Ext = false;
    // Both members count: P(3) and E(3) are different results, as Ctrl+C and Ctrl+2 show.
    bool operator==(const Cell&) const = default;
};
// The same value as P(0). Code 0 without the extended flag means that the key gives nothing.
constexpr Cell None{};
constexpr Cell P(int code) {
    return {code, false};
}
constexpr Cell E(int code) {
    return {code, true};
}

// GoogleTest uses this to print a Cell when a comparison fails, so a message reads "ext 71" or
// "none" instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Cell& c) {
    if (c.Code == 0 && !c.Ext) return os << "none";
    return os << (c.Ext ? "ext " : "") << c.Code;
}

// The result is put directly in front of a key name in the failure message, as in "CapsLock
// Ctrl+A". That is why even the text for no modifiers ends with a space.
std::string Describe(const TKeyModifiers& m) {
    std::string s;
    if (m.CapsLock) s += "CapsLock ";
    if (m.NumLock) s += "NumLock ";
    if (m.Alt) s += "Alt+";
    if (m.Ctrl) s += "Ctrl+";
    if (m.Shift) s += "Shift+";
    return s.empty() ? "plain " : s;
}

// Letters and keypad digits have their own rules for the lock keys; every other key ignores
// both locks.
enum class Kind { Other, Letter, KeypadDigit };

// One key's expected results, one cell for each modifier that can decide the outcome. Combinations
// have no cells of their own; ExpectedCell picks one of these by priority.
struct Row {
    int VK;
    const char* Name;
    Cell Plain, Shift, Ctrl, Alt;
    Kind K = Kind::Other;
    // ExpectedCell reads this for Kind::KeypadDigit alone, so the other rows can leave it at its
    // default.
    Cell NumLockPlain = None; // keypad digits: the plain cell with Num Lock on
};

// Keyed by virtual-key number, so a key missing from the map is one that must translate to
// nothing. A second row with the same number would silently replace the first; the test that uses
// the map checks its size for that reason.
std::map<int, Row> BuildExpected() {
    std::map<int, Row> rows;
    auto add = [&](const Row& r) { rows[r.VK] = r; };

    static const char* letterNames[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                          "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                          "S", "T", "U", "V", "W", "X", "Y", "Z"};
    // For i = 0 this gives key 65 with 97 plain, 65 shifted, 1 with Ctrl and the extended scan
    // code with Alt. The scan codes come from the shared header, so this table cannot catch a
    // wrong value there; NotableCombinations states those of A and Z as plain numbers.
    for (int i = 0; i < 26; ++i)
        add({65 + i, letterNames[i], P(97 + i), P(65 + i), P(i + 1), E(pckey::LetterScan[i]),
             Kind::Letter});

    // The cells stand in the order plain, Shift, Ctrl, Alt. Clear has the same cells as keypad 5
    // under another number. The keypad point is not a KeypadDigit: it gives 46 with Num Lock on or
    // off. Keypad 0 with Alt is None because its digit, unlike 1 to 9, would be code 0.
    for (const Row& r : {
             // digit keys
             Row{49, "1", P(49), P(33), None, E(120)},
             Row{50, "2", P(50), P(64), E(3), E(121)},
             Row{51, "3", P(51), P(35), None, E(122)},
             Row{52, "4", P(52), P(36), None, E(123)},
             Row{53, "5", P(53), P(37), None, E(124)},
             Row{54, "6", P(54), P(94), P(30), E(125)},
             Row{55, "7", P(55), P(38), None, E(126)},
             Row{56, "8", P(56), P(42), None, E(127)},
             Row{57, "9", P(57), P(40), None, E(128)},
             Row{48, "0", P(48), P(41), None, E(129)},
             // punctuation
             Row{186, "semicolon", P(59), P(58), None, E(39)},
             Row{187, "equals", P(61), P(43), None, E(131)},
             Row{188, "comma", P(44), P(60), None, E(51)},
             Row{189, "minus", P(45), P(95), P(31), E(130)},
             Row{190, "full stop", P(46), P(62), None, E(52)},
             Row{191, "slash", P(47), P(63), None, E(53)},
             Row{192, "grave", P(96), P(126), None, E(41)},
             Row{219, "left bracket", P(91), P(123), P(27), E(26)},
             Row{220, "backslash", P(92), P(124), P(28), E(43)},
             Row{221, "right bracket", P(93), P(125), P(29), E(27)},
             Row{222, "apostrophe", P(39), P(34), None, E(40)},
             // F11, F12
             Row{122, "F11", E(133), E(135), E(137), E(139)},
             Row{123, "F12", E(134), E(136), E(138), E(140)},
             // cursor and editing keys
             Row{36, "Home", E(71), E(71), E(119), E(151)},
             Row{38, "Up", E(72), E(72), E(141), E(152)},
             Row{33, "PgUp", E(73), E(73), E(132), E(153)},
             Row{37, "Left", E(75), E(75), E(115), E(155)},
             Row{39, "Right", E(77), E(77), E(116), E(157)},
             Row{35, "End", E(79), E(79), E(117), E(159)},
             Row{40, "Down", E(80), E(80), E(145), E(160)},
             Row{34, "PgDn", E(81), E(81), E(118), E(161)},
             Row{45, "Ins", E(82), E(5), E(4), E(162)},
             Row{46, "Del", E(83), E(7), E(6), E(163)},
             // keypad: Num Lock off, Shift, Ctrl, Alt, Num Lock on
             Row{96, "keypad 0", E(82), P(48), E(4), None, Kind::KeypadDigit, P(48)},
             Row{97, "keypad 1", E(79), P(49), E(117), P(1), Kind::KeypadDigit, P(49)},
             Row{98, "keypad 2", E(80), P(50), E(145), P(2), Kind::KeypadDigit, P(50)},
             Row{99, "keypad 3", E(81), P(51), E(118), P(3), Kind::KeypadDigit, P(51)},
             Row{100, "keypad 4", E(75), P(52), E(115), P(4), Kind::KeypadDigit, P(52)},
             Row{101, "keypad 5", E(76), P(53), E(143), P(5), Kind::KeypadDigit, P(53)},
             Row{12, "Clear", E(76), P(53), E(143), P(5), Kind::KeypadDigit, P(53)},
             Row{102, "keypad 6", E(77), P(54), E(116), P(6), Kind::KeypadDigit, P(54)},
             Row{103, "keypad 7", E(71), P(55), E(119), P(7), Kind::KeypadDigit, P(55)},
             Row{104, "keypad 8", E(72), P(56), E(141), P(8), Kind::KeypadDigit, P(56)},
             Row{105, "keypad 9", E(73), P(57), E(132), P(9), Kind::KeypadDigit, P(57)},
             Row{110, "keypad point", P(46), P(46), E(6), None},
             Row{106, "keypad multiply", P(42), P(42), E(150), E(55)},
             Row{107, "keypad plus", P(43), P(43), E(144), E(78)},
             Row{109, "keypad minus", P(45), P(45), E(142), E(74)},
             Row{111, "keypad divide", P(47), P(47), E(149), E(164)},
             // other keys
             Row{8, "Backspace", P(8), P(8), P(127), E(8)},
             Row{9, "Tab", P(9), E(15), E(148), None},
             Row{13, "Enter", P(13), P(13), P(10), None},
             Row{27, "Esc", P(27), P(27), None, None},
             Row{32, "Space", P(32), P(32), P(32), None},
         })
        add(r);

    static const char* fNames[10] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
    // Each state is a run of ten codes: F1 is key 112 with 59, 84, 94 and 104, and F10 is key 121
    // with 68, 93, 103 and 113. F11 and F12 do not continue these runs and have rows of their own
    // above.
    for (int n = 1; n <= 10; ++n)
        add({111 + n, fNames[n - 1], E(58 + n), E(83 + n), E(93 + n), E(103 + n)});
    return rows;
}

// What the tables give for a row under the given states: Alt over Ctrl over Shift over plain;
// Caps Lock flips Shift on the letters; Num Lock changes the plain keypad digits only.
Cell ExpectedCell(const Row& r, const TKeyModifiers& m) {
    // The order of the returns is the priority. Ctrl+Alt+A stops here and gives the Alt cell,
    // whatever the other states are.
    if (m.Alt) return r.Alt;
    if (m.Ctrl) return r.Ctrl;
    // The inequality works as an exclusive or: with Caps Lock on, Shift+A falls back to the small
    // letter. For keys that are not letters Caps Lock is never looked at.
    const bool shifted = r.K == Kind::Letter ? m.Shift != m.CapsLock : m.Shift;
    if (shifted) return r.Shift;
    // Reached only without Shift. Shift+keypad 7 has already given 55 above, so Num Lock and Shift
    // together still yield the digit and do not cancel each other.
    if (r.K == Kind::KeypadDigit && m.NumLock) return r.NumLockPlain;
    return r.Plain;
}

// Gives each of the five members a bit of its own, so counting from 0 to 31 visits each
// combination exactly once.
TKeyModifiers ModifiersFromBits(int bits) {
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
}

class DosKeysTest : public ::testing::Test {
protected:
    // The sampler outlives the test that installed it. An empty one removes it, so that later
    // tests get their states from the key event again.
    void TearDown() override { SetKeyStateSampler({}); }

    Cell Translate(int vk, const TKeyModifiers& m, bool* result = nullptr) {
        // The lambda holds a copy of the states, because the sampler stays installed after this
        // call returns. The next call simply replaces it.
        SetKeyStateSampler([m] { return m; });
        TDosKey key;
        key.Code = 0xEE; // the translation must reset what was there
        key.IsExtended = true;
        const bool r = TranslateKey(std::uint8_t(vk), key);
        // The return value is optional for callers: the sweep over all keys checks it against the
        // code, the list of single combinations does not ask for it.
        if (result) *result = r;
        return {key.Code, key.IsExtended};
    }
};

TEST_F(DosKeysTest, EveryVirtualKeyUnderEveryModifierCombination) {
    const std::map<int, Row> rows = BuildExpected();
    // 26 letters, 10 function keys and the 54 rows written out make 90. A number typed twice or a
    // row left out changes the total and stops the test before it compares anything.
    ASSERT_EQ(rows.size(), 90u);
    // An int, since an eight-bit counter would wrap from 255 to 0 and never end the loop. The
    // sweep makes 256 times 32, that is 8192, translations.
    for (int vk = 0; vk < 256; ++vk) {
        const auto it = rows.find(vk);
        for (int bits = 0; bits < 32; ++bits) {
            const TKeyModifiers m = ModifiersFromBits(bits);
            // Keys without a row are swept as well and must give None under each of the 32
            // combinations.
            const Cell want = it == rows.end() ? None : ExpectedCell(it->second, m);
            bool result = false;
            const Cell got = Translate(vk, m, &result);
            // Asserts instead of expecting, so one wrong rule reports its first failing key and
            // does not flood the output with thousands of lines.
            ASSERT_EQ(got, want) << Describe(m) << (it == rows.end() ? "" : it->second.Name)
                                 << " (VK " << vk << ")";
            // TranslateKey must return true exactly when it produced a nonzero code, extended or
            // not.
            ASSERT_EQ(result, want.Code != 0) << Describe(m) << "VK " << vk;
        }
    }
}

// The combinations the tables call out, spelled out once more so that a slip in the big
// table above cannot hide them.
TEST_F(DosKeysTest, NotableCombinations) {
    // Members that are not named keep their defaults, so each constant stands for just the keys in
    // its name.
    const TKeyModifiers plain{}, shift{.Shift = true}, ctrl{.Ctrl = true}, alt{.Alt = true};
    const TKeyModifiers caps{.CapsLock = true}, capsShift{.CapsLock = true, .Shift = true};
    const TKeyModifiers num{.NumLock = true}, numShift{.NumLock = true, .Shift = true};
    const TKeyModifiers ctrlShift{.Ctrl = true, .Shift = true};
    const TKeyModifiers ctrlAlt{.Alt = true, .Ctrl = true};
    const TKeyModifiers all{true, true, true, true, true};
    // Letters and digits are given as characters because their virtual-key numbers equal the ASCII
    // codes: 'A' is 65 and '1' is 49. The other keys are given by number.
    struct Case {
        const char* What;
        TKeyModifiers M;
        int VK;
        Cell Want;
    } cases[] = {
        {"Caps Lock A", caps, 'A', P(65)},
        {"Caps Lock Shift+A", capsShift, 'A', P(97)},
        {"A", plain, 'A', P(97)},
        {"Shift+A", shift, 'A', P(65)},
        {"Caps Lock 1", caps, '1', P(49)},
        {"Caps Lock Shift+1", capsShift, '1', P(33)},
        {"Caps Lock Shift+semicolon", capsShift, 186, P(58)},
        {"Ctrl+Shift+A", ctrlShift, 'A', P(1)},
        {"Ctrl+Alt+A", ctrlAlt, 'A', E(30)},
        {"every modifier with Z", all, 'Z', E(44)},
        {"Ctrl+2", ctrl, '2', E(3)},
        {"Ctrl+6", ctrl, '6', P(30)},
        {"Ctrl+minus", ctrl, 189, P(31)},
        {"Ctrl+Enter", ctrl, 13, P(10)},
        {"Ctrl+Backspace", ctrl, 8, P(127)},
        {"Alt+Backspace", alt, 8, E(8)},
        {"Shift+Ins", shift, 45, E(5)},
        {"Ctrl+Ins", ctrl, 45, E(4)},
        {"Shift+Del", shift, 46, E(7)},
        {"Ctrl+Del", ctrl, 46, E(6)},
        {"Ctrl+keypad 0", ctrl, 96, E(4)},
        {"Ctrl+keypad point", ctrl, 110, E(6)},
        {"keypad 7", plain, 103, E(71)},
        {"Num Lock keypad 7", num, 103, P(55)},
        {"Shift+keypad 7", shift, 103, P(55)},
        {"Num Lock Shift+keypad 7", numShift, 103, P(55)},
        {"Num Lock Ctrl+keypad 7", TKeyModifiers{.NumLock = true, .Ctrl = true}, 103, E(119)},
        {"Clear", plain, 12, E(76)},
        {"Num Lock Clear", num, 12, P(53)},
        {"Alt+Clear", alt, 12, P(5)},
        {"Alt+keypad 8", alt, 104, P(8)},
        {"Alt+keypad 0", alt, 96, None},
        {"keypad point", plain, 110, P(46)},
        {"Num Lock keypad point", num, 110, P(46)},
        {"Num Lock Home", num, 36, E(71)},
        {"Shift+Tab", shift, 9, E(15)},
        {"Alt+Esc", alt, 27, None},
        {"Ctrl+Esc", ctrl, 27, None},
        {"Alt+Tab", alt, 9, None},
        {"Alt+Enter", alt, 13, None},
        {"Alt+Space", alt, 32, None},
        {"Ctrl+Space", ctrl, 32, P(32)},
        {"Ctrl+1", ctrl, '1', None},
        {"Shift", shift, 16, None},
        {"Ctrl", ctrl, 17, None},
        {"Alt", alt, 18, None},
        {"Caps Lock", caps, 20, None},
        {"Num Lock", num, 144, None},
        {"VK 108", plain, 108, None},
        {"F1", plain, 112, E(59)},
        {"Alt+F10", alt, 121, E(113)},
        {"F13", plain, 124, None},
        {"F24", shift, 135, None},
    };
    // These go on after a failure, so a single run lists all the combinations that are off.
    for (const Case& c : cases) EXPECT_EQ(Translate(c.VK, c.M), c.Want) << c.What;
}

// Qt's key events onto virtual-key numbers.
TEST(VirtualKeyOf, MapsQtKeysOntoTheUsLayout) {
    constexpr auto KP = Qt::KeypadModifier;
    constexpr auto S = Qt::ShiftModifier;
    constexpr auto NoMod = Qt::NoModifier;
    // Qt names the symbol typed, while a virtual-key number names the key. Both Key_1's neighbour
    // Key_2 and the shifted Key_At must therefore end at 50. The keypad modifier separates keys
    // that share a name: Key_Home is 103 with it and 36 without. Enter and Clear give 13 and 12
    // either way, and 0 means the key has no number.
    struct Case {
        int Key;
        Qt::KeyboardModifiers Mods;
        int VK;
    } cases[] = {
        {Qt::Key_A, NoMod, 65},
        {Qt::Key_Z, S, 90},
        {Qt::Key_M, Qt::ControlModifier | Qt::AltModifier, 77},
        {Qt::Key_0, NoMod, 48},
        {Qt::Key_9, NoMod, 57},
        {Qt::Key_ParenRight, S, 48},
        {Qt::Key_Exclam, S, 49},
        {Qt::Key_At, S, 50},
        {Qt::Key_NumberSign, S, 51},
        {Qt::Key_Dollar, S, 52},
        {Qt::Key_Percent, S, 53},
        {Qt::Key_AsciiCircum, S, 54},
        {Qt::Key_Ampersand, S, 55},
        {Qt::Key_Asterisk, S, 56},
        {Qt::Key_ParenLeft, S, 57},
        {Qt::Key_Semicolon, NoMod, 186},
        {Qt::Key_Colon, S, 186},
        {Qt::Key_Equal, NoMod, 187},
        {Qt::Key_Plus, S, 187},
        {Qt::Key_Comma, NoMod, 188},
        {Qt::Key_Less, S, 188},
        {Qt::Key_Minus, NoMod, 189},
        {Qt::Key_Underscore, S, 189},
        {Qt::Key_Period, NoMod, 190},
        {Qt::Key_Greater, S, 190},
        {Qt::Key_Slash, NoMod, 191},
        {Qt::Key_Question, S, 191},
        {Qt::Key_QuoteLeft, NoMod, 192},
        {Qt::Key_AsciiTilde, S, 192},
        {Qt::Key_BracketLeft, NoMod, 219},
        {Qt::Key_BraceLeft, S, 219},
        {Qt::Key_Backslash, NoMod, 220},
        {Qt::Key_Bar, S, 220},
        {Qt::Key_BracketRight, NoMod, 221},
        {Qt::Key_BraceRight, S, 221},
        {Qt::Key_Apostrophe, NoMod, 222},
        {Qt::Key_QuoteDbl, S, 222},
        // keypad, Num Lock on (digits) and off (cursor names)
        {Qt::Key_0, KP, 96},
        {Qt::Key_7, KP, 103},
        {Qt::Key_9, KP, 105},
        {Qt::Key_Insert, KP, 96},
        {Qt::Key_End, KP, 97},
        {Qt::Key_Down, KP, 98},
        {Qt::Key_PageDown, KP, 99},
        {Qt::Key_Left, KP, 100},
        {Qt::Key_Clear, KP, 12},
        {Qt::Key_Right, KP, 102},
        {Qt::Key_Home, KP | S, 103},
        {Qt::Key_Up, KP, 104},
        {Qt::Key_PageUp, KP, 105},
        {Qt::Key_Asterisk, KP, 106},
        {Qt::Key_Plus, KP, 107},
        {Qt::Key_Minus, KP, 109},
        {Qt::Key_Period, KP, 110},
        {Qt::Key_Delete, KP, 110},
        {Qt::Key_Slash, KP, 111},
        {Qt::Key_Enter, KP, 13},
        // the main block's cursor and editing keys
        {Qt::Key_Home, NoMod, 36},
        {Qt::Key_End, NoMod, 35},
        {Qt::Key_PageUp, NoMod, 33},
        {Qt::Key_PageDown, NoMod, 34},
        {Qt::Key_Left, NoMod, 37},
        {Qt::Key_Up, NoMod, 38},
        {Qt::Key_Right, NoMod, 39},
        {Qt::Key_Down, NoMod, 40},
        {Qt::Key_Insert, NoMod, 45},
        {Qt::Key_Delete, NoMod, 46},
        {Qt::Key_Clear, NoMod, 12},
        // other keys
        {Qt::Key_Return, NoMod, 13},
        {Qt::Key_Enter, NoMod, 13},
        {Qt::Key_Backspace, NoMod, 8},
        {Qt::Key_Tab, NoMod, 9},
        {Qt::Key_Backtab, S, 9},
        {Qt::Key_Escape, NoMod, 27},
        {Qt::Key_Space, NoMod, 32},
        {Qt::Key_F1, NoMod, 112},
        {Qt::Key_F12, NoMod, 123},
        {Qt::Key_F13, NoMod, 124},
        {Qt::Key_F24, NoMod, 135},
        {Qt::Key_Shift, S, 16},
        {Qt::Key_Control, Qt::ControlModifier, 17},
        {Qt::Key_Alt, Qt::AltModifier, 18},
        {Qt::Key_CapsLock, NoMod, 20},
        {Qt::Key_NumLock, NoMod, 144},
        {Qt::Key_Eacute, NoMod, 0},
        {Qt::Key_unknown, NoMod, 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent press(QEvent::KeyPress, c.Key, c.Mods);
        EXPECT_EQ(VirtualKeyOf(press), c.VK) << "Qt key 0x" << std::hex << c.Key;
        // The last argument marks the event as an auto-repeat. A key held down has to map to the
        // same number as its first press.
        const QKeyEvent repeat(QEvent::KeyPress, c.Key, c.Mods, QString(), true);
        EXPECT_EQ(VirtualKeyOf(repeat), c.VK) << "auto-repeat of Qt key 0x" << std::hex << c.Key;
    }
}

TEST(KeyState, ModifiersComeFromTheEvent) {
    const QKeyEvent shiftAlt(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier | Qt::AltModifier);
    const TKeyModifiers m = ModifiersOf(shiftAlt);
    EXPECT_TRUE(m.Shift);
    EXPECT_TRUE(m.Alt);
    EXPECT_FALSE(m.Ctrl);
    // The keypad flag shares the modifier set with Ctrl; it must neither hide Ctrl nor be taken
    // for Shift.
    const QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_TRUE(ModifiersOf(ctrl).Ctrl);
    EXPECT_FALSE(ModifiersOf(ctrl).Shift);
}

TEST(KeyState, LockStatesNeedTheWindowSystem) {
    // X11's Lock and Mod2 bits mean Caps Lock and Num Lock only when the event came from X11.
    const QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0x61, 0x12);
    const TKeyModifiers m = ModifiersOf(press);
    // Under another platform plugin the same native bits may mean something else, so there both
    // locks are expected to be off. Comparing with this flag lets the test run under either.
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    EXPECT_EQ(m.CapsLock, x11);
    EXPECT_EQ(m.NumLock, x11);
    // The native value 0x12 above has both lock bits, 0x02 and 0x10; 0x01 has neither. Both locks
    // must be off here on every platform, which shows that a nonzero native value alone does not
    // switch them on.
    const QKeyEvent unlocked(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0x61, 0x01);
    EXPECT_FALSE(ModifiersOf(unlocked).CapsLock);
    EXPECT_FALSE(ModifiersOf(unlocked).NumLock);
}

TEST(KeyState, ScopeAnswersDuringTheEventAndSamplerWins) {
    // A sampler takes precedence over the event, so none may be installed while the scopes are
    // being tested.
    SetKeyStateSampler({});
    const TKeyModifiers idle = SampleKeyState();
    EXPECT_FALSE(idle.CapsLock);
    EXPECT_FALSE(idle.NumLock);

    const QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_2, Qt::ControlModifier);
    const QKeyEvent shift(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier);
    {
        // From here to the end of the block SampleKeyState answers from this event. TranslateKey
        // takes no modifiers as arguments; it gets them through that state.
        KeyEventScope outer(ctrl);
        EXPECT_TRUE(SampleKeyState().Ctrl);
        TDosKey key;
        // The whole path from a Qt event to a code: Key_2 becomes virtual key 50, the open scope
        // supplies Ctrl, and the result is extended code 3.
        EXPECT_TRUE(TranslateKey(std::uint8_t(VirtualKeyOf(ctrl)), key));
        EXPECT_EQ(key.Code, 3);
        EXPECT_TRUE(key.IsExtended);
        {
            // A nested event replaces the outer states completely and does not merge with them, so
            // Ctrl is gone while Shift is held. Key_Exclam becomes key 49, which with Shift gives
            // '!'.
            KeyEventScope inner(shift);
            EXPECT_TRUE(SampleKeyState().Shift);
            EXPECT_FALSE(SampleKeyState().Ctrl);
            EXPECT_TRUE(TranslateKey(std::uint8_t(VirtualKeyOf(shift)), key));
            EXPECT_EQ(key.Code, '!');
        }
        EXPECT_TRUE(SampleKeyState().Ctrl) << "the outer event's states come back";

        // Installed while the Ctrl event is still open: the answer comes from the sampler alone,
        // so Ctrl reads as released.
        SetKeyStateSampler([] { return TKeyModifiers{.CapsLock = true}; });
        EXPECT_FALSE(SampleKeyState().Ctrl);
        EXPECT_TRUE(SampleKeyState().CapsLock);
        // Removed before the scope closes. Left in place, it would go on reporting Ctrl and Shift
        // as released, and the checks below would pass without showing that the scope had ended.
        // This test also has no fixture to clear it afterwards.
        SetKeyStateSampler({});
    }
    const TKeyModifiers after = SampleKeyState();
    EXPECT_FALSE(after.Ctrl);
    EXPECT_FALSE(after.Shift);
}

} // namespace
