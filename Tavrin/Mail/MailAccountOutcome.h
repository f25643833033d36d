#pragma once

// One account's read, search or dry run in the mail slice: its key, and either the result or the
// failure's text.

#include "MailKit/KontoStand.h"
#include "MailKit/MailPlanZeile.h"
#include "MailKit/MailTreffer.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct MailAccountOutcome {
    QString konto;
    std::optional<mail::KontoStand> stand;
    QList<mail::MailTreffer> hits;
    std::vector<mail::MailPlanZeile> rows;
    std::optional<QString> problem;
    bool locked = false; // no password in the keyring: nothing was asked of the server
};

} // namespace tavrin
