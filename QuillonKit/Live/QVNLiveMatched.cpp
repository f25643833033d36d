/*
 * Builds the JSON answers of live actions: element() or point() makes the matched record, and
 * result() wraps it as a success. Elements are rounded while points are truncated, so an x of 12.5
 * is reported as 13 for an element and as 12 for a point.
 */
#include "QuillonKit/Live/QVNLiveMatched.h"

#include "QuillonKit/Live/QVNScreenItems.h"

#include <cmath>

namespace tavrin::quillon::liveMatched {

namespace {

// Drops the fraction toward zero: -3.7 becomes -3, where rounding down would give -4.
qint64 truncated(double value)
{
    return static_cast<qint64>(std::trunc(value));
}

} // namespace

QJsonObject element(const QVNMatchable& candidate, const QString& via)
{
    return QJsonObject{{QStringLiteral("text"), candidate.display()},
                       {QStringLiteral("tag"), candidate.tag},
                       {QStringLiteral("x"), screenItems::rounded(candidate.frame.x())},
                       {QStringLiteral("y"), screenItems::rounded(candidate.frame.y())},
                       {QStringLiteral("via"), via}};
}

QJsonObject point(QPointF at, const QString& via, const std::optional<QString>& text)
{
    QJsonObject record{{QStringLiteral("x"), truncated(at.x())},
                       {QStringLiteral("y"), truncated(at.y())},
                       {QStringLiteral("via"), via}};
    if (text)
        record.insert(QStringLiteral("text"), *text);
    return record;
}

QJsonObject result(const QJsonObject& matched)
{
    return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("matched"), matched}};
}

// Shares truncated() with point(), so the hint and the record name the same coordinates.
QString pointLabel(QPointF at)
{
    return QString::number(truncated(at.x())) + QStringLiteral(", ") + QString::number(truncated(at.y()));
}

} // namespace tavrin::quillon::liveMatched
