#pragma once

// What the mail slice holds: the Inbox headers of all accounts as last read, what is drawn
// from them (the overview, the to-do proposals), how the last read went, and the search; beside
// them the sections its parts own (the sort plan's, the actions', the aids').

#include "MailKit/MailKopf.h"
#include "MailKit/MailOverview.h"
#include "MailKit/MailTreffer.h"
#include "MailKit/MailVorschlag.h"
#include "Tavrin/Mail/MailActionState.h"
#include "Tavrin/Mail/MailAidState.h"
#include "Tavrin/Mail/MailSortState.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct MailState : MailSortState, MailActionState, MailAidState {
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
    bool seeded = false; // demo mail of a test instance: never goes online
};

} // namespace tavrin
