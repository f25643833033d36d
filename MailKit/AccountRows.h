#pragma once

#include "MailKit/MailPlanZeile.h"
#include "MailKit/MailZugang.h"

#include <vector>

namespace tavrin::mail::MailSorter {

// The ticked rows of one account.
struct AccountRows final {
    MailZugang zugang;
    std::vector<MailPlanZeile> zeilen;
};

} // namespace tavrin::mail::MailSorter
