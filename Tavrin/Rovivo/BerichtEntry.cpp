/*
 * Builds the rows of the report list from the maintenance settings, the remote orders and the time
 * passed in. Each helper makes one entry, or none when it has nothing to show, and `entries` puts
 * them together in a fixed order. The clock is never read here; `now` decides freshness, which
 * cards appear and what counts as today, so one value serves the whole list.
 */
#include "Tavrin/Rovivo/BerichtEntry.h"

#include "Tavrin/MainWindow/MainRoute.h"
#include "common/Formatters.h"

#include <algorithm>

namespace tavrin {

namespace {

constexpr qint64 digestLifetimeSeconds = 7 * 24 * 3600;
// An order still waiting for the user's answer is shown this long after it came in.
constexpr qint64 openCardSeconds = 600;

// Used both to split the digest and to join it again, so the remaining parts keep their form.
const QString separator = QStringLiteral(" · ");

std::optional<BerichtEntry> digestEntry(const MaintenanceConfig& maintenance, const QDateTime& now)
{
    if (!maintenance.weeklyDigestText)
        return std::nullopt;
    // "A · B · C" gives the title "A" and the subtitle "B · C". Splitting yields at least one part
    // even for an empty text, so there is a first part to take; a text without the separator
    // leaves the subtitle empty.
    QStringList parts = maintenance.weeklyDigestText->split(separator);
    const QString title = parts.takeFirst();
    // An old digest, or one without a date, is still listed, only under the other heading.
    const QString section = BerichtEntry::weeklyDigestIfFresh(maintenance, now) ? QStringLiteral("This Week")
                                                                                : QStringLiteral("Last Weekly Report");
    return BerichtEntry{MainRoute::of(RouteKind::Bericht, QStringLiteral("woche")), section, title,
                        parts.join(separator)};
}

std::optional<BerichtEntry> quarterlyEntry(const QStringList& alerts)
{
    if (alerts.isEmpty())
        return std::nullopt;
    // The title counts the notices, while the subtitle quotes just the first of them.
    const QString title = alerts.size() == 1 ? QStringLiteral("One notice")
                                             : QString::number(alerts.size()) + QStringLiteral(" notices");
    return BerichtEntry{MainRoute::of(RouteKind::Bericht, QStringLiteral("quartal")), QStringLiteral("Quarterly Check"),
                        title, alerts.front()};
}

std::optional<BerichtEntry> remoteOrdersEntry(const std::vector<RemoteCard>& cards, const QDateTime& now)
{
    // Points into `cards`, which outlives this call, and keeps its order.
    std::vector<const RemoteCard*> shown;
    for (const RemoteCard& card : cards) {
        // Answered or ended orders stay whatever their age; an open one drops out after 600
        // seconds. At exactly 600 it is still shown, at 601 it is gone.
        if (!card.isOpen() || card.createdAt.secsTo(now) <= openCardSeconds)
            shown.push_back(&card);
    }
    if (shown.empty())
        return std::nullopt;
    // Days are compared in local time, so an order counts as today's by the user's calendar and
    // not by UTC.
    const QDate today = now.toLocalTime().date();
    const auto ofToday = std::count_if(shown.begin(), shown.end(), [&today](const RemoteCard* card) {
        return card->createdAt.toLocalTime().date() == today;
    });
    // Counts only the shown orders of today: 1 gives "1 order today", 3 gives "3 orders today".
    // With none from today the general title stands in, as older orders are still listed.
    const QString title = ofToday > 0 ? QString::number(ofToday) + QStringLiteral(" order")
            + (ofToday == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" today")
                                      : QStringLiteral("Orders from iPhone and Watch");
    // The feed keeps its cards oldest first, so the last one shown is the newest. One without a
    // result reads as waiting for an answer.
    const RemoteCard& last = *shown.back();
    const QString subtitle = RemoteCard::deviceName(last.source) + QStringLiteral(": “") + last.said
        + QStringLiteral("” · ") + last.result.value_or(QStringLiteral("waiting for your yes"));
    return BerichtEntry{MainRoute::of(RouteKind::Bericht, QStringLiteral("fern")), QStringLiteral("Remote Orders"),
                        title, subtitle};
}

BerichtEntry serviceEntry(const MaintenanceConfig& maintenance, const QDateTime& now)
{
    const QString id = MainRoute::of(RouteKind::Bericht, QStringLiteral("dienst"));
    const QString section = QStringLiteral("Rovivo Service");
    // When switched off, the entry leaves out the last run even if one is recorded.
    if (!maintenance.enabled)
        return {id, section, QStringLiteral("Off"), QStringLiteral("Turn it on in Settings.")};
    const QString run = maintenance.lastDailyRun
        ? QStringLiteral("last run ") + formatters::relativeNamed(*maintenance.lastDailyRun, now)
        : QStringLiteral("never run yet");
    return {id, section, QStringLiteral("Running in the Background"),
            QStringLiteral("Daily, weekly, monthly, quarterly · ") + run};
}

} // namespace

std::optional<QString> BerichtEntry::weeklyDigestIfFresh(const MaintenanceConfig& maintenance, const QDateTime& now)
{
    // The limit itself is already too old: at 604800 seconds the digest is no longer fresh, one
    // second earlier it is. Text and date are tested first because the date is dereferenced after
    // them.
    if (!maintenance.weeklyDigestText || !maintenance.weeklyDigestAt
        || maintenance.weeklyDigestAt->secsTo(now) >= digestLifetimeSeconds)
        return std::nullopt;
    return maintenance.weeklyDigestText;
}

std::vector<BerichtEntry> BerichtEntry::entries(const MaintenanceConfig& maintenance,
                                                const std::vector<RemoteCard>& cards, const QDateTime& now)
{
    std::vector<BerichtEntry> entries;
    if (auto digest = digestEntry(maintenance, now))
        entries.push_back(std::move(*digest));
    if (maintenance.portfolioSummary)
        entries.push_back({MainRoute::of(RouteKind::Bericht, QStringLiteral("portfolio")), QStringLiteral("This Month"),
                           QStringLiteral("Portfolio"), *maintenance.portfolioSummary});
    if (auto quarterly = quarterlyEntry(maintenance.quarterlyAlerts))
        entries.push_back(std::move(*quarterly));
    if (auto orders = remoteOrdersEntry(cards, now))
        entries.push_back(std::move(*orders));
    // Added without a condition, so the list has at least this one entry.
    entries.push_back(serviceEntry(maintenance, now));
    return entries;
}

} // namespace tavrin
