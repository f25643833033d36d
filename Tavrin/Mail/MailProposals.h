#pragma once

// The to-do proposals drawn from mail that are still open: mail on, not dismissed, and not yet
// taken into a to-do (done or not), and the lines of one proposal's row.

#include "MailKit/MailVorschlag.h"
#include "Tavrin/Mail/MailTodoCheck.h"
#include "Tavrin/Mail/SecretFinding.h"

#include <QSet>
#include <QString>

#include <vector>

namespace tavrin::MailProposals {

// How many rows the section shows before "Show All".
inline constexpr std::size_t shownAtFirst = 8;

// The proposals in their order without those whose mail a to-do names (`taken`); none while
// mail is off.
std::vector<mail::MailVorschlag> open(bool mailEnabled, const std::vector<mail::MailVorschlag>& proposals,
                                      const QSet<QString>& taken);

// The rule's reason, " · " and the sender; below it what the local incident check found and
// what the AI said of the mail.
QString subtitle(const mail::MailVorschlag& proposal, const SecretFinding* finding = nullptr,
                 const MailTodoCheck* check = nullptr);

} // namespace tavrin::MailProposals
