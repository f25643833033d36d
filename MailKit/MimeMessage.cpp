#include "MailKit/MimeMessage.h"

#include "MailKit/HtmlText.h"
#include "MailKit/MailText.h"
#include "MailKit/MailTextDecoding.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>
#include <vector>

namespace tavrin::mail {

namespace {

// Deeper entities are ignored; this also bounds the recursion.
constexpr int maxDepth = 15;
constexpr qsizetype maxAttachmentName = 80;
constexpr qsizetype maxMessageId = 300;

using HeaderMap = QHash<QString, QString>;

struct Parameters {
    QString value;
    QHash<QString, QString> parameters;
};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimmedOfBlanks(QStringView text)
{
    return trimmedOf(text, isBlank);
}

// Bytes `from` on (`length` of them, or to the end) without a copy: the parts of a message of
// several MiB are only looked at while the message is read, and the raw message outlives that.
QByteArray slice(const QByteArray& whole, qsizetype from, qsizetype length = -1)
{
    const qsizetype available = whole.size() - from;
    return QByteArray::fromRawData(whole.constData() + from, length < 0 ? available : std::min(length, available));
}

// Head and body, cut at the first blank line (LF LF or CR LF CR LF).
std::pair<QByteArray, QByteArray> split(const QByteArray& raw)
{
    const qsizetype crlf = raw.indexOf("\r\n\r\n");
    // LF LF only counts before the first CR LF CR LF: a long CR LF part is not scanned twice.
    const qsizetype lf = slice(raw, 0, crlf < 0 ? raw.size() : crlf).indexOf("\n\n");
    if (lf < 0 && crlf < 0)
        return {raw, {}};
    if (crlf < 0 || (lf >= 0 && lf < crlf))
        return {slice(raw, 0, lf), slice(raw, lf + 2)};
    return {slice(raw, 0, crlf), slice(raw, crlf + 4)};
}

// Lower-cased names to values; the first header of a name wins, folded lines are unfolded.
HeaderMap headers(const QByteArray& head)
{
    QString text = unfoldHeaders(decodeBytes(head));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    HeaderMap map;
    std::optional<QString> name;
    QString value;
    auto commit = [&] {
        if (name && !map.contains(*name))
            map.insert(*name, trimmedOfBlanks(value));
    };
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) {
        if (line.isEmpty()) {
            commit();
            name.reset();
            value.clear();
        } else if (line.front() == u' ' || line.front() == u'\t') {
            value += line; // only the head's first line can still start with a blank
        } else {
            commit();
            const qsizetype colon = line.indexOf(u':');
            if (colon >= 0) {
                name = line.left(colon).toLower();
                value = line.mid(colon + 1);
            } else {
                name.reset();
                value.clear();
            }
        }
    }
    commit();
    return map;
}

// Segments at each ";" outside double quotes; the quotes stay, the last segment always counts.
QStringList segments(const QString& value)
{
    QStringList out;
    QString current;
    bool quoted = false;
    for (const QChar c : value) {
        if (c == u'"')
            quoted = !quoted;
        if (c == u';' && !quoted) {
            out.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    out.append(current);
    return out;
}

// The bytes of percent escapes in an RFC 2231 value; absent when an escape is broken.
std::optional<QByteArray> percentBytes(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    for (qsizetype i = bytes.indexOf('%'); i >= 0; i = bytes.indexOf('%', i + 1))
        if (i + 2 >= bytes.size() || !std::isxdigit(uchar(bytes.at(i + 1))) || !std::isxdigit(uchar(bytes.at(i + 2))))
            return std::nullopt;
    return QByteArray::fromPercentEncoding(bytes);
}

// One piece of an RFC 2231 value: "name*" (extended), "name*0", "name*1*", …
struct ValuePiece {
    QString text;
    bool extended = false;
};

// An RFC 2231 value from its pieces in order: the first extended piece names the charset
// ("charset'language'text"); extended pieces are percent-decoded, the others taken as they
// stand, and the bytes read in that charset. A broken escape leaves the piece as written.
QString joinedValue(const std::vector<ValuePiece>& pieces)
{
    QString charset;
    QByteArray bytes;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        QString text = pieces[i].text;
        if (!pieces[i].extended) {
            bytes += text.toUtf8();
            continue;
        }
        if (i == 0) {
            const QStringList parts = text.split(u'\'');
            if (parts.size() == 3) {
                charset = parts.at(0);
                text = parts.at(2);
            }
        }
        bytes += percentBytes(text).value_or(text.toUtf8());
    }
    return decodeCharset(bytes, charset.isEmpty() ? QStringLiteral("utf-8") : charset);
}

Parameters parameters(const QString& headerValue)
{
    static const QRegularExpression numbered(QStringLiteral("^(.+)\\*([0-9]{1,3})(\\*?)$"));
    const QStringList parts = segments(headerValue);
    Parameters out;
    out.value = trimmedOfBlanks(parts.front()).toLower();
    std::map<QString, std::map<int, ValuePiece>> continued;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& segment = parts.at(i);
        const qsizetype equals = segment.indexOf(u'=');
        if (equals < 0)
            continue;
        QString key = segment.left(equals).trimmed().toLower();
        QString value = segment.mid(equals + 1).trimmed();
        if (value.size() > 1 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        if (const QRegularExpressionMatch piece = numbered.match(key); piece.hasMatch()) {
            continued[piece.captured(1)][piece.captured(2).toInt()] = {value, !piece.captured(3).isEmpty()};
        } else if (key.endsWith(u'*')) {
            key.chop(1);
            out.parameters.insert(key, joinedValue({{value, true}}));
        } else {
            out.parameters.insert(key, decodeWords(value));
        }
    }
    // Numbered pieces count from 0 without a gap; a value with a gap is cut at it.
    for (const auto& [name, pieces] : continued) {
        std::vector<ValuePiece> inOrder;
        for (const auto& [index, piece] : pieces) {
            if (index != int(inOrder.size()))
                break;
            inOrder.push_back(piece);
        }
        if (!inOrder.empty())
            out.parameters.insert(name, joinedValue(inOrder));
    }
    return out;
}

// The bodies of the parts of a multipart body; preamble and epilogue are left out.
std::vector<QByteArray> parts(const QByteArray& body, const QByteArray& boundary)
{
    const QByteArray delimiter = "--" + boundary;
    const QByteArray delimiterAfterLf = '\n' + delimiter;
    std::vector<QByteArray> out;
    qsizetype partStart = -1;
    qsizetype searchFrom = 0;
    bool first = true;
    while (true) {
        qsizetype at = -1;
        if (first && body.startsWith(delimiter)) {
            at = 0;
        } else {
            const qsizetype found = body.indexOf(delimiterAfterLf, searchFrom);
            at = found < 0 ? -1 : found + 1;
        }
        first = false;
        if (at < 0) {
            if (partStart >= 0)
                out.push_back(slice(body, partStart));
            break;
        }
        if (partStart >= 0) {
            qsizetype end = at - 1;
            if (end > partStart && body.at(end - 1) == '\r')
                --end;
            out.push_back(slice(body, partStart, std::max<qsizetype>(0, end - partStart)));
        }
        const qsizetype after = at + delimiter.size();
        if (after + 2 <= body.size() && body.at(after) == '-' && body.at(after + 1) == '-')
            break;
        const qsizetype lineEnd = body.indexOf('\n', after);
        if (lineEnd < 0)
            break;
        partStart = lineEnd + 1;
        searchFrom = lineEnd;
    }
    return out;
}

QByteArray transferDecoded(const QByteArray& body, const QString& encoding)
{
    const QString name = trimmedOfBlanks(encoding).toLower();
    if (name == u"base64")
        return base64Lenient(body);
    if (name == u"quoted-printable")
        return quotedPrintable(body);
    return body;
}

QString cleanedAttachmentName(const QString& name)
{
    QString cleaned = name;
    cleaned.replace(steuerzeichen(), QStringLiteral(" "));
    return capUtf16(cleaned.trimmed(), maxAttachmentName);
}

void walk(MimeMessage& message, const HeaderMap& headerMap, const QByteArray& body, int depth)
{
    if (depth > maxDepth)
        return;
    const Parameters type = parameters(headerMap.value(QStringLiteral("content-type"), QStringLiteral("text/plain")));
    const Parameters disposition = parameters(headerMap.value(QStringLiteral("content-disposition")));
    std::optional<QString> name;
    if (disposition.parameters.contains(QStringLiteral("filename")))
        name = disposition.parameters.value(QStringLiteral("filename"));
    else if (type.parameters.contains(QStringLiteral("name")))
        name = type.parameters.value(QStringLiteral("name"));

    const QString boundary = type.parameters.value(QStringLiteral("boundary"));
    if (type.value.startsWith(u"multipart/") && !boundary.isEmpty()) {
        for (const QByteArray& part : parts(body, boundary.toUtf8())) {
            const auto [head, partBody] = split(part);
            walk(message, headers(head), partBody, depth + 1);
        }
        return;
    }
    if (disposition.value == u"attachment") {
        message.anhaenge.append(cleanedAttachmentName(name.value_or(QStringLiteral("unnamed"))));
    } else if (name) {
        message.anhaenge.append(cleanedAttachmentName(*name));
    } else if (type.value.startsWith(u"text/plain") || type.value.startsWith(u"text/html")) {
        const QByteArray bytes = transferDecoded(body, headerMap.value(QStringLiteral("content-transfer-encoding")));
        const QString charset = type.parameters.value(QStringLiteral("charset"), QStringLiteral("utf-8"));
        if (type.value.startsWith(u"text/plain")) {
            if (message.text.isEmpty())
                message.text = decodeCharset(bytes, charset).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        } else if (message.html.isEmpty()) {
            message.html = decodeCharset(bytes, charset);
        }
    } else if (type.value == u"message/rfc822") {
        message.anhaenge.append(QStringLiteral("unnamed"));
    }
}

std::optional<QString> cleanedMessageId(const HeaderMap& headerMap)
{
    const auto found = headerMap.constFind(QStringLiteral("message-id"));
    if (found == headerMap.constEnd() || !found->startsWith(u'<'))
        return std::nullopt;
    QString id = *found;
    id.replace(steuerzeichen(), QStringLiteral(" "));
    return capUtf16(id.trimmed(), maxMessageId);
}

} // namespace

MimeMessage MimeMessage::fromRaw(const QByteArray& raw)
{
    const auto [head, body] = split(raw);
    const HeaderMap headerMap = headers(head);
    MimeMessage message;
    message.von = decodeWords(headerMap.value(QStringLiteral("from")));
    message.an = decodeWords(headerMap.value(QStringLiteral("to")));
    message.betreff = decodeWords(headerMap.value(QStringLiteral("subject")));
    message.datum = headerMap.value(QStringLiteral("date"));
    message.messageId = cleanedMessageId(headerMap);
    walk(message, headerMap, body, 0);
    return message;
}

QString MimeMessage::klartext() const
{
    return text.isEmpty() ? htmlOhneTags(html) : text;
}

} // namespace tavrin::mail
