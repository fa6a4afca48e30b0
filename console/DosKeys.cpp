#include "console/DosKeys.h"

#include "console/PcScanCodes.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <array>
#include <vector>

namespace {

// A cell of the table: the code in the low byte, Ext set for an extended key, 0 for none.
constexpr std::uint16_t Ext = 0x100;

struct TKeyRow {
    std::uint16_t Plain = 0;
    std::uint16_t Shift = 0;
    std::uint16_t Ctrl = 0;
    std::uint16_t Alt = 0;
    // Keypad digits and Clear: the plain code while Num Lock is on (0: Num Lock does not matter).
    std::uint16_t NumLockPlain = 0;
};

constexpr std::uint8_t VkClear = 12;
constexpr std::uint8_t VkA = 65, VkZ = 90;
constexpr std::uint8_t VkNumpad0 = 96;
constexpr std::uint8_t VkF1 = 112;

using TKeyTable = std::array<TKeyRow, 256>;

constexpr TKeyTable BuildKeyTable() {
    TKeyTable t{};

    // Letters: Ctrl gives the place in the alphabet, Alt the key's scan code.
    for (int i = 0; i < 26; ++i)
        t[VkA + i] = {std::uint16_t('a' + i), std::uint16_t('A' + i), std::uint16_t(i + 1),
                      std::uint16_t(Ext | pckey::LetterScan[i])};

    // Digit row: Alt+1..Alt+0 run 120..129; only 2 and 6 have a Ctrl code.
    constexpr char shifted[] = ")!@#$%^&*(";
    for (int d = 0; d < 10; ++d)
        t['0' + d] = {std::uint16_t('0' + d), std::uint16_t(shifted[d]), 0,
                      std::uint16_t(Ext | (d == 0 ? 129 : 119 + d))};
    t['2'].Ctrl = Ext | 3;
    t['6'].Ctrl = 30;

    // Punctuation of the US layout.
    t[186] = {';', ':', 0, Ext | 39};
    t[187] = {'=', '+', 0, Ext | 131};
    t[188] = {',', '<', 0, Ext | 51};
    t[189] = {'-', '_', 31, Ext | 130};
    t[190] = {'.', '>', 0, Ext | 52};
    t[191] = {'/', '?', 0, Ext | 53};
    t[192] = {'`', '~', 0, Ext | 41};
    t[219] = {'[', '{', 27, Ext | 26};
    t[220] = {'\\', '|', 28, Ext | 43};
    t[221] = {']', '}', 29, Ext | 27};
    t[222] = {'\'', '"', 0, Ext | 40};

    // Function keys; F11 and F12 came later to the PC and sit apart.
    for (int n = 0; n < 10; ++n)
        t[VkF1 + n] = {
            std::uint16_t(Ext | (pckey::F1 + n)), std::uint16_t(Ext | (pckey::ShiftF1 + n)),
            std::uint16_t(Ext | (pckey::CtrlF1 + n)), std::uint16_t(Ext | (pckey::AltF1 + n))};
    t[122] = {Ext | pckey::F11, Ext | pckey::ShiftF11, Ext | pckey::CtrlF11, Ext | pckey::AltF11};
    t[123] = {Ext | pckey::F12, Ext | pckey::ShiftF12, Ext | pckey::CtrlF12, Ext | pckey::AltF12};

    // Cursor and editing keys; Shift only matters on Ins and Del.
    t[36] = {Ext | pckey::Home, Ext | pckey::Home, Ext | 119, Ext | 151};
    t[38] = {Ext | pckey::Up, Ext | pckey::Up, Ext | 141, Ext | 152};
    t[33] = {Ext | pckey::PgUp, Ext | pckey::PgUp, Ext | 132, Ext | 153};
    t[37] = {Ext | pckey::Left, Ext | pckey::Left, Ext | 115, Ext | 155};
    t[39] = {Ext | pckey::Right, Ext | pckey::Right, Ext | 116, Ext | 157};
    t[35] = {Ext | pckey::End, Ext | pckey::End, Ext | 117, Ext | 159};
    t[40] = {Ext | pckey::Down, Ext | pckey::Down, Ext | 145, Ext | 160};
    t[34] = {Ext | pckey::PgDn, Ext | pckey::PgDn, Ext | 118, Ext | 161};
    t[45] = {Ext | pckey::Ins, Ext | 5, Ext | 4, Ext | 162};
    t[46] = {Ext | pckey::Del, Ext | 7, Ext | 6, Ext | 163};

    // Keypad digits: the cursor keys without Num Lock, the digit with it or with Shift, and
    // with Alt the plain byte 1..9 (keypad 0 gives nothing).
    constexpr std::uint8_t padOff[10] = {pckey::Ins,  pckey::End,    pckey::Down,  pckey::PgDn,
                                         pckey::Left, pckey::Centre, pckey::Right, pckey::Home,
                                         pckey::Up,   pckey::PgUp};
    constexpr std::uint8_t padCtrl[10] = {4, 117, 145, 118, 115, 143, 116, 119, 141, 132};
    for (int d = 0; d < 10; ++d)
        t[VkNumpad0 + d] = {std::uint16_t(Ext | padOff[d]), std::uint16_t('0' + d),
                            std::uint16_t(Ext | padCtrl[d]), std::uint16_t(d),
                            std::uint16_t('0' + d)};
    t[VkClear] = t[VkNumpad0 + 5];
    t[106] = {'*', '*', Ext | 150, Ext | 55};
    t[107] = {'+', '+', Ext | 144, Ext | 78};
    t[109] = {'-', '-', Ext | 142, Ext | 74};
    t[110] = {'.', '.', Ext | 6, 0};
    t[111] = {'/', '/', Ext | 149, Ext | 164};

    t[8] = {8, 8, 127, Ext | 8};
    t[9] = {9, Ext | pckey::BackTab, Ext | 148, 0};
    t[13] = {13, 13, 10, 0};
    t[27] = {27, 27, 0, 0};
    t[32] = {32, 32, 32, 0};
    return t;
}

constexpr TKeyTable KKeyTable = BuildKeyTable();

std::function<TKeyModifiers()> g_sampler;
// The states of the key events being handled, innermost last.
std::vector<TKeyModifiers> g_eventStates;

} // namespace

TKeyModifiers SampleKeyState() {
    if (g_sampler) return g_sampler();
    if (!g_eventStates.empty()) return g_eventStates.back();
    TKeyModifiers m;
    if (qGuiApp) {
        const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
        m.Alt = held.testFlag(Qt::AltModifier);
        m.Ctrl = held.testFlag(Qt::ControlModifier);
        m.Shift = held.testFlag(Qt::ShiftModifier);
    }
    return m;
}

void SetKeyStateSampler(std::function<TKeyModifiers()> sampler) {
    g_sampler = std::move(sampler);
}

bool TranslateKey(std::uint8_t VK, TDosKey& Key) {
    Key = {};
    const TKeyModifiers m = SampleKeyState();
    const TKeyRow& row = KKeyTable[VK];
    std::uint16_t cell;
    if (m.Alt) {
        cell = row.Alt;
    } else if (m.Ctrl) {
        cell = row.Ctrl;
    } else {
        const bool letter = VK >= VkA && VK <= VkZ;
        const bool shifted = letter && m.CapsLock ? !m.Shift : m.Shift;
        if (shifted)
            cell = row.Shift;
        else
            cell = m.NumLock && row.NumLockPlain != 0 ? row.NumLockPlain : row.Plain;
    }
    Key.Code = std::uint8_t(cell & 0xFF);
    Key.IsExtended = (cell & Ext) != 0;
    return Key.Code != 0;
}

namespace {

struct TKeyMap {
    int QtKey;
    std::uint16_t VK;
};

// Keys that carry the keypad modifier. Qt names a keypad digit by its Num Lock meaning, so
// both names of a key map onto the same virtual key.
constexpr TKeyMap KKeypadKeys[] = {
    {Qt::Key_Insert, 96}, {Qt::Key_End, 97},        {Qt::Key_Down, 98},      {Qt::Key_PageDown, 99},
    {Qt::Key_Left, 100},  {Qt::Key_Clear, VkClear}, {Qt::Key_Right, 102},    {Qt::Key_Home, 103},
    {Qt::Key_Up, 104},    {Qt::Key_PageUp, 105},    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},
    {Qt::Key_Minus, 109}, {Qt::Key_Period, 110},    {Qt::Key_Delete, 110},   {Qt::Key_Comma, 110},
    {Qt::Key_Slash, 111},
};

// Every other key. Qt reports a shifted symbol by the symbol, so it maps back onto the key
// that types it on the US layout.
constexpr TKeyMap KMainKeys[] = {
    {Qt::Key_Backspace, 8},      {Qt::Key_Tab, 9},           {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, VkClear},    {Qt::Key_Return, 13},       {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},         {Qt::Key_Control, 17},      {Qt::Key_Alt, 18},
    {Qt::Key_CapsLock, 20},      {Qt::Key_Escape, 27},       {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},        {Qt::Key_PageDown, 34},     {Qt::Key_End, 35},
    {Qt::Key_Home, 36},          {Qt::Key_Left, 37},         {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},         {Qt::Key_Down, 40},         {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},        {Qt::Key_ParenRight, '0'},  {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},           {Qt::Key_NumberSign, '3'},  {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},      {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},     {Qt::Key_ParenLeft, '9'},   {Qt::Key_NumLock, 144},
    {Qt::Key_Semicolon, 186},    {Qt::Key_Colon, 186},       {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},         {Qt::Key_Comma, 188},       {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},        {Qt::Key_Underscore, 189},  {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},      {Qt::Key_Slash, 191},       {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},    {Qt::Key_AsciiTilde, 192},  {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},    {Qt::Key_Backslash, 220},   {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221},  {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
};

template <std::size_t N> std::uint16_t Lookup(const TKeyMap (&map)[N], int key) {
    for (const TKeyMap& m : map)
        if (m.QtKey == key) return m.VK;
    return 0;
}

// X11 modifier masks as they arrive in a key event's native modifiers.
constexpr quint32 X11LockMask = 0x02;
constexpr quint32 X11Mod2Mask = 0x10;

} // namespace

std::uint16_t VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::uint16_t(VkNumpad0 + key - Qt::Key_0);
        if (const std::uint16_t vk = Lookup(KKeypadKeys, key)) return vk;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::uint16_t('0' + key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return std::uint16_t(VkA + key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return std::uint16_t(VkF1 + key - Qt::Key_F1);
    return Lookup(KMainKeys, key);
}

TKeyModifiers ModifiersOf(const QKeyEvent& event) {
    TKeyModifiers m;
    const Qt::KeyboardModifiers held = event.modifiers();
    m.Alt = held.testFlag(Qt::AltModifier);
    m.Ctrl = held.testFlag(Qt::ControlModifier);
    m.Shift = held.testFlag(Qt::ShiftModifier);
    // Only X11 hands the lock states over with the event; elsewhere Qt does not expose them.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        m.CapsLock = (event.nativeModifiers() & X11LockMask) != 0;
        m.NumLock = (event.nativeModifiers() & X11Mod2Mask) != 0;
    }
    return m;
}

KeyEventScope::KeyEventScope(const QKeyEvent& event) {
    g_eventStates.push_back(ModifiersOf(event));
}

KeyEventScope::~KeyEventScope() {
    g_eventStates.pop_back();
}
