/*
 * Builds the thread object on the first call; later calls share it.
 */
#include "common/KeychainThread.h"

namespace tavrin {

EventLoopThread& keychainThread()
{
    static EventLoopThread thread(QStringLiteral("keychain"));
    return thread;
}

} // namespace tavrin
