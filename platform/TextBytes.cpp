/*
 * Converts between bytes and UTF-16 text without losing bytes that are not valid UTF-8. Decoding
 * tests for a valid sequence at each position and maps a byte that starts none to a lone low
 * surrogate; encoding reverses that mapping. The two directions share one base constant, so they
 * must change together.
 */
#include "platform/TextBytes.h"

#include <cstdint>

namespace platform {

namespace {

// Added to the byte itself: 0xE9 becomes U+DCE9.
constexpr char16_t KKeptByteBase = 0xDC00;

// The length of the valid UTF-8 sequence at p (1 to 4), or 0 when the bytes there are not
// one: a stray continuation byte, a sequence cut short, an overlong form, a surrogate or a
// code point beyond U+10FFFF.
int SequenceLength(const unsigned char* p, qsizetype left, char32_t& code) {
    // Reads p[0] unchecked, so left must be at least 1. After a return of 0, code may hold a
    // partial value.
    const unsigned char c = p[0];
    if (c < 0x80) {
        code = c;
        return 1;
    }
    int length = 0;
    char32_t min = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        code = c & 0x1F;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        code = c & 0x0F;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        code = c & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (left < length) return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // E0 80 80 gives 0, below its minimum of 0x800, and ED A0 80 gives the surrogate 0xD800; both
    // are refused.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Does not check for surrogates; callers pass none. U+20AC comes out as E2 82 AC.
void AppendUtf8(QByteArray& out, char32_t code) {
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3F)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    }
}

} // namespace

QString DecodeKeepingBytes(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        char32_t code = 0;
        const int length = SequenceLength(p + i, size - i, code);
        if (length == 0) {
            // Only one byte is consumed, so decoding resumes at the next: E2 82 41 becomes U+DCE2,
            // U+DC82 and "A". A byte below 0x80 never gets here.
            out.append(QChar(char16_t(KKeptByteBase + p[i])));
            ++i;
            continue;
        }
        if (code < 0x10000) {
            out.append(QChar(char16_t(code)));
        } else {
            out.append(QChar(QChar::highSurrogate(code)));
            out.append(QChar(QChar::lowSurrogate(code)));
        }
        i += length;
    }
    return out;
}

QByteArray EncodeKeepingBytes(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        // Pairs must be tested before kept bytes, because a pair's low half can lie in the same
        // range: U+1F480 is D83D DC80, and its second unit is not the byte 0x80.
        if (QChar::isHighSurrogate(c) && i + 1 < size &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            AppendUtf8(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (c >= KKeptByteBase + 0x80 && c <= KKeptByteBase + 0xFF) {
            out.append(char(c - KKeptByteBase));
        } else if (QChar::isSurrogate(c)) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

} // namespace platform
