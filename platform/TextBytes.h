#pragma once
// Text that must come back as the very bytes it was read from. Files and paths on this system
// are bytes; most are UTF-8, but a hand-edited settings file or an old file name may hold
// bytes that are not. Each such byte becomes one lone surrogate U+DC80..U+DCFF (which no valid
// UTF-8 text can hold), and turns back into that byte on the way out, so a round trip keeps
// every byte while valid UTF-8 reads as the text it is.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// Bytes to text: valid UTF-8 decoded, every other byte kept as its surrogate.
QString DecodeKeepingBytes(QByteArrayView bytes);
// Text to bytes: UTF-8, with the surrogates of kept bytes written as those bytes. Any other
// lone surrogate, which no decoding made, is written as U+FFFD.
QByteArray EncodeKeepingBytes(const QString& text);

} // namespace platform
