/*
 * Flushes the logger, then reads its file whole; a file that cannot be opened gives empty text.
 */
#include "tests/support/AppLog.h"

#include "common/WibbeltLogger.h"

#include <QFile>

namespace tavrin::test {

QString appLogText()
{
    WibbeltLogger::flush();
    QFile file(WibbeltLogger::logFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace tavrin::test
