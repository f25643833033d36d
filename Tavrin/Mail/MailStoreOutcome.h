#pragma once

// What the parts of the mail slice share: one account's outcome, the headers with their overview
// and the test instance's note.

#include "MailKit/KontoStand.h"
#include "MailKit/MailOverview.h"
#include "MailKit/MailSorter.h"
#include "MailKit/MailTreffer.h"
#include "MailKit/MailVorschlag.h"
#include "Tavrin/Mail/MailStore.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

namespace mailStoreParts {

inline const QString testInstanceText = QStringLiteral("A test instance never reaches a real account.");

} // namespace mailStoreParts

// One account's read or search: its key, and either the result or the failure's text.
struct MailStore::Outcome {
    QString konto;
    std::optional<mail::KontoStand> stand;
    QList<mail::MailTreffer> hits;
    std::vector<mail::MailPlanZeile> rows;
    std::optional<QString> problem;
    bool locked = false; // no password in the keyring: nothing was asked of the server
};

// The headers with their overview and, when the dismissals were known, their proposals.
struct MailStore::Overviewed {
    mail::MailOverview overview;
    std::vector<mail::MailKopf> koepfe;
    std::optional<QSet<QString>> dismissed; // the dismissals the proposals were found for
    std::vector<mail::MailVorschlag> proposals;
};

} // namespace tavrin
