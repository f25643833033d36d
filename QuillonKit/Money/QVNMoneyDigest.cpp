/*
 * Boils the booking lines down to a few cent sums. from() first fixes the day and week borders
 * around `now`, then goes through the lines once, sorting them by status and creation time.
 * split() and hasActivity() work on finished sums.
 */
#include "QuillonKit/Money/QVNMoneyDigest.h"

#include "QuillonKit/QVNL10n.h"

namespace tavrin::quillon {

namespace {

struct Windows {
    QDateTime yesterdayStart;
    QDateTime todayStart;
    QDateTime weekStart;
    QDateTime tomorrowStart;
};

Windows windowsAround(const QDateTime& now, const LocalCalendar& calendar)
{
    Windows windows;
    windows.todayStart = calendar.startOfDay(now);
    windows.yesterdayStart = calendar.addDays(windows.todayStart, -1);
    // Qt counts Monday as 1 and Sunday as 7, so a Thursday gives 4 - 1 = 3 days back and a Monday
    // gives 0.
    const int sinceMonday = calendar.dayOf(windows.todayStart).dayOfWeek() - Qt::Monday;
    windows.weekStart = calendar.addDays(windows.todayStart, -sinceMonday);
    windows.tomorrowStart = calendar.addDays(windows.todayStart, 1);
    return windows;
}

// The end is excluded, so a booking at exactly 00:00 today is not also yesterday's.
bool within(const QDateTime& moment, const QDateTime& from, const QDateTime& before)
{
    return from <= moment && moment < before;
}

QString euros(qint64 cents)
{
    return QVNL10n::money(double(cents) / 100.0, QStringLiteral("EUR"));
}

} // namespace

QVNMoneyDigest QVNMoneyDigest::from(const QVNMoney& money, const QDateTime& now, const LocalCalendar& calendar)
{
    QVNMoneyDigest digest;
    digest.isPlayMoney = money.mode == u"play";
    const Windows windows = windowsAround(now, calendar);
    for (const QVNMoneyEntry& entry : money.entries) {
        // Taken before the date check: a held start bonus counts whatever its age, even without a
        // creation time.
        if (entry.kind == u"start_bonus" && entry.status == u"held") {
            digest.heldStartBonusCents += entry.amountCents;
            continue;
        }
        const bool released = entry.status == u"approved" || entry.status == u"processing"
            || entry.status == u"transferred";
        const bool inReview = entry.status == u"review";
        if ((!released && !inReview) || !entry.createdAt)
            continue;
        const QDateTime& created = *entry.createdAt;
        // The two windows are tested apart because they overlap: on a Thursday, 400 cents booked
        // on Wednesday enter both sums. On a Monday, yesterday is Sunday and lies outside the
        // week.
        if (within(created, windows.yesterdayStart, windows.todayStart))
            (released ? digest.yesterdayReleasedCents : digest.yesterdayInReviewCents) += entry.amountCents;
        if (within(created, windows.weekStart, windows.tomorrowStart))
            (released ? digest.weekReleasedCents : digest.weekInReviewCents) += entry.amountCents;
    }
    return digest;
}

std::optional<QString> QVNMoneyDigest::split(qint64 releasedCents, qint64 inReviewCents)
{
    QStringList parts;
    if (releasedCents >= 1)
        parts.append(euros(releasedCents) + QVNL10n::text(u" released", u" freigegeben"));
    if (inReviewCents > 0)
        parts.append(euros(inReviewCents) + QVNL10n::text(u" in review", u" in Prüfung"));
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" \u00B7 "));
}

bool QVNMoneyDigest::hasActivity() const
{
    // Yesterday's sums are needed here too, since on a Monday the week does not contain them.
    return yesterdayReleasedCents + yesterdayInReviewCents + weekReleasedCents + weekInReviewCents > 0;
}

} // namespace tavrin::quillon
