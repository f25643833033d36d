#pragma once

// Whether one mail's text may go to the AI, and who would receive it. Every path that hands
// mail text to a provider asks here first: the mail switch, the account's AI switch, login
// data in the mail, the sender domains kept from the AI and a provider that is ready.

#include "MailKit/MailVolltext.h"
#include "Tavrin/Mail/MailSettings.h"

#include <QString>

#include <optional>

namespace tavrin::MailAIGate {

inline const QString aiOffText = QStringLiteral("AI is off for this account. Settings › Mail.");
inline const QString loginDataText = QStringLiteral(
    "This mail looks like it holds login data. It stays away from the AI.");
inline const QString noProviderText = QStringLiteral("No AI provider is ready. Settings › AI Provider.");
inline const QString domainOffText = QStringLiteral(
    "Mail from this sender’s domain never goes to the AI. Settings › Mail.");

// The company that receives a mail's text, as the pages name it under "Goes To".
QString providerName(const WibbeltConfig& config);

// The sender's domain of a From text ("Name <a@b.example>" or "a@b.example"), lower-cased;
// empty without one.
QString senderDomain(const QString& von);
// Whether the domain is among those kept from the AI, in any letter case.
bool domainIsOff(const MailSettings& settings, const QString& domain);

// Absent when the text may go; otherwise the refusal, the first that applies. `mail` is the
// mail whose text goes (its login-data mark and sender); `sender` a sender address known
// without the text.
std::optional<QString> refusal(const MailSettings& settings, const QString& konto, const mail::MailVolltext* mail,
                               const QString& sender, bool providerReady);

} // namespace tavrin::MailAIGate
