/*
 * Builds each path by appending a fixed name to folder(), so changing the folder moves them all;
 * files already written stay behind.
 */
#include "HarniskRunApp/KitFiles.h"

#include "common/Locations.h"

namespace tavrin::runapp::kitfiles {

QString folder()
{
    return locations::supportDir() + QStringLiteral("/HarniskRunApp");
}

QString errorLogPath()
{
    return folder() + QStringLiteral("/errors.log");
}

QString crashFilePath()
{
    return folder() + QStringLiteral("/crash.log");
}

QString bugReportQueuePath()
{
    return folder() + QStringLiteral("/bug_report_queue.v1.json");
}

} // namespace tavrin::runapp::kitfiles
