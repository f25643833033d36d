/*
 * Gathers the header lines of an HTTP answer into a list of name and value pairs and answers
 * questions about them. Each line goes through take(), which counts its bytes, then either ends
 * the headers, starts a new answer or adds a field. The lookups read the gathered list and ignore
 * the case of names. The body's length is derived from the joined Content-Length values, so
 * repeated fields are weighed together.
 */
#include "common/HttpHeaderLines.h"

#include <algorithm>

namespace tavrin {

namespace {

QByteArrayView withoutLineEnd(QByteArrayView line)
{
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r'))
        line.chop(1);
    return line;
}

bool isFolded(QByteArrayView line)
{
    return !line.isEmpty() && (line.front() == ' ' || line.front() == '\t');
}

// A field's name is a token: letters, digits and a few marks, no space or control character.
bool isToken(QByteArrayView name)
{
    static constexpr QByteArrayView marks("!#$%&'*+-.^_`|~");
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || marks.contains(c);
    });
}

} // namespace

HttpHeaderLines::Take HttpHeaderLines::take(QByteArrayView line)
{
    m_bytes += line.size();
    // The count includes line ends and is not reset by a new status line, so a run of interim
    // answers reaches the cap too.
    if (m_bytes > maxBytes)
        return Take::tooLarge;
    const QByteArrayView text = withoutLineEnd(line);
    if (text.isEmpty())
        return Take::ended;
    if (text.startsWith("HTTP/"))
        startAnswer(text);
    else
        addField(text);
    // The field is stored before the count is checked: the 100th field still gives `more`, the
    // 101st gives `tooLarge`.
    return m_fields.size() > maxFields ? Take::tooLarge : Take::more;
}

void HttpHeaderLines::startAnswer(QByteArrayView statusLine)
{
    m_fields.clear();
    m_status.reset();
    // "HTTP/1.1 200 OK" splits into three parts and the second gives 200. A missing, non-numeric
    // or out-of-range code leaves the status absent, though the old fields are gone already.
    const QList<QByteArray> parts = statusLine.toByteArray().split(' ');
    bool number = false;
    const int code = parts.size() > 1 ? parts.at(1).toInt(&number) : 0;
    if (number && code >= 100 && code <= 999)
        m_status = code;
}

void HttpHeaderLines::addField(QByteArrayView line)
{
    // A carriage return inside a line is no line end and no part of a field: the line is dropped.
    if (line.contains('\r'))
        return;
    // A folded line continues the value of the field before it.
    if (isFolded(line)) {
        if (!m_fields.isEmpty())
            m_fields.last().second += ' ' + line.trimmed().toByteArray();
        return;
    }
    const qsizetype colon = line.indexOf(':');
    // A line with no colon, or with one at its start, gets an empty name, which isToken() rejects.
    // The slice after the colon is therefore reached only with a real position.
    const QByteArrayView name = colon > 0 ? line.first(colon).trimmed() : QByteArrayView();
    if (!isToken(name))
        return;
    m_fields.append({name.toByteArray(), line.sliced(colon + 1).trimmed().toByteArray()});
}

QByteArray HttpHeaderLines::value(QByteArrayView name) const
{
    for (const auto& [key, value] : m_fields)
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QByteArray HttpHeaderLines::values(QByteArrayView name) const
{
    return values(m_fields, name);
}

QByteArray HttpHeaderLines::values(const QList<QNetworkReply::RawHeaderPair>& fields, QByteArrayView name)
{
    QByteArray joined;
    for (const auto& [key, value] : fields) {
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!joined.isEmpty())
            joined += ", ";
        joined += value;
    }
    return joined;
}

namespace {

// Each length Content-Length gives, or nothing when one of them is no number.
std::optional<QList<qint64>> lengthsOf(const QByteArray& list)
{
    QList<qint64> lengths;
    for (const QByteArray& item : list.split(',')) {
        const QByteArray digits = item.trimmed();
        bool number = !digits.isEmpty()
            && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        // The digit check rules out signs and empty items, which toLongLong() alone would not; the
        // conversion then clears `number` when the value overflows.
        const qint64 length = number ? digits.toLongLong(&number) : 0;
        if (!number)
            return std::nullopt;
        lengths.append(length);
    }
    return lengths;
}

} // namespace

std::optional<qint64> HttpHeaderLines::contentLength() const
{
    const QByteArray list = values("Content-Length");
    const std::optional<QList<qint64>> lengths = list.isEmpty() ? std::nullopt : lengthsOf(list);
    // "5, 5" holds its first length twice in a list of two and gives 5; "5, 6" holds it once and
    // gives nothing. Splitting yields at least one item, so front() has something to read.
    if (!lengths || lengths->count(lengths->front()) != lengths->size())
        return std::nullopt;
    return lengths->front();
}

bool HttpHeaderLines::lengthIsUnclear() const
{
    return !values("Content-Length").isEmpty() && !contentLength();
}

} // namespace tavrin
