// The console's ANSI interpreter: text written to the console is read byte by byte as a
// terminal would, glyphs at the cursor, a few control bytes, and ESC [ sequences of numeric
// parameters carried out on their final byte.
#include "console/MConsole.h"
#include "platform/Application.h"

#include <algorithm>

const std::uint8_t AnsiColorMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};

namespace {

// The interpreter's state is one for the whole program, so that text written a character at a
// time (the colour-code readers, the keyboard) still forms escape sequences.
struct TInterpreterState {
    bool EscSeen = false;
    bool InSequence = false;
    // The parameter being collected, kept as its value rather than its digits so that a byte
    // costs no allocation; HasOverflow stands for digits beyond the 32-bit range.
    std::int64_t ParamValue = 0;
    bool HasOverflow = false;
    int ParamCount = 1;
    std::int32_t Params[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::uint8_t SavedX = 1;
    int SavedY = 1;
    // The last three bytes, the newest in the lowest eight bits. One word rather than three
    // bytes: rewriting it byte by byte and reading it back whole stalls every byte.
    std::uint32_t RZWindow = 'x' << 16 | 'x' << 8 | 'x';
};

TInterpreterState g_ansi;

constexpr std::uint32_t KRZWindowMatch = std::uint32_t('R') << 16 | std::uint32_t('Z') << 8 | 13;

std::uint8_t RZByte(std::uint8_t b) {
    return (b >= 'a' && b <= 'z') ? std::uint8_t(b - 32) : b;
}

std::uint32_t Pushed(std::uint32_t window, std::uint8_t b) {
    return (window << 8 | b) & 0xFFFFFF;
}

void PushRZ(std::uint8_t b) {
    g_ansi.RZWindow = Pushed(g_ansi.RZWindow, b);
}

// Every byte but the five the text state acts on is a glyph.
bool IsGlyph(std::uint8_t b) {
    return b != 27 && b != 7 && b != 8 && b != 10 && b != 13;
}

std::int32_t TakeParam() {
    const std::int32_t value = g_ansi.HasOverflow ? 0 : std::int32_t(g_ansi.ParamValue);
    g_ansi.ParamValue = 0;
    g_ansi.HasOverflow = false;
    return value;
}

} // namespace

void ResetInterpreterState() {
    g_ansi = TInterpreterState{};
}

void TMConsole::WriteText(std::string_view s) {
    CaretOff();
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t b = std::uint8_t(s[i]);

        // A run of glyphs in the text state, which is most of any picture, keeps the last
        // bytes in a register: nothing in it can complete R Z CR (a glyph is never a CR, and
        // the wrap's LF comes before its CR), and nothing it calls reads the state.
        if (!g_ansi.EscSeen && !g_ansi.InSequence && IsGlyph(b)) {
            std::uint32_t window = g_ansi.RZWindow;
            for (;;) {
                window = Pushed(window, RZByte(b));
                if (WriteGlyph(b)) window = Pushed(Pushed(window, 10), 13);
                if (i + 1 == n || !IsGlyph(std::uint8_t(s[i + 1]))) break;
                b = std::uint8_t(s[++i]);
            }
            g_ansi.RZWindow = window;
            continue;
        }

        if (b == 27 && TakeWholeColourSequence(s, i)) continue;

        PushRZ(RZByte(b));
        if (g_ansi.RZWindow == KRZWindowMatch && OnRZ) {
            FlushGlyphArea();
            DeleteLine();
            OnRZ(this);
            ForgetGlyphBits();
        }

        if (b == 27) {
            g_ansi.InSequence = false;
            g_ansi.EscSeen = true;
            continue;
        }
        if (g_ansi.EscSeen && b == '[') {
            g_ansi.InSequence = true;
            g_ansi.ParamValue = 0;
            g_ansi.HasOverflow = false;
            g_ansi.ParamCount = 1;
            g_ansi.EscSeen = false;
            std::fill(std::begin(g_ansi.Params), std::end(g_ansi.Params), -1);
            continue;
        }
        if (g_ansi.InSequence) {
            if (b == ' ' || b == '<' || b == '=' || b == '>' || b == '?') continue;
            if (b >= '0' && b <= '9') {
                if (!g_ansi.HasOverflow) {
                    g_ansi.ParamValue = g_ansi.ParamValue * 10 + (b - '0');
                    if (g_ansi.ParamValue > INT32_MAX) g_ansi.HasOverflow = true;
                }
                continue;
            }
            if (b == ';') {
                g_ansi.Params[g_ansi.ParamCount] = TakeParam();
                if (g_ansi.ParamCount < 10) ++g_ansi.ParamCount;
                continue;
            }
            g_ansi.Params[g_ansi.ParamCount] = TakeParam();
            // Cleared before the sequence runs: its message box may let other text through.
            g_ansi.InSequence = false;
            ExecuteSequence(b);
            ForgetGlyphBits();
            continue;
        }

        g_ansi.EscSeen = false;
        switch (b) {
        case 7:
            platform::Beep();
            break;
        case 8:
            if (FCursorX > 1) --FCursorX;
            break;
        case 10:
            if (FCursorY < Rows) ++FCursorY;
            break;
        case 13:
            FCursorX = 1;
            break;
        default:
            // The byte after a lone ESC.
            if (WriteGlyph(b)) {
                PushRZ(10);
                PushRZ(13);
            }
            break;
        }
    }
    FlushGlyphArea();
    ForgetGlyphBits();
    CaretOn();
}

bool TMConsole::TakeWholeColourSequence(std::string_view s, std::size_t& i) {
    // ESC [ at i and a colour sequence (final byte m) whole within s: read here in one go,
    // leaving the state as the byte by byte reading would. A sequence with another final
    // byte, or cut off by the end of s, is left to that reading.
    const std::size_t n = s.size();
    if (i + 1 >= n || s[i + 1] != '[') return false;
    std::int32_t params[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int count = 1;
    std::int64_t value = 0;
    bool overflow = false;
    std::size_t j = i + 2;
    for (;; ++j) {
        if (j == n) return false;
        const std::uint8_t c = std::uint8_t(s[j]);
        if (c >= '0' && c <= '9') {
            if (!overflow) {
                value = value * 10 + (c - '0');
                if (value > INT32_MAX) overflow = true;
            }
        } else if (c == ';') {
            params[count] = overflow ? 0 : std::int32_t(value);
            value = 0;
            overflow = false;
            if (count < 10) ++count;
        } else if (c != ' ' && c != '<' && c != '=' && c != '>' && c != '?') {
            if (c != 'm') return false;
            break;
        }
    }
    params[count] = overflow ? 0 : std::int32_t(value);
    // None of the bytes can complete R Z CR, and none is a lower-case letter but the m; only
    // the last three stay in the watch.
    std::uint32_t window = g_ansi.RZWindow;
    for (std::size_t k = std::max(i, j - 2); k < j; ++k)
        window = Pushed(window, std::uint8_t(s[k]));
    g_ansi.RZWindow = Pushed(window, 'M');
    g_ansi.EscSeen = false;
    g_ansi.InSequence = false;
    g_ansi.ParamValue = 0;
    g_ansi.HasOverflow = false;
    g_ansi.ParamCount = count;
    std::copy(std::begin(params), std::end(params), std::begin(g_ansi.Params));
    i = j;
    // Colours touch neither the surface nor anyone else's code: the pixels fetched stay good.
    ExecuteSequence('m');
    return true;
}

inline bool TMConsole::WriteGlyph(std::uint8_t b) {
    const int x = FCursorX;
    const int y = FCursorY;
    const int line = y + FTopLine - 1;
    // A cursor moved down past the document's end by LF (the view scrolled by the wrap, so
    // screen rows run ahead of lines) stores nothing: lines beyond Rows are not the picture's.
    if (line >= 1 && line <= Rows && line <= KMaxLines) {
        TScreenCell& cell = FBuffer[line].Cells[x];
        cell.Ch = b;
        cell.Attr = FTextAttr;
        FBuffer[line].Used = 1;
        const int px = (x - 1) * KCellWidth;
        const int py = (y - 1) * KCellHeight;
        if (px + KCellWidth <= FSurfaceWidth && py + KCellHeight <= FSurfaceHeight) {
            if (FGlyphBits == nullptr) FetchGlyphBits();
            FGlyphKernel(FGlyphBits + py * FGlyphStride + px, FGlyphStride, b, FCanvas.FontColor,
                         FCanvas.BrushColor);
            AddGlyphArea(px, py);
        } else if (px < FSurfaceWidth && py < FSurfaceHeight) {
            DrawGlyph(px, py, b, FCanvas.FontColor, FCanvas.BrushColor);
            AddGlyphArea(px, py);
        }
    }
    if (x < FColumns) {
        FCursorX = std::uint8_t(x + 1);
        return false;
    }
    // The glyph filled the last column: the view scrolls when the cursor is on its last row
    // and the document goes on; otherwise the cursor goes to the next row whenever the next
    // line is still the document's, shown or not (a load runs the cursor below the view, and
    // a long line there wraps as it does on the screen). Only on the last line it stays. The
    // scroll's limit counts 25 lines; with more rows shown the view must still end on the
    // document's last line, or its last rows would show lines that are not the picture's.
    if (y == FDispLines && FTopLine + 1 <= Rows - 25 && FTopLine + FDispLines <= Rows &&
        FTopLine + FDispLines <= KMaxLines) {
        ++FTopLine;
        FCursorX = 1;
        return true;
    }
    if (line < Rows) {
        // LF and CR as if written: neither can complete R Z CR with an LF in the middle, nor
        // meet a sequence (a glyph was just drawn, so none is open), so only the cursor moves.
        if (FCursorY < Rows) ++FCursorY;
        FCursorX = 1;
        return true;
    }
    return false;
}

void TMConsole::FetchGlyphBits() {
    FGlyphStride = FSurfaceStride / 4;
    FGlyphBits = reinterpret_cast<QRgb*>(FSurface.bits());
    FGlyphKernel = consolecells::Kernel().PutCell;
}

void TMConsole::AddGlyphArea(int px, int py) {
    if (!isVisible()) return;
    const QRect cell(px, py, KCellWidth, KCellHeight);
    // A glyph away from those gathered (after a cursor move) starts a rectangle of its own, so
    // that two distant cells never ask for everything between them.
    if (!FGlyphArea.isEmpty() &&
        !FGlyphArea.adjusted(-KCellWidth, -KCellHeight, KCellWidth, KCellHeight).contains(cell))
        FlushGlyphArea();
    FGlyphArea |= cell;
}

void TMConsole::WriteLine(const std::string& s) {
    CaretOff();
    WriteText(std::string_view(s));
    static constexpr char crlf[2] = {13, 10};
    WriteText(std::string_view(crlf, 2));
    CaretOn();
}

void TMConsole::ExecuteSequence(std::uint8_t final) {
    const std::int32_t p1 = g_ansi.Params[1];
    const std::int32_t p2 = g_ansi.Params[2];
    const int move1 = p1 < 1 ? 1 : p1;
    const int move2 = p2 < 1 ? 1 : p2;
    const int x = FCursorX;
    const int y = FCursorY;
    switch (final) {
    // CUU, cursor up: never above row 1.
    case 'A':
        MoveCursor(x, std::max(y - move1, 1));
        break;
    // CUD, cursor down: bounded by the lines in use, not by the rows shown.
    case 'B':
        MoveCursor(x, int(std::min<std::int64_t>(std::int64_t(y) + move1, Rows)));
        break;
    // CUF, cursor forward: never past the last column.
    case 'C':
        MoveCursor(int(std::min<std::int64_t>(std::int64_t(x) + move1, FColumns)), y);
        break;
    // CUB, cursor back: never before column 1.
    case 'D':
        MoveCursor(std::max(x - move1, 1), y);
        break;
    // CUP and HVP, cursor position: row; column, ignored when either lies outside.
    case 'H':
    case 'f':
        MoveCursor(move2, move1);
        break;
    // ED, erase in display: 0 to its end, 1 to its start, 2 all (and home).
    case 'J':
        if (p1 <= 0)
            ClearToScreenEnd();
        else if (p1 == 1)
            ClearToScreenStart();
        else if (p1 == 2)
            ClearScreen();
        break;
    // EL, erase in line: 0 to its end, 1 to its start, 2 the whole line.
    case 'K':
        if (p1 <= 0)
            ClearToLineEnd();
        else if (p1 == 1)
            ClearToLineStart();
        else if (p1 == 2)
            ClearLine();
        break;
    // SGR, select graphic rendition: the colours, taken in order.
    case 'm':
        for (int i = 1; i <= 10; ++i) {
            std::int32_t p = g_ansi.Params[i];
            if (p == -1) break;
            if (i == 1 && p < 1) p = 0;
            if (p == 0) {
                ResetAttr();
            } else if (p == 1) {
                Brighten();
            } else if (p == 7) {
                SetTextAttr(std::uint8_t((FTextAttr % 16) * 16 + FTextAttr / 16));
            } else if (p == 8) {
                SetTextAttr(0);
            } else if (p >= 30 && p <= 37) {
                const std::uint8_t bright = (FTextAttr % 16) >= 8 ? 8 : 0;
                SetForeground(std::uint8_t(AnsiColorMap[p - 30] + bright));
            } else if (p >= 40 && p <= 47) {
                SetBackground(AnsiColorMap[p - 40]);
            }
        }
        break;
    // DSR, device status report: 6 asks for the cursor position (CPR, ESC [ row ; column R).
    case 'n':
        if (p1 == 6 && OnESC6n) {
            FlushGlyphArea();
            OnESC6n("\x1b[" + std::to_string(FCursorY) + ";" + std::to_string(FCursorX) + "R");
        }
        break;
    // SCOSC, save cursor.
    case 's':
        g_ansi.SavedX = FCursorX;
        g_ansi.SavedY = FCursorY;
        break;
    // SCORC, restore cursor, ignored when the saved cell lies outside now.
    case 'u':
        MoveCursor(g_ansi.SavedX, g_ansi.SavedY);
        break;
    // SM, set mode (the ?7h of line wrap, for one): accepted, nothing to do.
    case 'h':
        break;
    default: {
        // The box lets the screen repaint: what was written before it shows.
        FlushGlyphArea();
        const QChar shown = final < 128 ? QChar(char16_t(final)) : platform::Cp437ToUnicode(final);
        platform::MessageBox(QStringLiteral("Unknown ansi command: ") + shown,
                             QStringLiteral("Hi"));
        break;
    }
    }
}
