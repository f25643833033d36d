#pragma once

// What the parts of the mail slice share: one account's outcome and the test instance's note.

#include "MailKit/KontoStand.h"
#include "MailKit/MailSorter.h"
#include "MailKit/MailTreffer.h"
#include "Tavrin/Mail/MailStore.h"

#include <QList>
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
};

} // namespace tavrin
