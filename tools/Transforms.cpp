#include "tools/Transforms.h"

#include "window/MainForm.h"

#include "console/Glyphs.h"

#include <QAction>

#include <algorithm>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#define KORVANE_HAVE_SSSE3_MIRROR 1
#endif

// The four whole-picture commands of Image > Transform. Each makes one pass over every line of
// the document, on or off the screen, straight in the console's buffer, and then shows the
// result with a single redraw: nothing is drawn cell by cell.

namespace {

static_assert(sizeof(TScreenCell) == 3, "cells are three bytes, back to back");

// The document's lines, never more than the buffer holds.
int DocumentLines(const TfrmDavoVavu& w) {
    return std::clamp(w.FMaxLines, 0, KMaxLines);
}

// Cells 1..columns of a line as their bytes: character, attribute, reserved, and so on.
std::uint8_t* CellBytes(TScreenLine& line) {
    return reinterpret_cast<std::uint8_t*>(line.Cells + 1);
}

// ---------------------------------------------------------------------------------------------
// The inversions: the attribute of every cell with a character, xor Flip, except (KeepBlink) a
// cell whose attribute has bit 7 set. Empty cells keep theirs.

template <std::uint8_t Flip, bool KeepBlink>
inline std::uint8_t Inverted(std::uint8_t ch, std::uint8_t attr) {
    if (ch == 0 || (KeepBlink && (attr & 0x80))) return attr;
    return std::uint8_t(attr ^ Flip);
}

template <std::uint8_t Flip, bool KeepBlink>
void InvertLine(std::uint8_t* cells, int columns, transforms::TKernel kernel) {
    const int bytes = 3 * columns;
    int b = 0;
#ifdef __SSE2__
    if (kernel == transforms::TKernel::Vector) {
        // Sixteen bytes at a time: the attribute bytes are every third one, so a chunk's pattern of
        // them repeats every three chunks. Each attribute's character is the byte before it, taken
        // from the registers (the previous chunk's last byte carried over) rather than loaded
        // again from memory the previous store has just written.
        auto pattern = [](int phase) {
            alignas(16) std::uint8_t p[16];
            for (int i = 0; i < 16; ++i) p[i] = (phase + i) % 3 == 1 ? 0xFF : 0;
            return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
        };
        const __m128i attrBytes[3] = {pattern(0), pattern(1), pattern(2)};
        const __m128i flip = _mm_set1_epi8(char(Flip));
        const __m128i zero = _mm_setzero_si128();
        const __m128i minusOne = _mm_set1_epi8(-1);
        __m128i last = zero;
        for (int phase = 0; b + 16 <= bytes; b += 16, phase = phase == 2 ? 0 : phase + 1) {
            auto* at = reinterpret_cast<__m128i*>(cells + b);
            const __m128i v = _mm_loadu_si128(at);
            const __m128i before = _mm_or_si128(_mm_slli_si128(v, 1), _mm_srli_si128(last, 15));
            last = v;
            // Attribute bytes whose character is not 0 ...
            __m128i change = _mm_andnot_si128(_mm_cmpeq_epi8(before, zero), attrBytes[phase]);
            // ... and, when the blink bit keeps a cell, whose bit 7 is clear.
            if (KeepBlink) change = _mm_and_si128(change, _mm_cmpgt_epi8(v, minusOne));
            _mm_storeu_si128(at, _mm_xor_si128(v, _mm_and_si128(change, flip)));
        }
    }
#else
    (void)kernel;
#endif
    // The rest (the whole line in the portable build), from the first attribute byte at or
    // after b.
    for (b += (4 - b % 3) % 3; b < bytes; b += 3)
        cells[b] = Inverted<Flip, KeepBlink>(cells[b - 1], cells[b]);
}

void InvertAttributes(TfrmDavoVavu& w, void (*invert)(TScreenCell*, int, transforms::TKernel)) {
    TMConsole& con = *w.Con;
    const int n = DocumentLines(w);
    const int columns = con.Columns();
    const transforms::TKernel kernel = transforms::InversionKernel();
    for (int i = 1; i <= n; ++i) invert(con.FBuffer[i].Cells + 1, columns, kernel);
    con.Redraw();
}

// ---------------------------------------------------------------------------------------------
// The mirror.

#ifdef KORVANE_HAVE_SSSE3_MIRROR
bool HaveSsse3() {
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return have;
}

// Lines first..last mirrored five cells (15 bytes) at a time with a byte shuffle, into a work
// area from which they are copied back afterwards: reading a line in place while its own
// mirrored cells are being stored into it would make the processor wait on those stores.
// A block of lines at a time keeps the work area small; only its last lines are still in
// flight when they are copied back.
__attribute__((target("ssse3"))) void MirrorLinesSsse3(TScreenLine* lines, int count, int columns) {
    constexpr int KBlock = 32;
    constexpr int KStride = 3 * KMaxColumns + 16;
    alignas(16) std::uint8_t work[KBlock][KStride];
    const __m128i reverse = _mm_setr_epi8(12, 13, 14, 9, 10, 11, 6, 7, 8, 3, 4, 5, 0, 1, 2, 15);
    const std::size_t bytes = std::size_t(3 * columns);
    for (int first = 0; first < count; first += KBlock) {
        const int block = std::min(KBlock, count - first);
        for (int i = 0; i < block; ++i) {
            const std::uint8_t* from = CellBytes(lines[first + i]);
            std::uint8_t* to = work[i];
            int c = 0;
            // The sixteenth byte of each store is overwritten by the next one or lies beyond
            // the line's cells in the work area.
            for (; c + 5 <= columns; c += 5) {
                const __m128i v =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3 * (columns - 5 - c)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 3 * c),
                                 _mm_shuffle_epi8(v, reverse));
            }
            for (; c < columns; ++c) std::memcpy(to + 3 * c, from + 3 * (columns - 1 - c), 3);
        }
        for (int i = 0; i < block; ++i) std::memcpy(CellBytes(lines[first + i]), work[i], bytes);
    }
}
#endif

} // namespace

namespace transforms {

bool HaveVectorInversions() {
#ifdef __SSE2__
    return true;
#else
    return false;
#endif
}

bool HaveVectorMirror() {
#ifdef KORVANE_HAVE_SSSE3_MIRROR
    return HaveSsse3();
#else
    return false;
#endif
}

TKernel InversionKernel() {
    return HaveVectorInversions() ? TKernel::Vector : TKernel::Portable;
}

TKernel MirrorKernel() {
    return HaveVectorMirror() ? TKernel::Vector : TKernel::Portable;
}

void InvertForeground(TScreenCell* cells, int columns, TKernel kernel) {
    InvertLine<0x0F, false>(reinterpret_cast<std::uint8_t*>(cells), columns, kernel);
}

void InvertBackground(TScreenCell* cells, int columns, TKernel kernel) {
    InvertLine<0x70, true>(reinterpret_cast<std::uint8_t*>(cells), columns, kernel);
}

void MirrorLines(TScreenLine* lines, int count, int columns, TKernel kernel) {
#ifdef KORVANE_HAVE_SSSE3_MIRROR
    if (kernel == TKernel::Vector && HaveSsse3()) return MirrorLinesSsse3(lines, count, columns);
#else
    (void)kernel;
#endif
    for (int i = 0; i < count; ++i) std::reverse(lines[i].Cells + 1, lines[i].Cells + 1 + columns);
}

} // namespace transforms

// Turns the picture upside down: line i and line n + 1 - i change places, each with all of its
// cells and its Used flag. Swapping the pairs in place gives what a work copy would, with half
// the memory traffic.
void TfrmDavoVavu::FlipHorizontal() {
    const int n = DocumentLines(*this);
    for (int i = 1, j = n; i < j; ++i, --j) std::swap(Con->FBuffer[i], Con->FBuffer[j]);
    Con->MoveCursor(1, 1);
    Con->Redraw();
}

// Mirrors every line left to right within the columns in use; the cells beyond them and the
// Used flags stay as they are.
void TfrmDavoVavu::FlipVertical() {
    transforms::MirrorLines(Con->FBuffer + 1, DocumentLines(*this), Con->Columns(),
                            transforms::MirrorKernel());
    Con->MoveCursor(1, 1);
    Con->Redraw();
}

// Foreground f becomes 15 - f; the background bits, the blink bit among them, stay.
void TfrmDavoVavu::InvertColors1Click() {
    InvertAttributes(*this, transforms::InvertForeground);
}

// Background b of 0..7 becomes 7 - b; a background of 8..15 (the blink bit set) and the
// foreground stay.
void TfrmDavoVavu::InvertBackgroundClick() {
    InvertAttributes(*this, transforms::InvertBackground);
}

// Each flip shows a shape beside its own image: an upper half block beside a lower one for the
// flip of the lines, a left half block beside a right one for the mirror, in the console's
// start-up colours.
void TfrmDavoVavu::DrawTransformPictures() {
    const TScreenCell upsideDown[2] = {{223, 7, 0}, {220, 7, 0}};
    const TScreenCell mirrored[2] = {{221, 7, 0}, {222, 7, 0}};
    Flip1->setIcon(GlyphIcon(upsideDown, 2));
    ColorInvert1->setIcon(GlyphIcon(mirrored, 2));
}
