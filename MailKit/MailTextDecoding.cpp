/*
 * Decodes header text in layers that fall back instead of failing. decodeWords finds the encoded
 * words, has their payload turned into bytes by Base64 or quoted-printable, and gives the
 * collected bytes to decodeCharset. That falls back to decodeBytes when the charset is unknown or
 * does not fit, and decodeBytes ends in Latin-1, where every byte is a character. Bytes are
 * collected before a charset is applied, because a character may be split between two words.
 */
#include "MailKit/MailTextDecoding.h"

#include "MailKit/MailPatterns.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace tavrin::mail {

namespace {

// A character that is no hex digit gives -1, which callers must rule out before they calculate
// with the value.
int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// '=' does not count, so padding is filtered out with the rest and base64Lenient adds it anew.
bool isBase64Character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::optional<QString> decodeStrictly(const QByteArray& data, QStringDecoder& decoder)
{
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(data);
    // Asked only after decoding, because the decoder finds bad bytes while it reads and does not
    // stop at them.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

const QRegularExpression& encodedWordPattern()
{
    static const QRegularExpression pattern = compileMailPattern(
        QStringLiteral("=\\?([^?\\s]+)\\?([bBqQ])\\?([^?\\s]*)\\?="));
    return pattern;
}

QByteArray decodedPayload(const QString& encoding, const QString& payload)
{
    if (encoding == u"B")
        return base64Lenient(payload.toLatin1());
    QByteArray bytes = payload.toUtf8();
    // In this encoding an underscore stands for a space. It is replaced before the escapes are
    // decoded, so that an escaped underscore survives: "a_b=5Fc" becomes "a b_c".
    bytes.replace('_', ' ');
    return quotedPrintable(bytes);
}

// The word being collected while adjacent encoded words share one charset.
struct PendingWord {
    QString charset;
    QByteArray bytes;
};

} // namespace

QString decodeBytes(const QByteArray& data)
{
    // Plain ASCII (most header text) reads the same in UTF-8 and in Latin-1, which is cheaper.
    if (std::all_of(data.begin(), data.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(data);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    if (const auto text = decodeStrictly(data, utf8))
        return *text;
    return QString::fromLatin1(data);
}

QString decodeCharset(const QByteArray& data, const QString& charset)
{
    QString name = charset.toLower();
    while (!name.isEmpty() && (name.front() == u'"' || name.front() == u' '))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == u'"' || name.back() == u' '))
        name.chop(1);
    // These names skip the named decoder, so text labelled us-ascii that has bytes above 0x7F is
    // still read as UTF-8 or Latin-1.
    if (name.isEmpty() || name == u"utf-8" || name == u"utf8" || name == u"us-ascii")
        return decodeBytes(data);
    QStringDecoder decoder(name.toLatin1().constData(), QStringDecoder::Flag::Stateless);
    if (const auto text = decodeStrictly(data, decoder))
        return *text;
    return decodeBytes(data);
}

QString decodeWords(const QString& text)
{
    if (!text.contains(QStringLiteral("=?")))
        return text;
    QString out;
    std::optional<PendingWord> pending;
    auto flush = [&] {
        if (pending)
            out += decodeCharset(pending->bytes, pending->charset);
        pending.reset();
    };
    qsizetype literalStart = 0;
    auto matches = encodedWordPattern().globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        const QString literal = text.mid(literalStart, match.capturedStart() - literalStart);
        // Blank text between two encoded words only separates them and is dropped, even when their
        // charsets differ. With no word pending, as at the start of the text, it is kept.
        if (!(pending && literal.trimmed().isEmpty())) {
            flush();
            out += literal;
        }
        const QString charset = match.captured(1).toLower();
        const QByteArray bytes = decodedPayload(match.captured(2).toUpper(), match.captured(3));
        // If one utf-8 word ends in byte C3 and the next begins with A9, the joined bytes give one
        // "é"; apart, neither byte is valid UTF-8.
        if (pending && pending->charset == charset) {
            pending->bytes += bytes;
        } else {
            flush();
            pending = PendingWord{charset, bytes};
        }
        literalStart = match.capturedEnd();
    }
    // The last word must be written before the text that follows it.
    flush();
    out += text.mid(literalStart);
    return out;
}

QString unfoldHeaders(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    // False past the end of the text, so a line break at the very end is kept.
    const auto blankAt = [&](qsizetype at) { return at < size && (text.at(at) == u' ' || text.at(at) == u'\t'); };
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n' && blankAt(i + 2))
            ++i; // CR and LF go, the blank after them stays
        else if (!(c == u'\n' && blankAt(i + 1)))
            out.append(c);
    }
    return out;
}

QByteArray base64Lenient(const QByteArray& data)
{
    // Written through a pointer: a per-byte append costs more than the decoding itself.
    QByteArray kept(data.size() + 3, Qt::Uninitialized);
    char* end = std::copy_if(data.begin(), data.end(), kept.data(), isBase64Character);
    // Cuts off the part of the buffer that was never written, leaving its spare bytes free for the
    // padding.
    kept.truncate(end - kept.constData());
    // A single leftover character carries 6 bits, too few for a byte, so it goes: "QUJDR" is cut
    // to "QUJD" and gives "ABC". Two or three leftovers are padded to four below.
    if (kept.size() % 4 == 1)
        kept.chop(1);
    while (kept.size() % 4 != 0)
        kept.append('=');
    auto decoded = QByteArray::fromBase64Encoding(kept, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

QByteArray quotedPrintable(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size());
    const qsizetype size = data.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data.at(i);
        if (c != '=') {
            out.append(c);
            continue;
        }
        if (i + 2 < size && data.at(i + 1) == '\r' && data.at(i + 2) == '\n') {
            i += 2;
        } else if (i + 1 < size && data.at(i + 1) == '\n') {
            i += 1;
        } else if (i + 2 < size && hexDigitValue(data.at(i + 1)) >= 0 && hexDigitValue(data.at(i + 2)) >= 0) {
            // Two digits make one byte: "=C3" is 12 * 16 + 3 = 195.
            out.append(char(hexDigitValue(data.at(i + 1)) * 16 + hexDigitValue(data.at(i + 2))));
            i += 2;
        } else {
            // An equals sign that starts neither a line break nor a full escape stays as text,
            // such as the one in "=4" at the end.
            out.append(c);
        }
    }
    return out;
}

} // namespace tavrin::mail
