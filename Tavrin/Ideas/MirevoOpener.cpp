/*
 * Passes the request on to the senders object, which must outlive this one.
 */
#include "Tavrin/Ideas/MirevoOpener.h"

#include "Tavrin/Ideas/MirevoSenders.h"

namespace tavrin {

void MirevoOpener::openSender(const QUuid& project) const
{
    m_senders.open(project);
}

} // namespace tavrin
