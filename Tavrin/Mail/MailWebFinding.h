#pragma once

// The web's verdict on one claim; a supported or contradicted finding always has an address.

#include "Tavrin/Mail/MailClaimVerdict.h"

#include <QString>

#include <optional>

namespace tavrin {

struct MailWebFinding {
    QString claim;
    MailClaimVerdict verdict = MailClaimVerdict::notFound;
    std::optional<QString> url; // an http(s) address with a host
    std::optional<QString> quote;
    QString why; // may be empty

    bool operator==(const MailWebFinding&) const = default;
};

} // namespace tavrin
