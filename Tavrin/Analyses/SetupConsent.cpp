/*
 * Keeps consent as one JSON array of folder paths under a single defaults key, which isGiven()
 * searches and give() extends.
 */
#include "Tavrin/Analyses/SetupConsent.h"

#include <QJsonArray>

namespace tavrin::SetupConsent {

QString key()
{
    return QStringLiteral("setupCheck.confirmedProjects");
}

bool isGiven(const Defaults& defaults, const QString& projectPath)
{
    // An absent key reads as an empty array, thus no consent. Paths are compared as plain strings:
    // "/a/b" and "/a/b/" are two projects.
    return defaults.value(key()).toArray().contains(QJsonValue(projectPath));
}

bool give(Defaults& defaults, const QString& projectPath)
{
    QJsonArray confirmed = defaults.value(key()).toArray();
    // A repeated consent succeeds without a write and adds no duplicate.
    if (confirmed.contains(QJsonValue(projectPath)))
        return true;
    confirmed.append(projectPath);
    try {
        return defaults.setValue(key(), confirmed);
    } catch (const std::exception&) {
        return false; // the domain is locked or unreadable: asked again next time
    }
}

} // namespace tavrin::SetupConsent
