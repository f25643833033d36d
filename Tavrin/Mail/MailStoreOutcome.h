#pragma once

// The mail slice's headers with their overview and, when the dismissals were known, their
// proposals.

#include "MailKit/MailOverview.h"
#include "MailKit/MailVorschlag.h"
#include "Tavrin/Mail/MailStore.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

// The headers with their overview and, when the dismissals were known, their proposals.
struct MailStore::Overviewed {
    mail::MailOverview overview;
    std::vector<mail::MailKopf> koepfe;
    std::optional<QSet<QString>> dismissed; // the dismissals the proposals were found for
    std::vector<mail::MailVorschlag> proposals;
};

} // namespace tavrin
