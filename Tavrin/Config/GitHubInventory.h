#pragma once

// The user's GitHub owners: the account and the organisations whose repositories count as own.

#include <QString>
#include <QStringList>

namespace tavrin::GitHubInventory {

// The user name followed by the organisations, each trimmed; empty entries and entries equal
// (ignoring letter case) to an earlier kept one are dropped; order and spelling stay.
QStringList uniqueOwners(const QString& username, const QStringList& orgs);

} // namespace tavrin::GitHubInventory
