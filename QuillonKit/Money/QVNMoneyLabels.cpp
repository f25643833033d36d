/*
 * Turns the raw kind and status codes of a booking, and its cents, into German or English words.
 * The codes are compared as exact text, and a code without words of its own still yields a label.
 */
#include "QuillonKit/Money/QVNMoneyLabels.h"

#include "QuillonKit/QVNL10n.h"

namespace tavrin::quillon {

QString QVNMoneyLabels::playMoneyLabel()
{
    return QVNL10n::text(u"Play money · pilot", u"Spielgeld · Pilot");
}

QString QVNMoneyLabels::cents(qint64 cents)
{
    // The division is done in floating point to keep the cents: 1250 becomes 12.5, where whole
    // numbers would give 12.
    return QVNL10n::money(double(cents) / 100.0, QStringLiteral("EUR"));
}

QString QVNMoneyLabels::kindLabel(const QString& kind)
{
    if (kind == u"task")
        return QVNL10n::text(u"Task", u"Aufgabe");
    if (kind == u"bonus")
        return QVNL10n::text(u"Idea bonus", u"Ideenbonus");
    if (kind == u"bug_bonus")
        return QVNL10n::text(u"Bug bonus", u"Bug-Bonus");
    if (kind == u"reproduction")
        return QVNL10n::text(u"Reproduction", u"Nachgestellt");
    if (kind == u"retest")
        return QVNL10n::text(u"Retest", u"Nachtest");
    if (kind == u"start_bonus")
        return QVNL10n::text(u"Start bonus", u"Startguthaben");
    // Covers the default kind "time" and also a kind not listed above, so a new kind shows as base
    // pay until it gets its own line.
    return QVNL10n::text(u"Base pay", u"Grundvergütung");
}

QString QVNMoneyLabels::statusLabel(const QVNMoneyEntry& entry, const QTimeZone& zone)
{
    const QString& status = entry.status;
    if (status == u"review") {
        if (!entry.reviewDue)
            return QVNL10n::text(u"In review", u"In Prüfung");
        // The zone is applied before the date is taken, as it can move the day: 23:30 UTC on 4
        // March is 5 March in a zone one hour ahead, shown as "5.3." or "5/3", day first in both
        // languages.
        const QDate day = entry.reviewDue->toTimeZone(zone).date();
        const QString d = QString::number(day.day());
        const QString m = QString::number(day.month());
        return QVNL10n::isGerman() ? QString(u"In Prüfung · frei ab "_qs + d + u'.' + m + u'.')
                                   : QString(u"In review · released on "_qs + d + u'/' + m);
    }
    if (status == u"approved")
        return QVNL10n::text(u"Released", u"Freigegeben");
    if (status == u"processing")
        return QVNL10n::text(u"Preparing transfer", u"Auszahlung wird vorbereitet");
    if (status == u"transferred")
        return QVNL10n::text(u"Transferred", u"Überwiesen");
    if (status == u"held")
        return entry.kind == u"start_bonus" ? QVNL10n::text(u"Released with your first approved work",
                                                            u"Wird mit deiner ersten freigegebenen Arbeit frei")
                                            : QVNL10n::text(u"On hold", u"In Klärung");
    // An unknown status is shown as it came.
    return status;
}

} // namespace tavrin::quillon
