#pragma once

// The sort plan: one row per unread record, with its kind or the reason it stays. Pure.

#include "MailKit/MailPlanZeile.h"
#include "MailKit/MailProfile.h"
#include "MailKit/MailVerlaufszeile.h"

#include <QSet>

#include <vector>

namespace tavrin::mail {

// `frueher`: each sender's earlier mails; `schonEinsortiert`: ids an earlier run moved and that
// were not taken back; `ohne`: ids the owner held back while reviewing the plan.
std::vector<MailPlanZeile> planen(const std::vector<MailKopf>& koepfe, const SenderHistory& frueher,
                                  const QSet<QString>& schonEinsortiert, const QSet<QString>& ohne,
                                  const MailProfile& profile);

} // namespace tavrin::mail
