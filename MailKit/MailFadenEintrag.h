#pragma once

#include "MailKit/MailFadenKopf.h"
#include "MailKit/MailVolltext.h"

#include <QList>

#include <optional>

namespace tavrin::mail {

// One mail of a conversation with its full text.
struct MailFadenEintrag {
    MailFadenKopf kopf;
    MailVolltext mail;

    // The conversation as one text: the first subject, the newest mail's sender, recipients,
    // date and id, and a part per mail; a mail that may hold login data shows a notice in
    // place of its text. Absent for no entries.
    static std::optional<MailVolltext> zusammen(const QList<MailFadenEintrag>& entries);

    bool operator==(const MailFadenEintrag& other) const = default;
};

} // namespace tavrin::mail
