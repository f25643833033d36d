#pragma once

// Which local projects the account serves: a zone serves a project whose served hosts or Pages
// domains lie on it, a Worker the project whose Wrangler configuration names it. Blocking (it
// reads the project folders): run it off the GUI thread on a copy of its inputs.

#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace tavrin {

struct CloudflareProjectRow {
    QUuid id;
    QString path;
};

struct CloudflareMap {
    // Zone name → the projects on it, each once, in the order they were found.
    std::map<QString, std::vector<QUuid>> zoneProjects;
    // Worker name → the project that deploys it.
    std::map<QString, QUuid> workerProjects;

    bool operator==(const CloudflareMap&) const = default;
};

namespace CloudflareMapping {

// The Worker name the Wrangler configuration in `folder` gives: wrangler.toml, else
// wrangler.json, else wrangler.jsonc; the first "name" key wins.
std::optional<QString> wranglerName(const QString& folder);
// The names of the folder and of its direct subfolders (not hidden ones, not node_modules).
std::set<QString> wranglerNames(const QString& folder);
// Later rows naming the same Worker win.
CloudflareMap map(const std::vector<CloudflareProjectRow>& rows, const Cloudflare::Snapshot& snapshot);

} // namespace CloudflareMapping

} // namespace tavrin
