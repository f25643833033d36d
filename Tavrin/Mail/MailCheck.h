#pragma once

// A mail checked against the notes: its claims (at most five) and one check per claim, in the
// same order.

#include "Tavrin/Mail/MailClaim.h"
#include "Tavrin/Mail/MailClaimCheck.h"

#include <QList>

namespace tavrin {

struct MailCheck {
    QList<MailClaim> claims;
    QList<MailClaimCheck> checks;

    bool operator==(const MailCheck&) const = default;
};

} // namespace tavrin
