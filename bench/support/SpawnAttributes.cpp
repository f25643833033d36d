/*
 * Fills a posix_spawn attribute object in the constructor and destroys it in the destructor, so
 * the object must live through the spawn call that uses get().
 */
#include "bench/support/SpawnAttributes.h"

#include <csignal>

namespace tavrin::bench {

SpawnAttributes::SpawnAttributes(Leads leads)
{
    posix_spawnattr_init(&m_attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An exec resets caught signals by itself but keeps ignored ones ignored, hence the explicit
    // defaults.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&m_attributes, &none);
    posix_spawnattr_setsigdefault(&m_attributes, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (leads == Leads::group) {
        // Group 0 stands for the child's own process id.
        posix_spawnattr_setpgroup(&m_attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    } else {
        flags |= POSIX_SPAWN_SETSID;
    }
    posix_spawnattr_setflags(&m_attributes, flags);
}

SpawnAttributes::~SpawnAttributes()
{
    posix_spawnattr_destroy(&m_attributes);
}

} // namespace tavrin::bench
