/*
 * Translates the mail block between JSON and MailSettings. One field table, mailFields(), serves
 * both reading and writing, so the two directions cannot drift apart; accounts go through their
 * own fromJson() and toJson(). At program start the file also registers its decoder with the
 * configuration, so that damage in the block is reported when the configuration is checked.
 */
#include "Tavrin/Mail/MailSettings.h"

#include "common/JsonFields.h"
#include "common/JsonLists.h"

namespace tavrin {

namespace {

// The accounts one by one: one that does not decode is left out and told to `onDrop`.
struct AccountList {
    using Value = std::vector<MailSettings::Account>;
    // Borrowed, not owned: the handler must outlive the read. Null when the table is built for
    // writing.
    const json::DropHandler* onDrop = nullptr;

    Value read(const QJsonValue& json, const QString& path) const
    {
        // A value that is not an array fails as a whole and leaves the list as in a fresh record;
        // within an array, a bad entry costs only itself.
        return json::decodeEach<MailSettings::Account>(json::decode<QJsonArray>(json, path),
                                                       [this](qsizetype i, const QJsonValue&, const QString& error) {
                                                           // Two cases stay silent: no handler pointer at all,
                                                           // and a pointer to an empty function, which is the
                                                           // default argument of fromJson().
                                                           if (onDrop && *onDrop)
                                                               (*onDrop)(QStringLiteral("accounts[%1]").arg(i), error);
                                                       });
    }
    QJsonValue write(const Value& value) const { return json::encode(value); }
};

// Each member may be missing or of the wrong form: it then keeps what a fresh record holds.
auto mailFields(const json::DropHandler* onDrop)
{
    return json::fields<MailSettings>(json::field(u"enabled", &MailSettings::enabled).tolerant(),
                                      json::field(u"accounts", &MailSettings::accounts, AccountList{onDrop}).tolerant(),
                                      json::field(u"aiOffDomains", &MailSettings::aiOffDomains).tolerant(),
                                      json::others(&MailSettings::others));
}

// What the configuration reads of the block is reported like its own members.
[[maybe_unused]] const bool blockChecked = [] {
    // The decoded settings are thrown away here; the call is made only for the reports that reach
    // onDrop.
    WibbeltConfig::checkMailBlockWith(
        [](const QJsonObject& block, const json::DropHandler& onDrop) { MailSettings::fromJson(block, onDrop); });
    // The value has no use of its own. Initialising the constant is what runs the registration
    // once.
    return true;
}();

} // namespace

MailSettings::Account MailSettings::Account::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    Account account;
    // Key and address are required: a failure here throws, and AccountList then drops the account.
    // The members below fall back to defaults instead.
    account.konto = json::decode<QString>(r.object().value(QStringLiteral("konto")), QStringLiteral("konto"));
    account.address = json::decode<QString>(r.object().value(QStringLiteral("address")), QStringLiteral("address"));
    account.name = r.tolerant<QString>(QStringLiteral("name")).value_or(QString());
    // Access for the AI and for agents must be granted by a readable true; missing or damaged
    // values mean no.
    account.aiAllowed = r.tolerant<bool>(QStringLiteral("aiAllowed")).value_or(false);
    account.agentsAllowed = r.tolerant<bool>(QStringLiteral("agentsAllowed")).value_or(false);
    // Absent means allowed; present with anything but a Boolean (null included) means not.
    const QJsonValue actions = r.object().value(QStringLiteral("actionsAllowed"));
    // So no member gives true, while null or the text "true" gives false.
    account.actionsAllowed = actions.isUndefined() ? true : (actions.isBool() && actions.toBool());
    // The list must name each member read above. One left out would be kept in others as well as
    // in its own field.
    account.others = r.membersExcept({QStringLiteral("konto"), QStringLiteral("address"), QStringLiteral("name"),
                                      QStringLiteral("aiAllowed"), QStringLiteral("agentsAllowed"),
                                      QStringLiteral("actionsAllowed")});
    return account;
}

QJsonObject MailSettings::Account::toJson() const
{
    // Starts from the unknown members, so what membersExcept() set aside is written out again.
    return json::ObjectWriter(others)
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
    // The address is used only during this read, so a temporary handler from the caller is fine.
    return mailFields(&onDrop).read(value);
}

QJsonObject MailSettings::toJson() const
{
    return mailFields(nullptr).write(*this);
}

MailSettings MailSettings::of(const WibbeltConfig& config)
{
    // Passes no handler, so accounts dropped here go unreported.
    return config.mail ? fromJson(*config.mail) : MailSettings();
}

void MailSettings::writeTo(WibbeltConfig& config) const
{
    // Replaces the whole block; members unknown to this build survive through others.
    config.mail = toJson();
}

} // namespace tavrin
