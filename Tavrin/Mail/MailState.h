#pragma once

// What the mail slice holds: the Inbox headers of all accounts as last read, what is drawn
// from them (the overview, the to-do proposals), how the last read went, and the search.

#include "MailKit/MailActionEntry.h"
#include "MailKit/MailKopf.h"
#include "MailKit/MailOverview.h"
#include "MailKit/MailPlanZeile.h"
#include "MailKit/MailTreffer.h"
#include "MailKit/MailVorschlag.h"
#include "MailKit/SortErgebnis.h"
#include "MailKit/SortLauf.h"
#include "MailKit/SortZurueckErgebnis.h"
#include "Tavrin/Mail/MailTodoCheck.h"
#include "Tavrin/Mail/SecretFinding.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct MailState {
    // The last done or trash action, offered for undo; `title` is the caller's label of it.
    struct LastAction {
        QList<mail::MailActionEntry> entries;
        QString title;

        bool operator==(const LastAction&) const = default;
    };

    std::vector<mail::MailKopf> koepfe;
    std::vector<mail::MailVorschlag> proposals;
    std::optional<QSet<QString>> dismissed; // absent until read from the dismissal file
    mail::MailOverview overview;
    bool reading = false;
    std::optional<QDateTime> readAt; // after a cache load: the oldest cache's time stamp
    QMap<QString, QString> problems; // by account key; "-" holds the test instance's text
    bool searching = false;
    std::optional<QList<mail::MailTreffer>> hits; // absent: no search result is shown
    std::optional<QString> searchProblem;
    std::optional<QString> lastDismissed; // the proposal dismissed last, for its undo
    QMap<QString, SecretFinding> secretFindings; // by mail id: what the local incident check found
    QMap<QString, MailTodoCheck> todoChecks; // by mail id: the AI's look at a proposed to-do
    QMap<QString, QString> pendingCheck; // by mail id: the check section waiting for its note
    QMap<QString, QString> pendingDraft; // by mail id: a reply's text not yet saved to Drafts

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

    std::optional<QString> acting; // the mail or log entry an action or undo works on
    std::optional<LastAction> lastAction;
    std::optional<QString> actionProblem;
    QList<mail::MailActionEntry> actions; // the log's 50 newest entries (demo ones when seeded)

    // The plan's rows that would move, those that stay, and the moves still ticked.
    std::vector<mail::MailPlanZeile> moves() const;
    std::vector<mail::MailPlanZeile> stays() const;
    std::vector<mail::MailPlanZeile> ticked() const;
    bool seeded = false; // demo mail of a test instance: never goes online
};

} // namespace tavrin
