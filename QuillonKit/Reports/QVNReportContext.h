#pragma once

// What the kit knows around a bug report when it is filed: the screen, the host's device and app
// facts (the app facts as free-form JSON values) and the last breadcrumbs, oldest first.

#include "QuillonKit/Reports/ReportBreadcrumb.h"
#include "QuillonKit/Wire/AnyCodable.h"

#include <QMap>
#include <QString>

#include <map>
#include <vector>

namespace tavrin::quillon {

struct QVNReportContext {
    QString currentScreen;
    QMap<QString, QString> deviceSnapshot; // the host's device facts (a Snapshot)
    std::map<QString, AnyCodable> appSnapshot;
    std::vector<ReportBreadcrumb> breadcrumbs;
};

} // namespace tavrin::quillon
