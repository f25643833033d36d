#pragma once

#include "MailKit/Topf.h"

namespace tavrin::mail {

// The inbox bucket of one record and whether it carries money or a deadline.
struct Classification final {
    Topf topf = Topf::antwort;
    bool geld = false;

    bool operator==(const Classification&) const = default;
};

} // namespace tavrin::mail
