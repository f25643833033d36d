#pragma once

// How one zone is protected and configured: firewall rules, Bot Fight Mode, security level,
// the settings the advice reads, HSTS, the registration and the DNS records of the site's own
// names. A failed read leaves its field absent, some add a problem line; never fails whole.

#include "portfolio-library/Cloudflare/CloudflareApi.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include <QString>

#include <optional>

namespace tavrin::Cloudflare {

// The registration is read only with an account id.
ZoneState zoneState(const QString& zone, const QString& name, const Api& api, const std::optional<QString>& account);
// Checks the id, finds the token (either source) and reads without account id. Throws
// FetchError: "no zone id" or no token.
ZoneState zoneState(const QString& zone, const QString& name);

// True when one of the rules' expressions holds the scanner rule's marker "/.env".
bool holdsScannerRule(const QJsonObject& ruleset);
// The custom firewall rules' entry point of a zone.
QString entrypointPath(const QString& zone);

} // namespace tavrin::Cloudflare
