#pragma once
// Exceptions and number conversions in the shape the editor's commands expect: a command that
// meets one of these stops where it is and the message reaches the user in the application's
// standard error box.

#include <stdexcept>
#include <string>

namespace platform {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text that should have been a whole number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that could not be opened for reading.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// A file that could not be created.
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

// A failed read or write; Code is the system's error number.
class EInOutError : public Exception {
public:
    EInOutError(const std::string& message, int code) : Exception(message), Code(code) {}
    int Code;
};

// Strict conversion: optional leading blanks, an optional sign, then decimal digits (or "$"
// and hexadecimal digits), nothing after them, within the signed 32-bit range. Anything else
// throws EConvertError "'S' is not a valid integer value".
int StrToInt(const std::string& s);

// Lenient conversion: the same grammar, Default for anything it does not accept.
int StrToIntDef(const std::string& s, int defaultValue);

// Formats "Cannot open file %s" and friends.
std::string FormatMessage(const char* pattern, const std::string& arg);

} // namespace platform
