#pragma once

// What the live link tells the service of where the tester is: the screen shown now, the last
// screens and the newest breadcrumbs of the report trail, oldest first.

#include "QuillonKit/Reports/BreadcrumbEntry.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::quillon {

struct LiveContext {
    static constexpr int breadcrumbLimit = 15;

    std::optional<QString> currentScreen;
    QStringList recentScreens;
    std::vector<BreadcrumbEntry> breadcrumbs;
};

} // namespace tavrin::quillon
