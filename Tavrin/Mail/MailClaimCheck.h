#pragma once

// The notes' verdict on one claim. A supported or contradicted claim always names the note, a
// quote found in it and the note's path; every other claim is notFound without them.

#include "Tavrin/Mail/MailClaimVerdict.h"

#include <QString>

#include <optional>

namespace tavrin {

struct MailClaimCheck {
    QString claim;
    MailClaimVerdict verdict = MailClaimVerdict::notFound;
    std::optional<QString> note; // the note's exact title
    std::optional<QString> quote; // the note's words the verdict rests on
    QString why; // one short sentence; may be empty
    std::optional<QString> relPath; // below the vault folder, with extension

    bool operator==(const MailClaimCheck&) const = default;
};

} // namespace tavrin
