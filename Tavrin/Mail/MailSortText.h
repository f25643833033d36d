#pragma once

// The words of the sort page and what its buttons change of the ticks: the Sort button and its
// question, the limit line, a category's heading, a row's details and the run's result.

#include "MailKit/MailPlanZeile.h"
#include "MailKit/SortErgebnis.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

#include <vector>

namespace tavrin::MailSortText {

// "Sort 37 Mails…", "Sorting…" while a run goes on.
QString sortButton(std::size_t ticked, bool sorting);
// "Sort 1 mail?"
QString question(std::size_t ticked);
// "A run takes at most 100 mails. Untick 1, or run it twice."; empty within the limit.
QString limitLine(std::size_t ticked);
// The ids after the newest `grenze` moves: unticked, they leave exactly the newest ticked.
QSet<QString> beyondTheNewest(const std::vector<mail::MailPlanZeile>& moves);
// The unticked set after a category's heading button: all its rows ticked again when all were
// unticked, otherwise all unticked.
QSet<QString> afterHeading(const QSet<QString>& unticked, const std::vector<mail::MailPlanZeile>& rows);
// "Tick All" when every row is unticked, else "Untick All".
QString headingAction(const QSet<QString>& unticked, const std::vector<mail::MailPlanZeile>& rows);
// "<sender> · <day> · <reason>"; without the day for a mail that stays.
QString details(const mail::MailPlanZeile& row, bool withDay);
// The page's top line: a dry run changes nothing, but a run before it did, and its undo too.
QString whenLine(const std::optional<mail::MailSorter::Ergebnis>& result, bool undone);
// The result's headline, its grey line (empty without one) and its red lines.
QString resultLine(const mail::MailSorter::Ergebnis& result);
QString changedLine(const mail::MailSorter::Ergebnis& result);
QStringList resultProblems(const mail::MailSorter::Ergebnis& result);

} // namespace tavrin::MailSortText
