#pragma once

// The triage overview of the Inbox records of all accounts: mails that need an answer, money
// mail, new mail, notices and "away" mail grouped by sender, and the number of done mails.

#include "MailKit/MailKopf.h"
#include "MailKit/SenderGruppe.h"

#include <vector>

namespace tavrin::mail {

struct MailOverview final {
    std::vector<MailKopf> antwort;
    std::vector<MailKopf> geld;
    std::vector<MailKopf> neu;
    std::vector<SenderGruppe> hinweise;
    std::vector<SenderGruppe> weg;
    int erledigt = 0;

    // The overview of already bucketed records.
    static MailOverview fromHeads(const std::vector<MailKopf>& koepfe);
    // The same of records already in newest-first order (`newestFirst`).
    static MailOverview fromNewestFirst(const std::vector<const MailKopf*>& koepfe);

    bool operator==(const MailOverview&) const = default;
};

} // namespace tavrin::mail
