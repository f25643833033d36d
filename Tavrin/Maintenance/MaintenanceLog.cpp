/*
 * Defines the maintenance logging category and writes the service's prefixed info lines to it.
 */
#include "Tavrin/Maintenance/MaintenanceLog.h"

#include "common/WibbeltLogger.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcMaintenance, "tavrin.maintenance")

void serviceLog(const QString& line)
{
    WibbeltLogger::write(lcMaintenance(), QtInfoMsg, QStringLiteral("Rovivo Service: ") + line);
}

} // namespace tavrin
