#pragma once

// What the kit knows around a bug report when it is filed: the screen, the host's device and app
// facts (the app facts as free-form JSON values) and the last breadcrumbs, oldest first.

#include "QuillonKit/AnyCodable.h"
#include "QuillonKit/ReportBreadcrumb.h"
#include "QuillonKit/SnapshotProviding.h"

#include <map>
#include <vector>

namespace tavrin::quillon {

struct QVNReportContext {
    QString currentScreen;
    Snapshot deviceSnapshot;
    std::map<QString, AnyCodable> appSnapshot;
    std::vector<ReportBreadcrumb> breadcrumbs;
};

} // namespace tavrin::quillon
