/*
 * Works from its arguments alone and keeps no state. refusal() is the gate: it runs through the
 * conditions in a fixed order and returns the text of the first that fails, using senderDomain()
 * and domainIsOff() for the sender. providerName() decides nothing and only words the recipient
 * for display.
 */
#include "Tavrin/Mail/MailAIGate.h"

#include "Tavrin/AI/OpenAICompatibleBridge.h"

#include <QRegularExpression>

namespace tavrin::MailAIGate {

namespace {

QString subscriptionName(const QString& provider, bool fallback)
{
    if (provider == QStringLiteral("claude"))
        return fallback
            ? QStringLiteral("Claude Code or Codex (your subscriptions; the text may go to Anthropic or OpenAI)")
            : QStringLiteral("Claude Code (your subscription, the text goes to Anthropic)");
    return fallback
        ? QStringLiteral("Codex or Claude Code (your subscriptions; the text may go to OpenAI or Anthropic)")
        : QStringLiteral("Codex (your ChatGPT subscription, the text goes to OpenAI)");
}

} // namespace

QString providerName(const WibbeltConfig& config)
{
    if (config.aiProvider == QStringLiteral("claude") || config.aiProvider == QStringLiteral("codex"))
        return subscriptionName(config.aiProvider, config.subscriptionFallback);
    // Catches every value other than the three known ones, an empty one included.
    if (config.aiProvider != QStringLiteral("openai"))
        return QStringLiteral("jcode (DeepSeek)");
    const QString endpoint = QStringLiteral("your AI endpoint");
    const auto address = OpenAICompatibleBridge::normalized(config.openAIEndpoint);
    // A model "m1" on host "ai.example" gives "m1 at ai.example"; an address that can't be
    // normalized or has no host falls back to the general wording.
    const QString host = address && !address->host().isEmpty() ? address->host() : endpoint;
    return (config.openAIModel.isEmpty() ? endpoint : config.openAIModel) + QStringLiteral(" at ") + host;
}

QString senderDomain(const QString& von)
{
    static const QRegularExpression address(QStringLiteral("([^\\s<>@]+)@([^\\s<>@]+)"));
    QRegularExpressionMatchIterator matches = address.globalMatch(von);
    QString domain;
    while (matches.hasNext())
        domain = matches.next().captured(2); // the last address: the one in angle brackets
    return domain.toLower();
}

bool domainIsOff(const MailSettings& settings, const QString& domain)
{
    // Without this, a blank entry in the list would match every sender without a domain.
    if (domain.isEmpty())
        return false;
    return std::any_of(settings.aiOffDomains.begin(), settings.aiOffDomains.end(),
                       [&domain](const QString& off) { return off.trimmed().toLower() == domain.toLower(); });
}

std::optional<QString> refusal(const MailSettings& settings, const QString& konto, const mail::MailVolltext* mail,
                               const QString& sender, bool providerReady)
{
    const auto account = std::find_if(settings.accounts.begin(), settings.accounts.end(),
                                      [&konto](const MailSettings::Account& each) { return each.konto == konto; });
    // The end test must precede the dereference; an unknown account is refused like one with AI
    // off.
    if (!settings.enabled || account == settings.accounts.end() || !account->aiAllowed)
        return aiOffText;
    if (mail && !mail->prompt)
        return loginDataText;
    // Either sender is enough to refuse, so a mismatch between the two can't let a listed domain
    // through.
    if ((mail && domainIsOff(settings, senderDomain(mail->von))) || domainIsOff(settings, senderDomain(sender)))
        return domainOffText;
    if (!providerReady)
        return noProviderText;
    return std::nullopt;
}

} // namespace tavrin::MailAIGate
