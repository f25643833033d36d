#pragma once

// One to-do proposal: the mail's header and the rule's kind. Identified by the header's id.

#include "MailKit/MailKopf.h"
#include "MailKit/MailVorschlagArt.h"

namespace tavrin::mail {

struct MailVorschlag final {
    MailKopf kopf;
    MailVorschlagArt art = MailVorschlagArt::sicherheit;

    QString id() const { return kopf.id(); }

    bool operator==(const MailVorschlag&) const = default;
};

} // namespace tavrin::mail
