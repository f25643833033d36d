/*
 * Gathers four 6-bit symbols into 24 bits and emits three bytes, then treats a padded last group
 * separately. The first fault throws, so no partial result is returned.
 */
#include "keypad-helper/src/StrictBase64.h"

#include "keypad-helper/src/HelperError.h"

namespace tavrin::keypad {

namespace {

int symbolValue(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    // "=" ends up here too, so misplaced padding is caught by the test for bad symbols.
    return -1;
}

[[noreturn]] void invalid(const QString& what, qsizetype offset)
{
    throw HelperError(QStringLiteral("Invalid Base64: %1 at offset %2").arg(what).arg(offset));
}

} // namespace

QByteArray decodeStrictBase64(const QString& text)
{
    const qsizetype length = text.size();
    if (length % 4 != 0)
        throw HelperError(QStringLiteral("Invalid Base64: length %1 is not a multiple of 4").arg(length));
    qsizetype padding = 0;
    // A positive multiple of 4 is at least 4, so both positions exist.
    if (length > 0 && text.at(length - 1) == u'=')
        padding = text.at(length - 2) == u'=' ? 2 : 1;
    QByteArray bytes;
    bytes.reserve(length / 4 * 3);
    quint32 bits = 0;
    for (qsizetype i = 0; i < length - padding; ++i) {
        const int value = symbolValue(text.at(i).unicode());
        if (value < 0)
            invalid(text.at(i) == u'=' ? QStringLiteral("padding before the end") : QStringLiteral("invalid symbol"),
                    i);
        // "TWFu" is 19, 22, 5, 46, which makes 0x4D616E, the bytes of "Man".
        bits = (bits << 6) | quint32(value);
        if (i % 4 == 3) {
            bytes.append(char(bits >> 16));
            bytes.append(char((bits >> 8) & 0xFF));
            bytes.append(char(bits & 0xFF));
            bits = 0;
        }
    }
    // The last group of 2 or 3 symbols carries 1 or 2 bytes; its unused low bits must be zero.
    if (padding == 2) {
        // Two symbols hold 12 bits, 8 of them used: "TQ==" gives 1232, so byte 77, "M"; "TR=="
        // gives 1233 and is refused.
        if (bits & 0x0F)
            invalid(QStringLiteral("non-zero trailing bits"), length - 3);
        bytes.append(char(bits >> 4));
    } else if (padding == 1) {
        // Three symbols hold 18 bits, 16 of them used: "TWE=" gives 79236, so bytes 77 and 97,
        // "Ma".
        if (bits & 0x03)
            invalid(QStringLiteral("non-zero trailing bits"), length - 2);
        bytes.append(char(bits >> 10));
        bytes.append(char((bits >> 2) & 0xFF));
    }
    return bytes;
}

} // namespace tavrin::keypad
