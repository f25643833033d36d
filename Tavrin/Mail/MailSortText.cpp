/*
 * Words the sort page and works out which moves are ticked. The user's choice is held as a set of
 * unticked ids; the functions here return a new set and leave the old one alone. The size of a run
 * is measured against MailSorter's limit, both in the warning and in the choice of moves to
 * untick.
 */
#include "Tavrin/Mail/MailSortText.h"

#include "MailKit/MailSorter.h"
#include "Tavrin/Mail/MailListText.h"
#include "Tavrin/Mail/MailRunText.h"

#include <algorithm>

namespace tavrin::MailSortText {

QString sortButton(std::size_t ticked, bool sorting)
{
    if (sorting)
        return QStringLiteral("Sorting…");
    return QStringLiteral("Sort ") + QString::number(ticked)
        + (ticked == 1 ? QStringLiteral(" Mail…") : QStringLiteral(" Mails…"));
}

QString question(std::size_t ticked)
{
    return QStringLiteral("Sort ") + QString::number(ticked)
        + (ticked == 1 ? QStringLiteral(" mail?") : QStringLiteral(" mails?"));
}

QString limitLine(std::size_t ticked)
{
    // Exactly the limit is still allowed. With three more ticked than that, the line asks to
    // untick 3.
    if (ticked <= std::size_t(mail::MailSorter::grenze))
        return {};
    return QStringLiteral("A run takes at most %1 mails. Untick %2, or run it twice.")
        .arg(mail::MailSorter::grenze)
        .arg(ticked - std::size_t(mail::MailSorter::grenze));
}

QSet<QString> beyondTheNewest(const std::vector<mail::MailPlanZeile>& moves)
{
    QSet<QString> ids;
    // Skips as many rows as one run takes and collects the ids of the rest. These are the oldest
    // only because the plan, and so moves, runs newest first. A list within the limit gives an
    // empty set.
    for (std::size_t i = std::size_t(mail::MailSorter::grenze); i < moves.size(); ++i)
        ids.insert(moves[i].id());
    return ids;
}

QString headingAction(const QSet<QString>& unticked, const std::vector<mail::MailPlanZeile>& rows)
{
    // True for an empty list too, so a heading without rows reads "Tick All".
    const bool allOff = std::all_of(
        rows.begin(), rows.end(), [&unticked](const mail::MailPlanZeile& row) { return unticked.contains(row.id()); });
    return allOff ? QStringLiteral("Tick All") : QStringLiteral("Untick All");
}

QSet<QString> afterHeading(const QSet<QString>& unticked, const std::vector<mail::MailPlanZeile>& rows)
{
    QSet<QString> next = unticked;
    // Compares the button's own words, so the text here must change together with the one in
    // headingAction().
    const bool tickAll = headingAction(unticked, rows) == QLatin1String("Tick All");
    // With rows a and b and only a unticked, the first click unticks both and the next ticks both.
    // Ids of other headings' rows stay in the set untouched.
    for (const mail::MailPlanZeile& row : rows) {
        if (tickAll)
            next.remove(row.id());
        else
            next.insert(row.id());
    }
    return next;
}

QString details(const mail::MailPlanZeile& row, bool withDay)
{
    // The address stands in for a missing sender name.
    QString line = row.kopf.name.isEmpty() ? row.kopf.von : row.kopf.name;
    if (withDay)
        line += QStringLiteral(" · ") + MailListText::mailDay(row.kopf.datum);
    return line + QStringLiteral(" · ") + row.grund;
}

QString whenLine(const std::optional<mail::MailSorter::Ergebnis>& result, bool undone)
{
    // A run that confirmed no mail reads like no run at all, even if it was undone, because this
    // test comes first.
    if (!result || result->bestaetigt == 0)
        return QStringLiteral("Dry run. Nothing has changed.");
    // Must come before the count, or an undone run would still be announced as sorted.
    if (undone)
        return QStringLiteral("The run was undone. Below is a dry run: it changes nothing.");
    const int count = result->bestaetigt;
    return QStringLiteral("Sorted ") + QString::number(count)
        + (count == 1 ? QStringLiteral(" mail") : QStringLiteral(" mails"))
        + QStringLiteral(". Below is a new dry run: it changes nothing.");
}

QString resultLine(const mail::MailSorter::Ergebnis& result)
{
    return QStringLiteral("Sorted and confirmed by Gmail: %1 of %2.").arg(result.bestaetigt).arg(result.gewollt);
}

QString changedLine(const mail::MailSorter::Ergebnis& result)
{
    // An empty text means there is nothing to tell.
    if (result.geaendertSeitProbelauf < 1)
        return {};
    return QString::number(result.geaendertSeitProbelauf)
        + QStringLiteral(" changed since the dry run and were left alone.");
}

QStringList resultProblems(const mail::MailSorter::Ergebnis& result)
{
    QStringList lines;
    // The unconfirmed mails share one shortened line, put before the problems, which get a line
    // each in key order.
    if (!result.nichtBestaetigt.isEmpty())
        lines << MailRunText::notConfirmed(result.nichtBestaetigt);
    for (auto it = result.probleme.begin(); it != result.probleme.end(); ++it)
        lines << it.value();
    return lines;
}

} // namespace tavrin::MailSortText
