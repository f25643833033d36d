#pragma once

// One row of a sort plan: the mail, its sort kind (absent: the mail stays) and the reason the
// owner reads.

#include "MailKit/Art.h"
#include "MailKit/MailKopf.h"

#include <optional>

namespace tavrin::mail {

struct MailPlanZeile final {
    MailKopf kopf;
    std::optional<Art> art;
    QString grund;

    QString id() const { return kopf.id(); }

    bool operator==(const MailPlanZeile&) const = default;
};

} // namespace tavrin::mail
