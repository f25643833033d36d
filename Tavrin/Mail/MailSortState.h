#pragma once

// What the sort plan part of the mail slice holds: the dry run's rows, the moves the user took
// out, the run with its outcome, the sort log's runs and their undo.

#include "MailKit/MailPlanZeile.h"
#include "MailKit/SortErgebnis.h"
#include "MailKit/SortLauf.h"
#include "MailKit/SortZurueckErgebnis.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct MailSortState {
    std::vector<mail::MailPlanZeile> plan; // newest mail first
    bool planning = false;
    bool planRead = false; // a dry run has ended at least once
    std::optional<QDateTime> planAt;
    QMap<QString, QString> planProblems; // by account key; "-" concerns none
    QSet<QString> unticked; // ids of moves the user took out of the run
    bool sorting = false;
    std::optional<mail::MailSorter::Ergebnis> sortResult;
    std::optional<QString> sortProblem;
    std::vector<mail::SortLauf> runs;
    std::optional<QString> undoing; // the run being taken back
    QMap<QString, mail::MailSorter::ZurueckErgebnis> undoResults;

    // The plan's rows that would move, those that stay, and the moves still ticked.
    std::vector<mail::MailPlanZeile> moves() const;
    std::vector<mail::MailPlanZeile> stays() const;
    std::vector<mail::MailPlanZeile> ticked() const;
};

} // namespace tavrin
