#include "Tavrin/Projects/Views/ProjectReportRegistration.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Projects/ProjectRow.h"
#include "Tavrin/Projects/Views/ProjectReportPage.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QUuid>

namespace tavrin {

QWidget* makeProjectReportPage(WibbeltStore& store, const QString& parameter)
{
    const ProjectTab tab = store.state().mainTab;
    const QUuid id = QUuid::fromString(parameter);
    if (tab == ProjectTab::Overview || id.isNull() || !projectRow(store, id))
        return nullptr;
    return new ProjectReportPage(store, id, tab);
}

// The detail column builds one page per project and tab. The overview tab is the project
// page's; whoever registers that page hands the other tabs to makeProjectReportPage.
void registerProjectReport(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    registry.addPage(RouteKind::Project,
                     [&store](const QString& parameter) { return makeProjectReportPage(store, parameter); });
}

} // namespace tavrin
