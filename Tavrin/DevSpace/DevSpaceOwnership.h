#pragma once

// Who owns a developer-space item: the projects matched by folder or by a device's name, the
// tool worlds a project uses, and the status the owners give the item.

#include "Tavrin/DevSpace/DevSpace.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::DevSpaceOwnership {

const QSet<QString>& stopWords();
QSet<DevSpace::Ecosystem> ecosystems(const QString& projectFolder);
// The projects with the ecosystems their folders show.
std::vector<DevSpace::Project> withEcosystems(std::vector<DevSpace::Project> projects);
// The innermost project holding the path.
std::optional<DevSpace::Project> owner(const QString& path, const std::vector<DevSpace::Project>& projects);
std::vector<DevSpace::Project> byName(const QString& name, const std::vector<DevSpace::Project>& projects);
QSet<QString> nameKeys(const DevSpace::Project& project);
// Only ASCII letters and digits.
QString norm(const QString& text);
DevSpace::Status status(const std::vector<DevSpace::Project>& owners, const std::optional<QDateTime>& lastUsed,
                        bool running, const QDateTime& now);
// With no project known, nothing is offered: dormant and orphan items become unknown.
std::vector<DevSpace::Item> withoutPortfolio(std::vector<DevSpace::Item> items,
                                             const std::vector<DevSpace::Project>& projects);

} // namespace tavrin::DevSpaceOwnership
