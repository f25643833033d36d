/*
 * Checks the text of a webhook address and builds the JSON body to post. validURL() examines the
 * typed text as well as the parsed URL, because parsing evens out differences that the text still
 * shows.
 */
#include "Tavrin/Display/Trmnl/TrmnlWebhook.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace tavrin::TrmnlWebhook {

namespace {

const QString prefix = QStringLiteral("/api/custom_plugins/");

// The authority as written: between "//" and the first "/", "?" or "#".
QStringView authorityOf(QStringView text)
{
    const qsizetype start = text.indexOf(u"//");
    if (start < 0)
        return {};
    QStringView rest = text.mid(start + 2);
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u'/' && rest[end] != u'?' && rest[end] != u'#')
        ++end;
    return rest.first(end);
}

} // namespace

std::optional<QUrl> validURL(const QString& text, const QString& host)
{
    // \z matches at the very end only, where $ would also accept a final line break.
    static const QRegularExpression uuid(
        QStringLiteral("\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || host.isEmpty())
        return std::nullopt;
    // The scheme as typed (QUrl lowers it), and the authority as typed: the host alone, so no
    // port, user or password.
    if (!trimmed.startsWith(QStringLiteral("https://")) || authorityOf(trimmed) != host)
        return std::nullopt;
    if (url.hasQuery() || url.hasFragment() || url.port() != -1 || !url.userInfo().isEmpty())
        return std::nullopt;
    // Everything after the prefix must be the identifier, so a trailing slash or a further segment
    // fails.
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(prefix) || !uuid.match(path.mid(prefix.size())).hasMatch())
        return std::nullopt;
    return url;
}

QByteArray body(const QMap<QString, QString>& fields)
{
    // Values go in as JSON strings; an empty map gives {"merge_variables":{}}.
    QJsonObject variables;
    for (auto field = fields.cbegin(); field != fields.cend(); ++field)
        variables.insert(field.key(), field.value());
    return QJsonDocument(QJsonObject{{QStringLiteral("merge_variables"), variables}}).toJson(QJsonDocument::Compact);
}

} // namespace tavrin::TrmnlWebhook
