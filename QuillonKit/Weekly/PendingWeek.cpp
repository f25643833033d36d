/*
 * Stores a queued weekly submission as JSON and works out what remains of the held counters once
 * it has arrived. fromJson() and toJson() use the same three keys, which must change together.
 * withoutDelivered() builds a new value and leaves both arguments as they were.
 */
#include "QuillonKit/Weekly/PendingWeek.h"

#include "common/Json.h"

#include <algorithm>

namespace tavrin::quillon {

PendingWeek PendingWeek::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    // The values fill the members in declaration order. localId and createdAt are both strings, so
    // a swap would still compile.
    return {reader.required<QString>(QStringLiteral("localId")), reader.required<QString>(QStringLiteral("createdAt")),
            reader.required<RawMetrics>(QStringLiteral("sent"))};
}

QJsonObject PendingWeek::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("localId"), localId)
        .set(QStringLiteral("createdAt"), createdAt)
        .set(QStringLiteral("sent"), sent)
        .object();
}

RawMetrics withoutDelivered(const RawMetrics& held, const RawMetrics& sent)
{
    // 50 taps held and 42 sent leave 8; 3 held and 42 sent leave 0, not -39.
    auto less = [](qint64 now, qint64 delivered) { return std::max<qint64>(0, now - delivered); };
    // Starts from a copy, so a counter without a line below would keep its delivered amount. A new
    // field of RawMetrics needs its line here.
    RawMetrics out = held;
    out.totalSessions = less(held.totalSessions, sent.totalSessions);
    out.foregroundSeconds = less(held.foregroundSeconds, sent.foregroundSeconds);
    out.totalScreenViews = less(held.totalScreenViews, sent.totalScreenViews);
    out.taps = less(held.taps, sent.taps);
    out.tasksStarted = less(held.tasksStarted, sent.tasksStarted);
    out.tasksCompleted = less(held.tasksCompleted, sent.tasksCompleted);
    out.crashes = less(held.crashes, sent.crashes);
    out.errors = less(held.errors, sent.errors);
    out.feedbackCount = less(held.feedbackCount, sent.feedbackCount);
    out.feedbackLengthTotal = less(held.feedbackLengthTotal, sent.feedbackLengthTotal);
    out.screenNames.clear();
    // A, B and C held with A and B sent leave C. A screen opened again after sending is dropped as
    // well, since the names carry no time.
    for (const QString& name : held.screenNames)
        if (!sent.screenNames.contains(name))
            out.screenNames.append(name);
    return out;
}

} // namespace tavrin::quillon
