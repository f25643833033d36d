/*
 * Pure text helpers for a claim-checking page: each function builds its strings from its arguments
 * alone and keeps no state.
 */
#include "Tavrin/Mail/MailVerifyText.h"

#include <QUrl>

namespace tavrin::MailVerifyText {

QString label(MailClaimVerdict verdict)
{
    switch (verdict) {
    case MailClaimVerdict::supported:
        return QStringLiteral("Supported");
    case MailClaimVerdict::contradicted:
        return QStringLiteral("Contradicted");
    case MailClaimVerdict::notFound:
        // Leaves the switch for the shared return, which also serves a value outside the
        // enumerators.
        break;
    }
    return QStringLiteral("Not found");
}

QString webNote(const QString& receiver)
{
    return QStringLiteral("These claims and search words go to ") + receiver
        + QStringLiteral(". It may only search. No link from the mail is opened.");
}

QStringList webLines(const QList<MailClaim>& claims)
{
    QStringList lines;
    for (const MailClaim& claim : claims)
        lines << claim.claim + QStringLiteral(" · ") + claim.search;
    return lines;
}

std::optional<QString> linkLabel(const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    // An empty text is invalid too, while "mailto:x" parses without a host and comes back whole.
    if (!address.isValid())
        return std::nullopt;
    return address.host().isEmpty() ? url : address.host();
}

QString day(const QDateTime& now)
{
    // Converting first means the day can differ from the local one.
    return now.toUTC().toString(Qt::ISODate).left(10);
}

} // namespace tavrin::MailVerifyText
