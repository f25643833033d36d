#pragma once

// What the kit knows for a live snapshot: the screen last shown, the recent screens, the recent
// report breadcrumbs and the application's name, version and build.

#include "QuillonKit/BreadcrumbEntry.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::quillon {

class ReportTrail;

struct QVNLiveContext {
    static constexpr int breadcrumbLimit = 15;

    std::optional<QString> screen;
    QStringList navigation; // oldest first, at most 10
    std::vector<BreadcrumbEntry> breadcrumbs; // oldest first, at most 15
    QString appName;
    QString version = QStringLiteral("unknown");
    QString build = QStringLiteral("unknown");

    // The screens and breadcrumbs of the kit's trail (on the kit's thread).
    static QVNLiveContext fromTrail(const ReportTrail& trail);
};

} // namespace tavrin::quillon
