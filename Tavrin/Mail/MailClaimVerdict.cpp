/*
 * Gives each verdict its fixed text and reads it back by comparing with that same text, so the
 * spellings exist only once.
 */
#include "Tavrin/Mail/MailClaimVerdict.h"

namespace tavrin {

QString toString(MailClaimVerdict verdict)
{
    switch (verdict) {
    case MailClaimVerdict::supported:
        return QStringLiteral("supported");
    case MailClaimVerdict::contradicted:
        return QStringLiteral("contradicted");
    case MailClaimVerdict::notFound:
        break;
    }
    return QStringLiteral("not_found");
}

std::optional<MailClaimVerdict> mailClaimVerdictFromString(const QString& text)
{
    // A new verdict has to be added to this list too, or its text will read as none.
    for (const MailClaimVerdict verdict :
         {MailClaimVerdict::supported, MailClaimVerdict::contradicted, MailClaimVerdict::notFound})
        if (toString(verdict) == text)
            return verdict;
    return std::nullopt;
}

} // namespace tavrin
