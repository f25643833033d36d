/*
 * Gives the mail switch precedence over the account count, so accounts kept while mail is off are
 * not mentioned.
 */
#include "Tavrin/Mail/MailSettingsText.h"

namespace tavrin::MailSettingsText {

QString summary(const MailSettings& settings)
{
    if (!settings.enabled)
        return QStringLiteral("Off");
    if (settings.accounts.size() == 1)
        return QStringLiteral("One account");
    // Also covers an empty list: "0 accounts".
    return QString::number(settings.accounts.size()) + QStringLiteral(" accounts");
}

} // namespace tavrin::MailSettingsText
