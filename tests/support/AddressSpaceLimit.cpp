/*
 * Reads a process's mapped size from procfs and sets RLIMIT_AS to that size plus a headroom, for
 * this process while an object lives or for a running child.
 */
#include "tests/support/AddressSpaceLimit.h"

#include <QFile>
#include <QRegularExpression>

namespace tavrin::test {

rlim_t addressSpaceOf(const QString& pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("VmSize:\\s+(\\d+) kB")).match(QString::fromLatin1(status.readAll()));
    return size.hasMatch() ? rlim_t(size.captured(1).toULongLong()) * 1024 : 0;
}

bool limitChild(qint64 pid, rlim_t headroom)
{
    const rlim_t now = addressSpaceOf(QString::number(pid));
    // Soft and hard limit are both lowered, so an unprivileged child cannot raise its own again.
    const rlimit bound{now + headroom, now + headroom};
    return now != 0 && ::prlimit(pid_t(pid), RLIMIT_AS, &bound, nullptr) == 0;
}

AddressSpaceLimit::AddressSpaceLimit(rlim_t headroom)
{
    if (::getrlimit(RLIMIT_AS, &m_before) != 0)
        return;
    const rlim_t now = addressSpaceOf(QStringLiteral("self"));
    // An unknown size must not become a bound, as the headroom alone may lie below what is mapped.
    // A soft limit above the hard one would be refused.
    if (now == 0 || (m_before.rlim_max != RLIM_INFINITY && m_before.rlim_max < now + headroom))
        return;
    const rlimit bound{now + headroom, m_before.rlim_max};
    m_holds = ::setrlimit(RLIMIT_AS, &bound) == 0;
}

AddressSpaceLimit::~AddressSpaceLimit()
{
    if (m_holds)
        ::setrlimit(RLIMIT_AS, &m_before);
}

} // namespace tavrin::test
