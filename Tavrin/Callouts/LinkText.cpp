/*
 * Keeps what was read from a callout's link as one JSON object per callout id, and shortens page
 * text for display. Saving and loading build the path through the same helper, so a record is
 * found again only with the same id and root. Loading checks the type of each field and gives a
 * whole record or none.
 */
#include "Tavrin/Callouts/LinkText.h"

#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/Locations.h"
#include "common/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace tavrin {

namespace {

// The upper-case id is part of the stored name: where file names are case-sensitive, another
// spelling would miss the records already saved.
QString fileOf(const QUuid& id, const std::optional<QString>& root)
{
    return LinkText::folder(root) + QLatin1Char('/') + id.toString(QUuid::WithoutBraces).toUpper()
        + QStringLiteral(".json");
}

} // namespace

QString LinkText::folder(const std::optional<QString>& root)
{
    if (root)
        return *root;
    // Without a bundle identifier the release folder is used; another bundle's records stay apart
    // from it.
    const std::optional<QString> bundle = locations::bundleIdentifier();
    const QString name = !bundle || *bundle == locations::releaseBundleIdentifier()
        ? QStringLiteral("link-text")
        : QStringLiteral("link-text-") + *bundle;
    return locations::supportDir() + QLatin1Char('/') + name;
}

void LinkText::save(const QUuid& id, const std::optional<QString>& root) const
{
    QJsonObject record{{QStringLiteral("url"), url},
                       {QStringLiteral("fetchedAt"), dates::toReferenceSeconds(fetchedAt)},
                       {QStringLiteral("text"), text},
                       {QStringLiteral("points"), QJsonArray::fromStringList(points)}};
    // The key is left out when there is no transcript, which loading reads back as absent.
    if (spoken)
        record.insert(QStringLiteral("spoken"), *spoken);
    locations::ensureDir(folder(root));
    (void)files::writeAtomically(fileOf(id, root), QJsonDocument(record).toJson(QJsonDocument::Compact));
}

std::optional<LinkText> LinkText::load(const QUuid& id, const std::optional<QString>& root)
{
    const std::optional<QByteArray> bytes = files::readAll(fileOf(id, root), files::cap::record, files::Links::refuse);
    if (!bytes)
        return std::nullopt;
    // Bytes that are no JSON object give an empty one here, which the type checks below then turn
    // down.
    const QJsonObject record = QJsonDocument::fromJson(*bytes).object();
    const QJsonValue url = record.value(QStringLiteral("url"));
    const QJsonValue fetchedAt = record.value(QStringLiteral("fetchedAt"));
    const QJsonValue text = record.value(QStringLiteral("text"));
    const QJsonValue points = record.value(QStringLiteral("points"));
    const QJsonValue spoken = record.value(QStringLiteral("spoken"));
    if (!url.isString() || !fetchedAt.isDouble() || !text.isString() || !points.isArray()
        || !(spoken.isUndefined() || spoken.isNull() || spoken.isString()))
        return std::nullopt;
    LinkText linkText;
    linkText.url = url.toString();
    linkText.fetchedAt = dates::fromReferenceSeconds(fetchedAt.toDouble());
    linkText.text = text.toString();
    for (const QJsonValue& point : points.toArray()) {
        // One entry that is no string discards the whole record, not just that point.
        if (!point.isString())
            return std::nullopt;
        linkText.points << point.toString();
    }
    if (spoken.isString())
        linkText.spoken = spoken.toString();
    return linkText;
}

QString LinkText::excerpt(const QString& text, qsizetype limit)
{
    // Counted as the reader sees characters: an emoji or an accented letter is one.
    const QString trimmed = text.trimmed();
    if (limit >= text::graphemeCount(trimmed))
        return trimmed;
    const QString head = text::graphemePrefix(trimmed, limit);
    // The last full stop, exclamation or question mark followed by white space.
    static const QRegularExpression sentenceEnd(QStringLiteral("[.!?]\\s"));
    // Offsets count UTF-16 units while the limit counts graphemes, so the text before the mark is
    // counted anew. With limit 10, "Hi. Go on. Then" has the head "Hi. Go on."; its only match is
    // at 2, not above 5, so the cut falls at the last space: "Hi. Go …".
    qsizetype lastEnd = -1;
    QRegularExpressionMatchIterator ends = sentenceEnd.globalMatch(head);
    while (ends.hasNext())
        lastEnd = ends.next().capturedStart();
    QString kept;
    if (lastEnd >= 0 && text::graphemeCount(head.left(lastEnd)) > limit / 2)
        kept = head.left(lastEnd + 1);
    else {
        // A head without white space, such as one long word, is kept whole.
        qsizetype space = head.size() - 1;
        while (space >= 0 && !head.at(space).isSpace())
            --space;
        kept = space >= 0 ? head.left(space) : head;
    }
    return kept + QStringLiteral(" …");
}

} // namespace tavrin
