/*
 * Decides whether bug reports have anywhere to go. An endpoint counts as soon as it is set, while
 * a blank token or chat does not.
 */
#include "HarniskRunApp/HarniskRunAppConfig.h"

namespace tavrin::runapp {

bool HarniskRunAppConfig::hasBugReportingSink() const
{
    return bugReportEndpoint.has_value() || hasTelegram() || bugReportForwarder != nullptr;
}

bool HarniskRunAppConfig::hasTelegram() const
{
    return telegramBotToken && !telegramBotToken->isEmpty() && telegramChatID && !telegramChatID->isEmpty();
}

} // namespace tavrin::runapp
