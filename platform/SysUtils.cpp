/*
 * Converts text to 32-bit integers through one shared parser that reports failure as a bool; the
 * two public conversions differ only in turning that into an exception or a default.
 */
#include "platform/SysUtils.h"

#include <cstdint>

namespace platform {

namespace {

// Writes out only on success.
bool Parse(const std::string& s, int& out) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Refuses empty text, blanks alone, a lone sign, and a "$" or "0x" with no digit after it.
    if (i >= s.size()) return false;
    std::int64_t value = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * base + digit;
        // Checking after each digit keeps the 64-bit value from overflowing on long input. The
        // bound is one above INT32_MAX so that "-2147483648" gets through.
        if (value > std::int64_t(INT32_MAX) + 1) return false;
    }
    if (negative) value = -value;
    // The sign is known here, so "2147483648" without a minus is refused.
    if (value > INT32_MAX || value < INT32_MIN) return false;
    out = static_cast<int>(value);
    return true;
}

} // namespace

int StrToInt(const std::string& s) {
    int value = 0;
    if (!Parse(s, value))
        throw EConvertError(FormatMessage("'%s' is not a valid integer value", s));
    return value;
}

int StrToIntDef(const std::string& s, int defaultValue) {
    int value = 0;
    return Parse(s, value) ? value : defaultValue;
}

std::string FormatMessage(const char* pattern, const std::string& arg) {
    std::string out(pattern);
    const auto at = out.find("%s");
    // Replaces the first "%s" only; a pattern without one comes back unchanged.
    if (at != std::string::npos) out.replace(at, 2, arg);
    return out;
}

} // namespace platform
