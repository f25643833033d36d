#pragma once

// The words of the verify page: the verdicts' labels, the lines that say what the web search
// sends, a finding's link label and the day a check section carries.

#include "Tavrin/Mail/MailClaim.h"
#include "Tavrin/Mail/MailClaimVerdict.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::MailVerifyText {

// "Supported", "Contradicted", "Not found".
QString label(MailClaimVerdict verdict);
// "These claims and search words go to <receiver>. It may only search. …"
QString webNote(const QString& receiver);
// "<claim> · <search words>", one per claim: exactly what the web search sends of the mail.
QStringList webLines(const QList<MailClaim>& claims);
// The host of a finding's address, the whole text without one; none when it does not parse.
std::optional<QString> linkLabel(const QString& url);
// The UTC date of `now`, yyyy-MM-dd.
QString day(const QDateTime& now);

} // namespace tavrin::MailVerifyText
