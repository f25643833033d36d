/*
 * Converts the mail settings to and from their JSON block. MailSettings::fromJson() hands each
 * element of "accounts" to Account::fromJson(), whose exception costs that one account and not the
 * block. The toJson() methods write the same keys back, so a key has to be changed in both
 * directions together.
 */
#include "Tavrin/Config/MailSettings.h"

#include "common/JsonLists.h"

namespace tavrin {

MailSettings::Account MailSettings::Account::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    Account account;
    // Decoded directly and not through tolerant(), so that a missing or mistyped value throws: an
    // account without these two is not kept.
    account.konto = json::decode<QString>(r.object().value(QStringLiteral("konto")), QStringLiteral("konto"));
    account.address = json::decode<QString>(r.object().value(QStringLiteral("address")), QStringLiteral("address"));
    account.name = r.tolerant<QString>(QStringLiteral("name")).value_or(QString());
    // Both permissions fall back to false, so a damaged value withdraws access and never grants
    // it.
    account.aiAllowed = r.tolerant<bool>(QStringLiteral("aiAllowed")).value_or(false);
    account.agentsAllowed = r.tolerant<bool>(QStringLiteral("agentsAllowed")).value_or(false);
    // Absent means allowed; present with anything but a Boolean (null included) means not.
    const QJsonValue actions = r.object().value(QStringLiteral("actionsAllowed"));
    // A missing key gives true, while null, 1 or "true" give false.
    account.actionsAllowed = actions.isUndefined() ? true : (actions.isBool() && actions.toBool());
    return account;
}

QJsonObject MailSettings::Account::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("konto"), konto)
        .set(QStringLiteral("address"), address)
        .set(QStringLiteral("name"), name)
        .set(QStringLiteral("aiAllowed"), aiAllowed)
        .set(QStringLiteral("agentsAllowed"), agentsAllowed)
        .set(QStringLiteral("actionsAllowed"), actionsAllowed)
        .object();
}

MailSettings MailSettings::fromJson(const QJsonValue& value, const json::DropHandler& onDrop)
{
    const json::ObjectReader r(value);
    MailSettings settings;
    settings.enabled = r.tolerant<bool>(QStringLiteral("enabled")).value_or(false);
    const QJsonValue accounts = r.object().value(QStringLiteral("accounts"));
    if (accounts.isArray()) {
        // The index in the reported key is the position in the stored array: with a bad second
        // account, onDrop gets "accounts[1]" and the others are still returned.
        settings.accounts = json::decodeEach<Account>(accounts.toArray(),
                                                      [&](qsizetype i, const QJsonValue&, const QString& error) {
                                                          if (onDrop)
                                                              onDrop(QStringLiteral("accounts[%1]").arg(i), error);
                                                      });
    }
    const auto domains = r.tolerant<std::vector<QString>>(QStringLiteral("aiOffDomains"));
    // A list that cannot be decoded leaves the domains empty and is not reported to onDrop.
    if (domains)
        settings.aiOffDomains = QStringList(domains->begin(), domains->end());
    return settings;
}

QJsonObject MailSettings::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("enabled"), enabled)
        .set(QStringLiteral("accounts"), accounts)
        .set(QStringLiteral("aiOffDomains"), QJsonArray::fromStringList(aiOffDomains))
        .object();
}

} // namespace tavrin
