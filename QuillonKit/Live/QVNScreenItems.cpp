/*
 * Reduces the items read from a window to a short list in reading order, and finds recognised
 * lines that the known items do not cover. normalize() filters, masks, removes repeats, sorts and
 * only then cuts to the limit. missing() compares texts alone and ignores positions.
 */
#include "QuillonKit/Live/QVNScreenItems.h"

#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace tavrin::quillon::screenItems {

namespace {

const QString ownPrefix = QStringLiteral("qvn_");

qint64 truncated(double value)
{
    return static_cast<qint64>(std::trunc(value));
}

QString placeKey(const QString& text, double x, double y)
{
    return text + u'|' + QString::number(truncated(x)) + u'|' + QString::number(truncated(y));
}

bool hasLetterOrDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

} // namespace

qint64 rounded(double value)
{
    return static_cast<qint64>(std::round(value));
}

QJsonArray normalize(const QList<QVNScreenItem>& items, int limit)
{
    // Controls are collected in a pass of their own, so a repeated text is dropped whether it
    // comes before or after its control.
    QSet<QString> controlPlaces;
    for (const QVNScreenItem& item : items) {
        if (item.tag != u"text")
            controlPlaces.insert(placeKey(item.text, item.x, item.y));
    }
    QSet<QString> kept;
    QList<QVNScreenItem> result;
    for (const QVNScreenItem& item : items) {
        if (item.tag == u"text" && controlPlaces.contains(placeKey(item.text, item.x, item.y)))
            continue;
        if (item.identifier.startsWith(ownPrefix))
            continue;
        if (item.width <= 0 || item.height <= 0)
            continue;
        QString text = item.text.trimmed();
        // The mask has four dots whatever the length, so it does not reveal how long the text is.
        // An empty secure field stays empty and is dropped below.
        if (item.isSecure && !text.isEmpty())
            text = QStringLiteral("\u2022\u2022\u2022\u2022");
        if (text.isEmpty())
            continue;
        // The tag is part of the key, so a button and a link with the same text at one place both
        // stay.
        const QString key = item.tag + u'|' + placeKey(text, item.x, item.y);
        if (kept.contains(key))
            continue;
        kept.insert(key);
        QVNScreenItem shown = item;
        shown.text = text;
        result.append(shown);
    }
    std::stable_sort(result.begin(), result.end(), [](const QVNScreenItem& a, const QVNScreenItem& b) {
        // Rows are compared rounded so that slight offsets do not break a line: y values 9.6 and
        // 10.4 both count as row 10 and are ordered by x.
        const qint64 rowA = rounded(a.y);
        const qint64 rowB = rounded(b.y);
        if (rowA == rowB)
            return a.x < b.x;
        return a.y < b.y;
    });
    QJsonArray out;
    for (const QVNScreenItem& item : result) {
        // Cutting after the sort keeps the topmost items, not the first ones found.
        if (out.size() >= limit)
            break;
        out.append(QJsonObject{{QStringLiteral("tag"), item.tag},
                               {QStringLiteral("text"), item.text},
                               {QStringLiteral("x"), rounded(item.x)},
                               {QStringLiteral("y"), rounded(item.y)}});
    }
    return out;
}

QList<QVNScreenItem> missing(const QList<QVNScreenItem>& recognised, const QList<QVNScreenItem>& known)
{
    QStringList knownTexts;
    for (const QVNScreenItem& item : known) {
        // An empty text is contained in every line and would mark them all as covered.
        if (!item.text.isEmpty())
            knownTexts.append(item.text.toLower());
    }
    QList<QVNScreenItem> kept;
    for (const QVNScreenItem& line : recognised) {
        const QString text = line.text.toLower();
        if (!hasLetterOrDigit(text))
            continue;
        const bool covered = std::any_of(knownTexts.begin(), knownTexts.end(), [&](const QString& knownText) {
            return text.contains(knownText) || knownText.contains(text);
        });
        if (!covered)
            kept.append(line);
    }
    return kept;
}

} // namespace tavrin::quillon::screenItems
