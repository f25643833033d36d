#include "Tavrin/Scan/Views/ScanViews.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Scan/Views/ScanProgressPage.h"

namespace tavrin {

void registerScanViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    // Reached from the status bar's link while a scan runs; no menu entry of its own.
    registry.tools().add(MainTool::Scan,
                         {.symbol = QStringLiteral("arrow.triangle.2.circlepath"),
                          .page = [&store]() -> QWidget* { return new ScanProgressPage(store); }});
}

} // namespace tavrin
