#include "Tavrin/WebPage/Views/WebEngineStart.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

namespace tavrin::WebEngineStart {

void prepare()
{
    // The engine's renderer sandbox refuses to start for the root user and the page would stay
    // blank; root is what CI containers run as. Everywhere else the sandbox stays on.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace tavrin::WebEngineStart
