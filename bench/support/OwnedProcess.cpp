/*
 * Runs one child program and signals it through its process group, whose id m_group holds from
 * start() until end(). A value of -1 means nothing is running, which makes a repeated end()
 * harmless, as when the destructor follows an explicit one.
 */
#include "bench/support/OwnedProcess.h"

#include "bench/support/BenchSupport.h"
#include "bench/support/EarlyEnd.h"

#include <csignal>

namespace tavrin::bench {

OwnedProcess::~OwnedProcess()
{
    end();
}

void OwnedProcess::start(const QString& program, const QStringList& arguments)
{
    earlyEnd::prepare(m_process);
    m_group = earlyEnd::spawnListed([&] {
        m_process.start(program, arguments);
        return m_process.waitForStarted(10000) ? pid_t(m_process.processId()) : pid_t(-1);
    });
    if (m_group < 0)
        fail(QStringLiteral("cannot start %1: %2").arg(program, m_process.errorString()));
}

void OwnedProcess::end(std::chrono::milliseconds grace)
{
    if (m_group < 0)
        return;
    // The group, not only the program: what it started goes with it.
    ::kill(-m_group, SIGTERM);
    if (!m_process.waitForFinished(int(grace.count())))
        ::kill(-m_group, SIGKILL);
    ::kill(-m_group, SIGKILL); // anything of the group that outlived its leader
    // Lets QProcess collect the killed program, for five seconds at most, before the group is
    // unlisted and forgotten.
    m_process.waitForFinished(5000);
    earlyEnd::unlist(m_group);
    m_group = -1;
}

void OwnedProcess::endAfter(std::chrono::milliseconds wait)
{
    if (m_group >= 0)
        m_process.waitForFinished(int(wait.count()));
    end();
}

} // namespace tavrin::bench
