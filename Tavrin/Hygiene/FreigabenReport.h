#pragma once

// One permission scan: which apps hold which permissions, whether the databases could be read
// at all, and the machine's protections; with the counts the pages show. Lives in memory only.

#include "Tavrin/Hygiene/FreigabenApp.h"
#include "Tavrin/Hygiene/SecurityStatus.h"

#include <QDateTime>

#include <vector>

namespace tavrin::Freigaben {

struct Report {
    QDateTime checkedAt;
    bool readable = false; // at least one database gave an answer
    std::vector<App> apps;
    Status status;

    int grantCount() const;
    std::vector<App> dormant() const; // of dormant projects, in report order
    std::vector<App> missing() const; // gone, in report order
    // Copies of the apps with only their grants of the last `days` days, newest first.
    std::vector<App> recent(const QDateTime& now, int days) const;
    // Dormant and gone apps, apps new to a far-reaching permission, and a firewall that is off.
    int toReview(const QDateTime& now) const;
    bool operator==(const Report&) const = default;
};

} // namespace tavrin::Freigaben
