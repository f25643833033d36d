/*
 * Merges the account name and the organisations into one list of owners without repeats.
 */
#include "Tavrin/Config/GitHubInventory.h"

#include <QSet>

namespace tavrin::GitHubInventory {

QStringList uniqueOwners(const QString& username, const QStringList& orgs)
{
    QStringList owners;
    QSet<QString> seen;
    for (const QString& entry : QStringList{username} + orgs) {
        const QString owner = entry.trimmed();
        // With "ann", "Ann " and "lab" the result is "ann", "lab": the lower-case form only serves
        // the comparison.
        if (owner.isEmpty() || seen.contains(owner.toLower()))
            continue;
        seen.insert(owner.toLower());
        owners << owner;
    }
    return owners;
}

} // namespace tavrin::GitHubInventory
