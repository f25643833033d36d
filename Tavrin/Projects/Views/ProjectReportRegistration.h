#pragma once

// The project report page with the main window: the page a project's route shows on the
// tabs "bericht", "readme", "launch" and "mission".

#include <QString>

class QWidget;

namespace tavrin {

class MainRegistry;
class WibbeltStore;

// The report page for the route's project on the store's current tab; nullptr on the overview
// tab (the project page's) and for a parameter that names no cached project.
QWidget* makeProjectReportPage(WibbeltStore& store, const QString& parameter);

void registerProjectReport(MainRegistry& registry);

} // namespace tavrin
