/*
 * Puts the calling thread, by its kernel thread id, in the idle I/O class and at nice 19, trying
 * the second even when the first is refused.
 */
#include "common/BackgroundPriority.h"

#include <linux/ioprio.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tavrin::BackgroundPriority {

bool lowerCallingThread()
{
    const pid_t thread = ::gettid();
    const bool io = ::syscall(SYS_ioprio_set, IOPRIO_WHO_PROCESS, thread, IOPRIO_PRIO_VALUE(IOPRIO_CLASS_IDLE, 0)) == 0;
    const bool cpu = ::setpriority(PRIO_PROCESS, id_t(thread), 19) == 0;
    return io && cpu;
}

} // namespace tavrin::BackgroundPriority
