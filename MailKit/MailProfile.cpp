/*
 * Derives the owner's profile from his account addresses. Addresses and home domains are stored in
 * lower case, and the rules that look them up lower-case the other side first, so a new entry must
 * be lower case as well.
 */
#include "MailKit/MailProfile.h"

#include "MailKit/InboxRules.h"
#include "MailKit/MailPatterns.h"

namespace tavrin::mail {

MailProfile::OwnServices MailProfile::harniskServices()
{
    return OwnServices{QStringLiteral("tavrin.org"),
                       {QStringLiteral("hallo@tavrin.org"), QStringLiteral("no-reply@tavrin.org")},
                       QStringLiteral("resend"),
                       QStringLiteral("x-harnisk-art")};
}

MailProfile MailProfile::fromAccounts(const QStringList& accounts)
{
    MailProfile profile;
    for (const QString& account : accounts) {
        const QString address = account.toLower();
        profile.addresses.append(address);
        // A freemail address still counts as the owner's, but its domain is shared with strangers
        // and must not become a home domain.
        if (foundIn(freemailPattern(), address) || !address.contains(u'@'))
            continue;
        const QStringList pieces = address.split(u'@', Qt::SkipEmptyParts);
        // A text of nothing but "@" splits into no pieces, so back() needs this check.
        if (!pieces.isEmpty() && !profile.homeDomains.contains(pieces.back()))
            profile.homeDomains.append(pieces.back());
    }
    if (profile.homeDomains.contains(harniskServices().domain))
        profile.services = harniskServices();
    return profile;
}

bool MailProfile::istEigeneDomain(const QString& address) const
{
    const QString lower = address.toLower();
    // The leading "@" or "." makes the match end at a label border: with the home domain
    // example.org, mail.example.org matches and myexample.org does not.
    for (const QString& domain : homeDomains)
        if (lower.endsWith(u'@' + domain) || lower.endsWith(u'.' + domain))
            return true;
    return false;
}

} // namespace tavrin::mail
