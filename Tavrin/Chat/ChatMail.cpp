/*
 * Keeps the mail reader and the day count as handed in, and leaves the store unused.
 */
#include "Tavrin/Chat/ChatMail.h"

namespace tavrin {

ChatMail::ChatMail(WibbeltStore& /*store*/, Waiting waiting, int readDays)
    : m_waiting(std::move(waiting)), m_readDays(readDays)
{
}

} // namespace tavrin
