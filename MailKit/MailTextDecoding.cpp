#include "MailKit/MailTextDecoding.h"

#include "common/Utf8.h"

#include <QRegularExpression>

#include <iconv.h>

#include <cerrno>
#include <optional>

namespace tavrin::mail {

namespace {

// The system's converter (glibc's table of IANA names); absent when the name is unknown or
// the bytes are not valid in that charset.
std::optional<QString> decodeWithIconv(const QByteArray& data, const QByteArray& charset)
{
    iconv_t converter = iconv_open("UTF-8", charset.constData());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QByteArray input = data;
    QByteArray output(data.size() * 4 + 16, Qt::Uninitialized);
    char* in = input.data();
    size_t inLeft = static_cast<size_t>(input.size());
    char* out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            continue;
        if (errno != E2BIG) {
            ok = false;
            break;
        }
        const qsizetype used = out - output.data();
        output.resize(output.size() * 2);
        out = output.data() + used;
        outLeft = static_cast<size_t>(output.size() - used);
    }
    // Flush a converter that keeps shift state.
    if (ok && iconv(converter, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1))
        ok = false;
    const qsizetype written = out - output.data();
    iconv_close(converter);
    if (!ok)
        return std::nullopt;
    output.truncate(written);
    return utf8::decode(output);
}

bool isBlank(QStringView text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

bool isBase64Letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

const QRegularExpression& encodedWordPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(=\?([^?\s]+)\?([bBqQ])\?([^?\s]*)\?=)"));
    return pattern;
}

} // namespace

QString decodeBytes(const QByteArray& data)
{
    // Strictly UTF-8 (a byte-order mark is kept as a character, as any other), else Latin-1.
    if (!data.startsWith("\xef\xbb\xbf")) {
        if (auto decoded = utf8::decode(data))
            return *decoded;
        return QString::fromLatin1(data);
    }
    if (auto decoded = utf8::decode(data.mid(3)))
        return QChar(0xfeff) + *decoded;
    return QString::fromLatin1(data);
}

QString decodeCharset(const QByteArray& data, const QString& charset)
{
    QString name = charset.toLower();
    while (!name.isEmpty() && (name.front() == QLatin1Char('"') || name.front() == QLatin1Char(' ')))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == QLatin1Char('"') || name.back() == QLatin1Char(' ')))
        name.chop(1);
    if (name.isEmpty() || name == QLatin1String("utf-8") || name == QLatin1String("utf8")
        || name == QLatin1String("us-ascii"))
        return decodeBytes(data);
    if (auto decoded = decodeWithIconv(data, name.toLatin1()))
        return *decoded;
    return decodeBytes(data);
}

QString decodeWords(const QString& text)
{
    if (!text.contains(QLatin1String("=?")))
        return text;
    QString result;
    std::optional<QString> pendingCharset;
    QByteArray pendingBytes;
    const auto flush = [&] {
        if (pendingCharset)
            result += decodeCharset(pendingBytes, *pendingCharset);
        pendingCharset.reset();
        pendingBytes.clear();
    };
    qsizetype position = 0;
    auto matches = encodedWordPattern().globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        const QStringView gap = QStringView(text).mid(position, match.capturedStart() - position);
        if (!isBlank(gap)) {
            flush();
            result += gap;
        } else if (!pendingCharset) {
            result += gap;
        }
        const QString charset = match.captured(1).toLower();
        QByteArray payload = match.captured(3).toUtf8();
        QByteArray bytes;
        if (match.captured(2).toUpper() == QLatin1String("B")) {
            bytes = base64Lenient(payload);
        } else {
            payload.replace('_', ' ');
            bytes = quotedPrintable(payload);
        }
        if (pendingCharset && *pendingCharset == charset) {
            pendingBytes += bytes;
        } else {
            flush();
            pendingCharset = charset;
            pendingBytes = bytes;
        }
        position = match.capturedEnd();
    }
    flush();
    result += QStringView(text).mid(position);
    return result;
}

QByteArray base64Lenient(const QByteArray& data)
{
    QByteArray kept;
    kept.reserve(data.size());
    for (const char c : data)
        if (isBase64Letter(c))
            kept.append(c);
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
            continue;
        }
        if (i + 1 < size && data.at(i + 1) == '\n') {
            i += 1;
            continue;
        }
        if (i + 2 < size) {
            const int high = hexValue(data.at(i + 1));
            const int low = hexValue(data.at(i + 2));
            if (high >= 0 && low >= 0) {
                out.append(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

} // namespace tavrin::mail
