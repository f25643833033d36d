#pragma once

// What the AI review page of proposed to-do mails derives from its rows and the settings:
// which mail may go, which the user left ticked, and the line that says what stays out.

#include "Tavrin/Mail/MailReviewRow.h"
#include "Tavrin/Mail/MailSettings.h"

#include <QSet>
#include <QString>

#include <vector>

namespace tavrin::MailTodoReview {

// The open proposals read for the page.
inline constexpr std::size_t maxRead = 15;

bool aiOn(const MailSettings& settings, const mail::MailKopf& kopf);
// The sender address's part after its last "@", lower-cased; the whole address without one.
QString domain(const mail::MailKopf& kopf);
bool domainOff(const MailSettings& settings, const mail::MailKopf& kopf);
// The account's AI is on, the domain goes, the mail was read and holds no login data.
bool canGo(const MailSettings& settings, const MailReviewRow& row);
// The rows that go when the user sends: ticked and allowed, the first ten.
std::vector<MailReviewRow> sendable(const MailSettings& settings, const std::vector<MailReviewRow>& rows,
                                    const QSet<QString>& unticked);
// "Left out: 1 with login data, 2 with the AI off, 0 over the limit of 10."
QString summary(const MailSettings& settings, const std::vector<MailReviewRow>& rows, const QSet<QString>& unticked);
// "<account address> · <sender> · <n> characters" ("could not be read" without the mail).
QString detailLine(const MailSettings& settings, const MailReviewRow& row);

} // namespace tavrin::MailTodoReview
