/*
 * Joins the counts into one line, leaving out the parts that have nothing to report, and decides
 * by age whether a stored line may still be shown.
 */
#include "Tavrin/Maintenance/WeeklyDigest.h"

namespace tavrin {

QString WeeklyDigest::text() const
{
    const auto n = [](qint64 value) { return QString::number(value); };
    QStringList parts;
    // The one part that is there even at zero. One project in view, rated, with two decisions of
    // which one stopped, reads "1 project in view (1 rated, 0 deep) · 2 decided (1 stopped)".
    parts << n(inView) + QStringLiteral(" project") + (inView == 1 ? QString() : QStringLiteral("s"))
            + QStringLiteral(" in view (") + n(rated) + QStringLiteral(" rated, ") + n(deep) + QStringLiteral(" deep)");
    if (newlyDiscovered > 0)
        parts << n(newlyDiscovered) + QStringLiteral(" newly discovered");
    // The number counts all of them, the names stop at three: five give "5 alive again: " and the
    // first three names.
    if (!rekindled.isEmpty())
        parts << n(rekindled.size()) + QStringLiteral(" alive again: ")
                + rekindled.mid(0, 3).join(QStringLiteral(", "));
    if (decided > 0) {
        QString part = n(decided) + QStringLiteral(" decided");
        if (stopped >= 1)
            part += QStringLiteral(" (") + n(stopped) + QStringLiteral(" stopped)");
        parts << part;
    }
    if (readyToArchive >= 1)
        parts << n(readyToArchive) + QStringLiteral(" ready to archive");
    if (waiting >= 1)
        parts << n(waiting) + QStringLiteral(" waiting");
    if (bestBet)
        parts << QStringLiteral("best bet: ") + *bestBet;
    return parts.join(QStringLiteral(" · "));
}

std::optional<QString> WeeklyDigest::ifFresh(const MaintenanceConfig& maintenance, const QDateTime& now)
{
    if (!maintenance.weeklyDigestText || !maintenance.weeklyDigestAt)
        return std::nullopt;
    // At exactly 604800 seconds the report is already too old.
    if (maintenance.weeklyDigestAt->secsTo(now) >= freshSeconds)
        return std::nullopt;
    return maintenance.weeklyDigestText;
}

} // namespace tavrin
