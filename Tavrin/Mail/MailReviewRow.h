#pragma once

// One proposed to-do mail on the AI review page: the proposal and the mail as read, absent
// when it could not be read.

#include "MailKit/MailVolltext.h"
#include "MailKit/MailVorschlag.h"

#include <optional>

namespace tavrin {

struct MailReviewRow {
    mail::MailVorschlag proposal;
    std::optional<mail::MailVolltext> mail;

    QString id() const { return proposal.kopf.id(); }
};

} // namespace tavrin
