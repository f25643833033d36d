#pragma once

// The write side: one-click changes of a zone and the three zone settings that may be set.
// Every change first reads what it needs, answers with one sentence, and runs only with the
// token from CLOUDFLARE_API_TOKEN: the Wrangler login serves for reading.

#include "common/EnumText.h"

#include <QString>

#include <map>
#include <optional>
#include <set>

namespace tavrin::Cloudflare {

enum class Act { ScannerOn, ScannerOff, BotOn, BotOff, RenewOff, RenewOn };

struct SettingChange {
    QString message;
    std::optional<QString> before; // the value before the change, when it could be read
};

// The values each setting may be given; nothing else is changed.
const std::map<QString, std::set<QString>>& settable();
// "SSL mode", "Always Use HTTPS", "Minimum TLS"; any other key as it is.
QString label(const QString& setting);
// The description that marks the scanner rule as this program's own.
inline constexpr char scannerDescription[] = "Brummholt: Block scanner paths";
// Whether a rule's description marks it as this program's scanner rule: the description above,
// or the one that rules written by earlier versions carry.
bool isOwnScannerRule(const QString& description);
// The paths scanners probe, as one firewall expression.
const QString& scannerExpression();

// Throw FetchError (or pass a transport error on); nothing is rolled back.
QString act(Act what, const QString& zone);
SettingChange setSetting(const QString& zone, const QString& key, const QString& value);

} // namespace tavrin::Cloudflare

template <>
struct tavrin::EnumText<tavrin::Cloudflare::Act> {
    static constexpr std::pair<tavrin::Cloudflare::Act, const char*> values[] = {
        {tavrin::Cloudflare::Act::ScannerOn, "scanner-on"}, {tavrin::Cloudflare::Act::ScannerOff, "scanner-off"},
        {tavrin::Cloudflare::Act::BotOn, "bot-on"},         {tavrin::Cloudflare::Act::BotOff, "bot-off"},
        {tavrin::Cloudflare::Act::RenewOff, "renew-off"},   {tavrin::Cloudflare::Act::RenewOn, "renew-on"},
    };
};
