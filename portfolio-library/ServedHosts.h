#pragma once

// The web host names a project serves, read from its own files without any network access:
// a `CNAME` file and the routes of a Wrangler configuration.

#include <QString>
#include <QStringList>

namespace tavrin::ServedHosts {

// Sorted, distinct host names; empty when the project names none.
QStringList hostnames(const QString& projectPath);
// Route patterns of a Wrangler configuration (TOML or JSON), unnormalised.
QStringList patterns(const QString& configText);
// The bare host of a pattern or address, lower-cased.
QString normalizeHost(const QString& pattern);
// An own host name: dotted, no wildcard, not a hosting service's address.
bool isHostname(const QString& host);

} // namespace tavrin::ServedHosts
