/*
 * Chains Qt's message handlers: the logger's first, then the one it replaced, which the destructor
 * reinstalls.
 */
#include "tests/support/QtMessagesToLog.h"

#include "common/WibbeltLogger.h"

namespace tavrin::test {

namespace {

QtMessageHandler logger = nullptr;
QtMessageHandler replaced = nullptr;

void logAndPassOn(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    logger(type, context, message);
    if (replaced)
        replaced(type, context, message);
}

} // namespace

QtMessagesToLog::QtMessagesToLog()
{
    replaced = WibbeltLogger::installAsQtHandler();
    // Called second, so that the handler it returns is the logger's own.
    logger = qInstallMessageHandler(logAndPassOn);
}

QtMessagesToLog::~QtMessagesToLog()
{
    qInstallMessageHandler(replaced);
}

} // namespace tavrin::test
