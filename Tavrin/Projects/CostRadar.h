#pragma once

// The cost radar: which paid cloud services and domains retired projects still hold, what
// they share with the other known projects, and what they cost by the user's cost book.
// Pure functions; scan() reads files and is called off the GUI thread.

#include "Tavrin/Lifecycle/CloudTrace.h"
#include "Tavrin/MainWindow/SidebarHint.h"
#include "Tavrin/Projects/CostCandidate.h"
#include "Tavrin/Projects/CostProject.h"
#include "Tavrin/Projects/CostSum.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::CostRadar {

// A project's amounts: item key → euros per month.
using Amounts = QMap<QString, double>;

// The seven providers whose traces count as paid services (compared exactly).
const QSet<QString>& paidProviders();
// The paid-service traces of one folder.
std::vector<CloudTrace> services(const QString& projectPath);

// What scan() reads of one folder; the readers are swappable so the sharing rules can be
// tested without files.
struct FolderReading {
    QStringList hosts;
    std::vector<CloudTrace> services;
};
using FolderReader = FolderReading (*)(const QString& path);
FolderReading readFolder(const QString& path);

// The candidates that still hold items, in candidate order. `allPaths` are every known
// project's folders: what they use too is shared. Each distinct folder is read once.
std::vector<CostProject> scan(const std::vector<CostCandidate>& candidates, const QStringList& allPaths,
                              FolderReader read = readFolder);

// Only the items no other project shares count.
CostSum sum(const std::vector<CostItem>& items, const Amounts& book);
// "€12", "€12.50", "€1,234.50".
QString euro(double amount);
// The Costs list's badge: the month's costs of paid services; none at zero or unread.
std::optional<SidebarHint> monthlyBadge(std::optional<double> euros);
// "?", "€20", "≈ €21", "€20 + ?".
QString shortText(const CostSum& sum);
// "Cloud services", "€20/month", "at least €21/month"; none when nothing unshared is held.
std::optional<QString> hint(const std::vector<CostItem>& items, const Amounts& book);

} // namespace tavrin::CostRadar
