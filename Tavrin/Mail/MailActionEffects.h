#pragma once

// What the actions part of the mail slice changes of the rest of it: the headers shown, the
// search's hits, the overview, the sort plan's age and the next read.

#include "MailKit/MailKopf.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace tavrin {

struct MailActionEffects {
    // Shows these headers in place of those shown, with their proposals.
    std::function<void(std::vector<mail::MailKopf>)> setHeaders;
    // Shows these headers and drops the mails (by id) from the search's hits.
    std::function<void(std::vector<mail::MailKopf>, QSet<QString> gone)> dropMails;
    std::function<QCoro::Task<>()> recomputeOverview;
    // The sort plan is made again when it is next shown.
    std::function<void()> planStale;
    // The headers are read again soon.
    std::function<void()> readAgain;
};

} // namespace tavrin
