#pragma once

// The links between the account and the projects in words: "Belongs to" on a Worker's or a
// zone's page, and the "Cloudflare" block on a project's page. Pure.

#include "Tavrin/Cloudflare/CloudflareZoneSection.h"
#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin::CloudflareLinksText {

// The line actions: the project's page, a zone's or a Worker's place in the Cloudflare list.
inline const QString openPrefix = QStringLiteral("open:");
inline const QString viewPrefix = QStringLiteral("view:");

// A known project: its name and its folder as shown.
struct Project {
    QUuid id;
    QString name;
    QString folder;
};

// The projects of `ids` that `folders` knows, in the order of `ids`, their folders under `home`
// shown with "~".
std::vector<Project> projects(const std::vector<QUuid>& ids, const std::vector<FolderCache>& folders,
                              const QString& home);
// `projects` are the mapped ones that are known, in mapping order.
CloudflareZoneSection belongsTo(const std::vector<Project>& projects);
// Absent for a project without zones or Workers. The "view:" keys carry the list's route.
std::optional<CloudflareZoneSection> projectLine(const std::vector<Cloudflare::Zone>& zones,
                                                 const std::vector<Cloudflare::Worker>& workers);

} // namespace tavrin::CloudflareLinksText
