/*
 * Draws short facts out of page markup and JSON that the caller has already fetched, using
 * patterns instead of a full HTML parser. For ordinary pages, the head's tags are searched, then
 * each value is decoded, trimmed, checked against the facts already listed and shortened. For
 * videos, the id comes from the link alone, and the facts come from two independent answers,
 * either of which may be absent. Whatever is not found is left out, so an empty list is a normal
 * result.
 */
#include "Tavrin/Callouts/LinkPreview.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

namespace tavrin::LinkPreview {

namespace {

const QString shortHost = QStringLiteral("youtu.be");
const QString mainHost = QStringLiteral("youtube.com");

std::optional<QString> valid(const QString& candidate)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-]{6,20}$"));
    if (allowed.match(candidate).hasMatch())
        return candidate;
    return std::nullopt;
}

// The value of a quoted content attribute: double-quoted or single-quoted, one group each.
const QString quotedValue = QStringLiteral("(?:\"([^\"]*)\"|'([^']*)')");

std::optional<QString> firstGroup(const QRegularExpressionMatch& match)
{
    // Only one of the two quote styles takes part in a match; the other group has a start of -1.
    // An empty content attribute does have a start, so it gives an empty string and not an absent
    // value.
    for (int group = 1; group <= match.lastCapturedIndex(); ++group) {
        if (match.capturedStart(group) >= 0)
            return match.captured(group);
    }
    return std::nullopt;
}

// The content of the meta tag named `name`, whichever attribute comes first.
std::optional<QString> meta(const QString& name, const QString& html)
{
    // The closing quote makes the name match as a whole: a search for og:title passes over a tag
    // named og:title:short.
    const QString quotedName = QStringLiteral("[\"']") + QRegularExpression::escape(name) + QStringLiteral("[\"']");
    const QRegularExpression::PatternOptions options = QRegularExpression::CaseInsensitiveOption
        | QRegularExpression::DotMatchesEverythingOption;
    // The [^>] runs keep the name and the content within one tag, so a name is not paired with the
    // content of the next tag. The quoted value itself may hold a ">".
    const QRegularExpression nameFirst(QStringLiteral("<meta[^>]+(?:property|name)=") + quotedName
                                           + QStringLiteral("[^>]*content=") + quotedValue,
                                       options);
    const QRegularExpression contentFirst(QStringLiteral("<meta[^>]+content=") + quotedValue
                                              + QStringLiteral("[^>]*(?:property|name)=") + quotedName,
                                          options);
    // The whole page is searched for the first attribute order before the second is tried, so a
    // name-first tag wins even over an earlier content-first one.
    for (const QRegularExpression* pattern : {&nameFirst, &contentFirst}) {
        const QRegularExpressionMatch match = pattern->match(html);
        if (match.hasMatch())
            return firstGroup(match);
    }
    return std::nullopt;
}

std::optional<QString> jsonString(const QString& inside)
{
    // The JSON parser resolves the escapes once the text is back in quotes, inside an array to
    // make it a document. Text that does not parse gives no array and so no value.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArrayLiteral("[\"") + inside.toUtf8() + "\"]");
    if (!document.isArray() || !document.array().first().isString())
        return std::nullopt;
    return document.array().first().toString();
}

void addFact(QStringList& facts, const QString& label, const std::optional<QString>& raw)
{
    if (!raw)
        return;
    const QString value = decode(*raw).trimmed();
    if (value.isEmpty())
        return;
    // The label is ignored when looking for repeats: after "Title: Acme", a site named Acme is
    // dropped. The ": " in front keeps a value that merely ends a longer one, so Acme is still
    // listed after "Title: About Acme".
    const QString suffix = QStringLiteral(": ") + value;
    for (const QString& fact : std::as_const(facts)) {
        if (fact.endsWith(suffix))
            return;
    }
    // Shortened only after decoding, so the cut cannot leave half a character reference behind.
    facts << label + QStringLiteral(": ") + value.left(500);
}

} // namespace

std::optional<QString> youTubeID(const QUrl& url)
{
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return std::nullopt;
    // Skipping empty parts drops the one before the leading slash: "/shorts/abc123" gives "shorts"
    // and "abc123".
    const QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (host == shortHost)
        return parts.isEmpty() ? std::nullopt : valid(parts.first());
    // The dot belongs to the comparison: m.youtube.com passes, while notyoutube.com does not.
    if ((host != mainHost && !host.endsWith(QLatin1Char('.') + mainHost)) || parts.isEmpty())
        return std::nullopt;
    if (parts.first() == u"watch") {
        const QUrlQuery query(url);
        if (!query.hasQueryItem(QStringLiteral("v")))
            return std::nullopt;
        const QString id = query.queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
        return id.isEmpty() ? std::nullopt : valid(id);
    }
    static const QStringList withId{QStringLiteral("shorts"), QStringLiteral("live"), QStringLiteral("embed"),
                                    QStringLiteral("v")};
    // These links carry the id as the second path part; a bare "/shorts" has none and falls
    // through to the absent result.
    if (withId.contains(parts.first()) && parts.size() >= 2)
        return valid(parts.at(1));
    return std::nullopt;
}

QString decode(const QString& text)
{
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,8});"));
    static const QHash<QString, QString> named{
        {QStringLiteral("amp"), QStringLiteral("&")},  {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},   {QStringLiteral("nbsp"), QStringLiteral(" ")}};
    QString decoded;
    qsizetype copied = 0;
    // The matches are taken from the original text, never from the result, so nothing is resolved
    // twice: "&amp;lt;" becomes "&lt;" and not "<".
    QRegularExpressionMatchIterator matches = reference.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        decoded += QStringView(text).mid(copied, match.capturedStart() - copied);
        copied = match.capturedEnd();
        const QString inner = match.captured(1);
        std::optional<QString> replacement;
        if (inner.startsWith(u'#')) {
            const bool hex = inner.size() > 1 && (inner.at(1) == u'x' || inner.at(1) == u'X');
            bool ok = false;
            // The digits start after "#" or "#x": for "&#x41;" the inner text is "#x41", and "41"
            // read in base 16 is 65, the letter A.
            const uint code = inner.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // Surrogate values and numbers past the last Unicode code point are no characters;
            // such a reference stays as written.
            if (ok && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t character = code;
                replacement = QString::fromUcs4(&character, 1);
            }
        } else if (named.contains(inner))
            replacement = named.value(inner);
        // Without a replacement the whole reference goes back in, "&" and ";" included. Names are
        // looked up case-sensitively, so "&AMP;" stays too.
        decoded += replacement.value_or(match.captured());
    }
    decoded += QStringView(text).mid(copied);
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // This runs after the references are resolved, so that a space from "&nbsp;" merges with its
    // neighbours.
    return decoded.replace(space, QStringLiteral(" "));
}

QStringList headFacts(const QString& html)
{
    std::optional<QString> title = meta(QStringLiteral("og:title"), html);
    if (!title) {
        static const QRegularExpression element(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                                QRegularExpression::CaseInsensitiveOption
                                                    | QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = element.match(html);
        if (match.hasMatch())
            title = match.captured(1);
    }
    std::optional<QString> description = meta(QStringLiteral("og:description"), html);
    if (!description)
        description = meta(QStringLiteral("description"), html);
    QStringList facts;
    // The order matters for repeats: the title goes first, so a site name or description equal to
    // it is the one dropped.
    addFact(facts, QStringLiteral("Title"), title);
    addFact(facts, QStringLiteral("Site"), meta(QStringLiteral("og:site_name"), html));
    addFact(facts, QStringLiteral("Description"), description);
    return facts;
}

QStringList youTubeFacts(const std::optional<QByteArray>& oEmbed, const std::optional<QString>& watchPage)
{
    QStringList facts;
    if (oEmbed) {
        // An answer that is not a JSON object becomes an empty object here, whose missing members
        // read as empty strings and add no facts.
        const QJsonObject answer = QJsonDocument::fromJson(*oEmbed).object();
        const QString title = answer.value(QStringLiteral("title")).toString();
        const QString channel = answer.value(QStringLiteral("author_name")).toString();
        if (!title.isEmpty())
            facts << QStringLiteral("YouTube video: ") + title;
        if (!channel.isEmpty())
            facts << QStringLiteral("Channel: ") + channel;
    }
    if (watchPage) {
        // The group takes either a plain character or a backslash with the character after it, so
        // an escaped quote inside the description does not end it.
        static const QRegularExpression member(QStringLiteral("\"shortDescription\":\"((?:[^\"\\\\]|\\\\.)*)\""));
        const QRegularExpressionMatch match = member.match(*watchPage);
        if (match.hasMatch()) {
            const std::optional<QString> description = jsonString(match.captured(1));
            if (description && !description->isEmpty())
                facts << QStringLiteral("Video description: ") + description->left(3000);
        }
    }
    // An empty list makes LinkReader::fetchPageText read the link as an ordinary page instead.
    return facts;
}

} // namespace tavrin::LinkPreview
