/*
 * Takes over port and name and notes the moment of construction as start time.
 */
#include "HarniskRunApp/DebugServer.h"

#include "common/Dates.h"

namespace tavrin::runapp {

DebugServer::DebugServer(quint16 port, QString serviceName)
    : m_port(port), m_serviceName(std::move(serviceName)), m_startTime(dates::now())
{
}

} // namespace tavrin::runapp
