// The cell kernels: how cells become pixels. Drawing cells is nearly all the work of a redraw
// and of the interpreter's glyphs, so the kernels come in two builds of the same arithmetic:
// a portable one, whose fixed eight-pixel loops the compiler turns into vector stores by
// itself, and one for processors with AVX2, where a glyph row is a single 32-byte store. The
// processor is asked once which one to use. (A hand-written SSE2 build measured no faster than
// the portable loop and is gone.)
#include "console/Cp437Font.h"
#include "console/MConsole.h"

namespace consolecells {

namespace {

// For each byte of a glyph row, its eight pixels as masks (all ones where the font sets a
// pixel, leftmost first): a glyph row is then drawn as back ^ ((fore ^ back) & mask), eight
// pixels without a test.
struct TRowMasks {
    alignas(32) std::uint32_t Pixels[256][8];
};

constexpr TRowMasks MakeRowMasks() {
    TRowMasks t{};
    for (int bits = 0; bits < 256; ++bits)
        for (int i = 0; i < 8; ++i) t.Pixels[bits][i] = (bits & (0x80 >> i)) ? 0xFFFFFFFFu : 0u;
    return t;
}

constexpr TRowMasks KRowMasks = MakeRowMasks();

struct TColourPair {
    QRgb Back, Diff;
    TColourPair() = default;
    TColourPair(QRgb fore, QRgb back) : Back(back), Diff(fore ^ back) {}
    void Put(QRgb* dst, const std::uint32_t* mask) const {
        for (int i = 0; i < KCellWidth; ++i) dst[i] = Back ^ (Diff & mask[i]);
    }
};

void PutCellPortable(QRgb* dst, qsizetype stride, std::uint8_t ch, QRgb fore, QRgb back) {
    const std::uint8_t* rows = Cp437Font[ch];
    const TColourPair colours(fore, back);
    for (int r = 0; r < KCellHeight; ++r, dst += stride)
        colours.Put(dst, KRowMasks.Pixels[rows[r]]);
}

// Drawn pixel row by pixel row across the text row, so that the stores run along the
// surface's memory.
void PutRowPortable(QRgb* dst, qsizetype stride, const TScreenCell* cells, int columns) {
    const std::uint8_t* glyph[KMaxColumns];
    TColourPair colours[KMaxColumns];
    for (int c = 0; c < columns; ++c) {
        glyph[c] = Cp437Font[cells[c].Ch];
        colours[c] = TColourPair(Fore(cells[c].Attr), Back(cells[c].Attr));
    }
    for (int r = 0; r < KCellHeight; ++r, dst += stride)
        for (int c = 0; c < columns; ++c)
            colours[c].Put(dst + c * KCellWidth, KRowMasks.Pixels[glyph[c][r]]);
}

const TCellKernel KPortable{"portable", &PutCellPortable, &PutRowPortable};

#if defined(__x86_64__) && defined(__GNUC__)
#define KORVANE_HAVE_AVX2_CELLS 1

typedef std::uint32_t TPixelRow __attribute__((vector_size(32)));
typedef std::uint32_t TPixelRowUnaligned __attribute__((vector_size(32), aligned(4)));

__attribute__((target("avx2"))) void PutCellAvx2(QRgb* dst, qsizetype stride, std::uint8_t ch,
                                                 QRgb fore, QRgb back) {
    const std::uint8_t* rows = Cp437Font[ch];
    const TPixelRow b = TPixelRow{} + back;
    const TPixelRow d = TPixelRow{} + (fore ^ back);
    for (int r = 0; r < KCellHeight; ++r, dst += stride)
        *reinterpret_cast<TPixelRowUnaligned*>(dst) =
            b ^ (d & *reinterpret_cast<const TPixelRow*>(KRowMasks.Pixels[rows[r]]));
}

__attribute__((target("avx2"))) void PutRowAvx2(QRgb* dst, qsizetype stride,
                                                const TScreenCell* cells, int columns) {
    // The colours are spread into vectors once per cell; kept as vectors, the loop below is
    // also left alone by the loop vectorizer, which would otherwise gather across cells.
    const std::uint8_t* glyph[KMaxColumns];
    TPixelRow back[KMaxColumns], diff[KMaxColumns];
    for (int c = 0; c < columns; ++c) {
        glyph[c] = Cp437Font[cells[c].Ch];
        back[c] = TPixelRow{} + Back(cells[c].Attr);
        diff[c] = TPixelRow{} + (Fore(cells[c].Attr) ^ Back(cells[c].Attr));
    }
    // Four pixel rows at a time: each cell's colours and glyph are then fetched three times,
    // not twelve, while the stores still run along four lines of the surface.
    static_assert(KCellHeight % 4 == 0);
    for (int r = 0; r < KCellHeight; r += 4, dst += 4 * stride)
        for (int c = 0; c < columns; ++c) {
            const std::uint8_t* g = glyph[c] + r;
            const TPixelRow b = back[c], d = diff[c];
            QRgb* p = dst + c * KCellWidth;
            for (int k = 0; k < 4; ++k)
                *reinterpret_cast<TPixelRowUnaligned*>(p + k * stride) =
                    b ^ (d & *reinterpret_cast<const TPixelRow*>(KRowMasks.Pixels[g[k]]));
        }
}

const TCellKernel KAvx2{"AVX2", &PutCellAvx2, &PutRowAvx2};
#endif

} // namespace

const TCellKernel& PortableKernel() {
    return KPortable;
}

const TCellKernel* Avx2Kernel() {
#ifdef KORVANE_HAVE_AVX2_CELLS
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return have ? &KAvx2 : nullptr;
#else
    return nullptr;
#endif
}

const TCellKernel& Kernel() {
    static const TCellKernel& chosen = Avx2Kernel() ? *Avx2Kernel() : KPortable;
    return chosen;
}

} // namespace consolecells
