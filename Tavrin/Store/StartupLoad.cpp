/*
 * Copies an unreadable file aside and logs one warning with the path, the reason and the copy's
 * fate.
 */
#include "Tavrin/Store/StartupLoad.h"
#include "Tavrin/Store/StoreLog.h"

#include "common/WibbeltLogger.h"

namespace tavrin::startupLoad {

void setAside(const QString& path, const QString& why)
{
    // A failed copy stops nothing: its error text takes the copy's place in the warning.
    const auto copy = files::copyAside(path);
    const QString kept = copy ? QStringLiteral("kept as ") + *copy
                              : QStringLiteral("no copy could be kept: ") + copy.error();
    WibbeltLogger::write(lcStore(), QtWarningMsg,
                         path + QStringLiteral(" unreadable (") + why + QStringLiteral("), starting empty; ") + kept);
}

} // namespace tavrin::startupLoad
