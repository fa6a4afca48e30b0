#pragma once
// Key translation: a key press, given as its Windows virtual-key number and the five modifier
// states at the moment of the press, becomes a PC keyboard code (US layout built in).

#include <cstdint>
#include <functional>

class QKeyEvent;

struct TDosKey {
    std::uint8_t Code = 0;
    bool IsExtended = false;
};

// The five modifier states the translation table is keyed by.
struct TKeyModifiers {
    bool CapsLock = false;
    bool NumLock = false;
    bool Alt = false;
    bool Ctrl = false;
    bool Shift = false;
};

// The modifier states as of now: those of the key event being handled (see KeyEventScope),
// or the platform's current keyboard state when no event is being handled.
TKeyModifiers SampleKeyState();

// Tests replace the sampling; an empty function restores the platform's.
void SetKeyStateSampler(std::function<TKeyModifiers()> sampler);

// Translates VK with the modifier states sampled now. Returns true exactly when Key.Code is
// not 0; a key without a translation leaves Key at code 0, not extended.
bool TranslateKey(std::uint8_t VK, TDosKey& Key);

// The Windows virtual-key number of a Qt key press (keypad keys through the keypad modifier,
// both Enter keys as 13, keypad 5 with Num Lock off as Clear, 12), or 0 for a key the table
// does not know.
std::uint16_t VirtualKeyOf(const QKeyEvent& event);

// The modifier states carried by a Qt key event: Shift, Ctrl and Alt from its modifiers, Caps
// Lock and Num Lock from the platform's lock state.
TKeyModifiers ModifiersOf(const QKeyEvent& event);

// While alive, SampleKeyState answers with the states of this event (unless a test sampler is
// set), so that the translation sees the modifiers as they were at the press.
class KeyEventScope {
public:
    explicit KeyEventScope(const QKeyEvent& event);
    ~KeyEventScope();
    KeyEventScope(const KeyEventScope&) = delete;
    KeyEventScope& operator=(const KeyEventScope&) = delete;
};
