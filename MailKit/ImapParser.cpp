/*
 * Sorts one server line by its first character: "*" leads to the untagged readers, "+" is a
 * continuation, and any other line with a space in it is a tagged completion. The FETCH, LIST and
 * STATUS readers run the rest of the line through ImapTokenizer and then pick values by position
 * or by key, while SEARCH is split on spaces. A tokenizer error ends in tokenize(), which turns it
 * into an empty optional, and the readers turn that into Kind::Unreadable. Nothing is carried over
 * from one line to the next.
 */
#include "MailKit/ImapParser.h"

#include "MailKit/ImapError.h"
#include "MailKit/ImapTokenizer.h"
#include "MailKit/MailTextDecoding.h"

#include <QStringTokenizer>

#include <array>
#include <limits>

namespace tavrin::mail::ImapParser {

namespace {

using Values = std::vector<ImapValue>;

// Bounds the recursion of bodyNode(). The outermost body has depth 0, so 32 levels are built; a
// part below them is left out while its siblings stay.
constexpr int kMaxBodyDepth = 31;

std::optional<qint64> decimal(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Folds a null pointer, NIL and a list into the empty string. A caller that must tell NIL from ""
// has to ask the value itself, as addresses() does for the host.
QString textOrEmpty(const ImapValue* value)
{
    if (!value)
        return {};
    return value->text().value_or(QString());
}

// The rest of the line after the word that starts at `from` (spaces before it skipped):
// the word and the position after it.
std::pair<QByteArray, qsizetype> wordAt(const QByteArray& line, qsizetype from)
{
    while (from < line.size() && line[from] == ' ')
        ++from;
    qsizetype end = line.indexOf(' ', from);
    if (end < 0)
        end = line.size();
    return {line.mid(from, end - from), end};
}

std::optional<Values> tokenize(const QByteArray& line, qsizetype start)
{
    try {
        ImapTokenizer tokenizer(line, start);
        return tokenizer.values();
    } catch (const ImapError&) {
        return std::nullopt;
    }
}

// Expects elements of the form (name route mailbox host); shorter ones and non-lists are skipped.
// A null pointer or a non-list gives an empty result, so an absent header and one without usable
// addresses look alike.
QList<ImapAddress> addresses(const ImapValue* value)
{
    QList<ImapAddress> result;
    if (!value || !value->isList())
        return result;
    for (const ImapValue& element : value->list) {
        if (!element.isList() || element.list.size() <= 3)
            continue;
        // A NIL host marks group syntax: the start of a group ("Team:", its name where the
        // mailbox stands) or, with a NIL mailbox too, its end (";"). Only the members between
        // the two are addresses.
        if (element.list[3].isNone())
            continue;
        const QString mailbox = textOrEmpty(&element.list[2]);
        const QString host = textOrEmpty(&element.list[3]);
        if (mailbox.isEmpty() && host.isEmpty())
            continue;
        ImapAddress address;
        address.name = decodeWords(textOrEmpty(&element.list[0]));
        address.address = mailbox.isEmpty() ? host : host.isEmpty() ? mailbox : mailbox + QLatin1Char('@') + host;
        result.append(address);
    }
    return result;
}

// Reads by position, in the fixed order of date, subject, from, sender, reply-to, to, cc, bcc,
// in-reply-to and message-id. Fewer than ten values give nothing at all, which also keeps index 9
// in range.
std::optional<ImapEnvelope> envelope(const Values& values)
{
    if (values.size() < 10)
        return std::nullopt;
    ImapEnvelope result;
    if (const auto subject = values[1].text())
        result.subject = decodeWords(*subject);
    result.from = addresses(&values[2]);
    result.replyTo = addresses(&values[4]);
    result.to = addresses(&values[5]);
    result.cc = addresses(&values[6]);
    result.messageId = values[9].text();
    return result;
}

std::optional<QString> dispositionAt(const Values& values, size_t index)
{
    if (index >= values.size() || !values[index].isList() || values[index].list.empty())
        return std::nullopt;
    const ImapValue& first = values[index].list.front();
    if (first.isList() || first.isNone())
        return std::nullopt;
    return first.text()->toLower();
}

// A multipart starts with its child lists, a single part with its type as text, so the first value
// decides which form is read. Null means the part was empty, nested too deep or, for a single
// part, without a subtype.
MailBodyNodePtr bodyNode(const Values& values, int depth)
{
    if (depth > kMaxBodyDepth || values.empty())
        return nullptr;
    auto node = std::make_shared<MailBodyNode>();
    if (values.front().isList()) {
        size_t index = 0;
        for (; index < values.size() && values[index].isList(); ++index)
            if (auto child = bodyNode(values[index].list, depth + 1))
                node->childNodes.append(child);
        const QString subtype = index < values.size() ? textOrEmpty(&values[index]) : QString();
        node->type = QStringLiteral("multipart/") + subtype.toLower();
        // After the subtype come the parameters and then the disposition: with two children the
        // subtype is value 2 and the disposition value 4.
        if (index < values.size())
            node->disposition = dispositionAt(values, index + 2);
        return node;
    }
    if (values.size() < 2)
        return nullptr;
    node->type = (textOrEmpty(&values[0]) + QLatin1Char('/') + textOrEmpty(&values[1])).toLower();
    // The position of the MD5 value, which the disposition follows. A plain part has seven values
    // before it (type, subtype, parameters, id, description, encoding, size). Text adds a line
    // count, which moves it to 8; message/rfc822 adds envelope, body and line count, which moves
    // it to 10.
    size_t digest = 7;
    if (node->type == QLatin1String("message/rfc822")) {
        digest = 10;
        if (values.size() >= 9 && values[8].isList())
            if (auto child = bodyNode(values[8].list, depth + 1))
                node->childNodes.append(child);
    } else if (node->type.startsWith(QLatin1String("text/"))) {
        digest = 8;
    }
    node->disposition = dispositionAt(values, digest + 1);
    return node;
}

QStringList textsOf(const ImapValue& value)
{
    QStringList texts;
    if (!value.isList())
        return texts;
    for (const ImapValue& element : value.list)
        if (const auto text = element.text())
            texts.append(*text);
    return texts;
}

// Reads alternating keys and values in any order; unknown keys are passed over and a last key
// without a value is ignored. The bits in parts record which items the server sent, not which
// could be read: an unreadable ENVELOPE sets its bit and leaves envelope empty. The UID has no
// bit; one that does not read becomes 0 and costs the whole row.
std::optional<ImapFetchRow> fetchRow(const Values& items)
{
    using Part = ImapFetchRow::Part;
    if (items.size() < 2)
        return std::nullopt;
    ImapFetchRow row;
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
        const auto keyText = items[i].text();
        if (!keyText)
            continue;
        const QString key = keyText->toUpper();
        const ImapValue& value = items[i + 1];
        if (key == QLatin1String("UID")) {
            row.uid = decimal(textOrEmpty(&value)).value_or(0);
        } else if (key == QLatin1String("FLAGS")) {
            const QStringList flags = textsOf(value);
            row.flags = QSet<QString>(flags.begin(), flags.end());
            row.parts |= Part::Flags;
        } else if (key == QLatin1String("X-GM-LABELS")) {
            row.labels = textsOf(value);
            row.parts |= Part::Labels;
        } else if (key == QLatin1String("X-GM-THRID")) {
            row.thread = value.text();
            row.parts |= Part::Thread;
        } else if (key == QLatin1String("X-GM-MSGID")) {
            row.msgId = value.text();
            row.parts |= Part::MsgId;
        } else if (key == QLatin1String("INTERNALDATE")) {
            const auto text = value.text();
            row.internalDate = text ? internalDate(*text) : std::nullopt;
            row.parts |= Part::InternalDate;
        } else if (key == QLatin1String("ENVELOPE")) {
            row.envelope = value.isList() ? envelope(value.list) : std::nullopt;
            row.parts |= Part::Envelope;
        } else if (key == QLatin1String("BODYSTRUCTURE")) {
            row.body = value.isList() ? bodyNode(value.list, 0) : nullptr;
            row.parts |= Part::Body;
        } else if (key.startsWith(QLatin1String("BODY[HEADER"))) {
            // The key is matched by prefix because the server repeats the requested section in it,
            // as in "BODY[HEADER.FIELDS (FROM TO)]", which the tokenizer keeps as one atom.
            const auto bytes = value.data();
            row.headers = bytes ? decodeBytes(*bytes) : QString();
            row.parts |= Part::Headers;
        } else if (key.startsWith(QLatin1String("BODY[]"))) {
            row.source = value.data();
            row.parts |= Part::Source;
        }
    }
    if (row.uid < 1)
        return std::nullopt;
    return row;
}

// An untagged FETCH without a UID that tells only of a message's state: the server's news of a
// change (made by another client, say), by sequence number. It answers no UID FETCH.
bool isStateNews(const Values& items)
{
    if (items.empty() || items.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < items.size(); i += 2) {
        const QString key = items[i].text().value_or(QString()).toUpper();
        if (key != QLatin1String("FLAGS") && key != QLatin1String("MODSEQ") && key != QLatin1String("X-GM-LABELS"))
            return false;
    }
    return true;
}

ImapResponse ofKind(ImapResponse::Kind kind)
{
    ImapResponse response;
    response.kind = kind;
    return response;
}

// Pieces that are not plain numbers are dropped without failing the line: "2 84 (MODSEQ 917)"
// gives 2 and 84, because "(MODSEQ" and "917)" do not convert.
ImapResponse search(const QByteArray& line, qsizetype rest)
{
    ImapResponse response = ofKind(ImapResponse::Kind::Search);
    for (const QByteArray& piece : line.mid(rest).split(' ')) {
        if (piece.isEmpty())
            continue;
        bool ok = false;
        const qint64 number = piece.toLongLong(&ok, 10);
        if (ok)
            response.numbers.append(number);
    }
    return response;
}

ImapResponse list(const QByteArray& line, qsizetype rest)
{
    const auto values = tokenize(line, rest);
    // The values are flags, hierarchy delimiter and mailbox name. The name must be neither a list
    // nor NIL, since its text() is dereferenced below without a check.
    if (!values || values->size() < 3 || !(*values)[0].isList() || (*values)[2].isList() || (*values)[2].isNone())
        return ofKind(ImapResponse::Kind::Unreadable);
    ImapResponse response = ofKind(ImapResponse::Kind::List);
    for (const QString& flag : textsOf((*values)[0]))
        response.mailbox.flags.insert(flag.toUpper());
    response.mailbox.path = *(*values)[2].text();
    return response;
}

ImapResponse status(const QByteArray& line, qsizetype rest)
{
    const auto values = tokenize(line, rest);
    if (!values || values->size() < 2 || !(*values)[1].isList())
        return ofKind(ImapResponse::Kind::Unreadable);
    ImapResponse response = ofKind(ImapResponse::Kind::Status);
    const Values& pairs = (*values)[1].list;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const QString key = textOrEmpty(&pairs[i]).toUpper();
        const qint64 number = decimal(textOrEmpty(&pairs[i + 1])).value_or(0);
        if (key == QLatin1String("MESSAGES"))
            response.messages = number;
        else if (key == QLatin1String("UNSEEN"))
            response.unseen = number;
    }
    return response;
}

ImapResponse untagged(const QByteArray& line)
{
    const auto [first, afterFirst] = wordAt(line, 1);
    const QByteArray word = first.toUpper();
    if (word == "SEARCH")
        return search(line, afterFirst);
    if (word == "LIST")
        return list(line, afterFirst);
    if (word == "STATUS")
        return status(line, afterFirst);
    // In a FETCH the sequence number comes first and the keyword second, as in "* 12 FETCH (UID
    // 7)". The number is only checked, not kept; the row is identified by its UID.
    const auto [second, afterSecond] = wordAt(line, afterFirst);
    bool isNumber = false;
    first.toLongLong(&isNumber, 10);
    if (second.toUpper() != "FETCH" || !isNumber)
        return ofKind(ImapResponse::Kind::Other);
    const auto values = tokenize(line, afterSecond);
    if (!values || values->empty() || !values->front().isList())
        return ofKind(ImapResponse::Kind::Unreadable);
    // Has to come before fetchRow(), which returns nothing without a UID and would make such a
    // line Unreadable. A line with FLAGS and a UID is not news and goes on to become a row.
    if (isStateNews(values->front().list))
        return ofKind(ImapResponse::Kind::StateNews);
    auto row = fetchRow(values->front().list);
    if (!row)
        return ofKind(ImapResponse::Kind::Unreadable);
    ImapResponse response = ofKind(ImapResponse::Kind::Fetch);
    response.row = std::move(*row);
    return response;
}

std::optional<int> int32(QStringView text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> month(QStringView abbreviation)
{
    static const std::array<QLatin1String, 12> months = {
        QLatin1String("JAN"), QLatin1String("FEB"), QLatin1String("MAR"), QLatin1String("APR"),
        QLatin1String("MAY"), QLatin1String("JUN"), QLatin1String("JUL"), QLatin1String("AUG"),
        QLatin1String("SEP"), QLatin1String("OCT"), QLatin1String("NOV"), QLatin1String("DEC")};
    for (size_t i = 0; i < months.size(); ++i)
        if (abbreviation.compare(months[i], Qt::CaseInsensitive) == 0)
            return static_cast<int>(i) + 1;
    return std::nullopt;
}

// Exactly N pieces of `text` between separators, without copying (every row has a date).
template <size_t N>
std::optional<std::array<QStringView, N>> piecesOf(QStringView text, QChar separator, Qt::SplitBehavior behavior)
{
    std::array<QStringView, N> pieces;
    size_t count = 0;
    for (const QStringView piece : qTokenize(text, separator, behavior)) {
        if (count == N)
            return std::nullopt;
        pieces[count++] = piece;
    }
    if (count != N)
        return std::nullopt;
    return pieces;
}

} // namespace

std::optional<QDateTime> internalDate(const QString& text)
{
    // The views point into text, which outlives them here. Trimming and skipping empty parts admit
    // a day padded with a space, as in " 7-Jul-1996".
    const auto pieces = piecesOf<3>(QStringView(text).trimmed(), u' ', Qt::SkipEmptyParts);
    if (!pieces)
        return std::nullopt;
    const auto date = piecesOf<3>((*pieces)[0], u'-', Qt::KeepEmptyParts);
    const auto time = piecesOf<3>((*pieces)[1], u':', Qt::KeepEmptyParts);
    const QStringView zone = (*pieces)[2];
    if (!date || !time || zone.size() != 5)
        return std::nullopt;
    const auto day = int32((*date)[0]);
    const auto monthNumber = month((*date)[1]);
    const auto year = int32((*date)[2]);
    const auto hour = int32((*time)[0]);
    const auto minute = int32((*time)[1]);
    const auto second = int32((*time)[2]);
    const auto hhmm = int32(zone.mid(1));
    if (!day || !monthNumber || !year || !hour || !minute || !second || !hhmm)
        return std::nullopt;
    if (static_cast<qint64>(*year) - 1900 < std::numeric_limits<int>::min())
        return std::nullopt;
    // A zone of "-0730" gives hhmm 730, split into 7 hours and 30 minutes: 27000 seconds, negated
    // below.
    qint64 offset = (*hhmm / 100) * 3600 + (*hhmm % 100) * 60;
    if (zone.front() == QLatin1Char('-'))
        offset = -offset;
    // Out-of-range fields roll over into the next unit, as calendar arithmetic does.
    const QDateTime monthStart(QDate(*year, *monthNumber, 1), QTime(0, 0), Qt::UTC);
    if (!monthStart.isValid())
        return std::nullopt;
    // Subtracting the offset leads to UTC: 02:44:25 is 9865 seconds, and with -25200 for "-0700"
    // the result is 35065, which is 09:44:25.
    const qint64 seconds = static_cast<qint64>(*hour) * 3600 + static_cast<qint64>(*minute) * 60 + *second - offset;
    // Day 31 in February of a common year counts 30 days on from the 1st and lands on 3 March.
    return monthStart.addDays(*day - 1).addSecs(seconds);
}

ImapResponse parse(const QByteArray& line)
{
    if (line.isEmpty())
        return ofKind(ImapResponse::Kind::Other);
    if (line.front() == '*')
        return untagged(line);
    if (line.front() == '+')
        return ofKind(ImapResponse::Kind::Continuation);
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return ofKind(ImapResponse::Kind::Other);
    // "A1 OK done" gives the tag "A1", the text "OK done" and ok true; NO and BAD leave ok false.
    ImapResponse response = ofKind(ImapResponse::Kind::Tagged);
    response.tag = QString::fromUtf8(line.left(space));
    response.text = QString::fromUtf8(line.mid(space + 1));
    response.ok = response.text.toUpper().startsWith(QLatin1String("OK"));
    return response;
}

} // namespace tavrin::mail::ImapParser
