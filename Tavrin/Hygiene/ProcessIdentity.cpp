#include "Tavrin/Hygiene/ProcessIdentity.h"

#include "Tavrin/Hygiene/LoadWatch.h"
#include "Tavrin/Hygiene/ProcessCommands.h"
#include "Tavrin/Platform/ProcText.h"

namespace tavrin::LoadWatch {

namespace {

std::optional<quint64> startOf(qint64 pid)
{
    const std::optional<QByteArray> stat = ProcText::read(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat)
        return std::nullopt;
    const std::optional<Reading> reading = parseStat(*stat);
    return reading ? std::optional(reading->started) : std::nullopt;
}

} // namespace

std::optional<ProcessIdentity> ProcessIdentity::read(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    const std::optional<quint64> started = startOf(pid);
    // Kernel threads have no command line; nothing of theirs is ever stopped.
    const QString command = parentArgs({pid}).value(pid);
    if (!started || command.isEmpty())
        return std::nullopt;
    // Read once more: a process that ended and whose id was taken over meanwhile started later.
    if (startOf(pid) != started)
        return std::nullopt;
    return ProcessIdentity{command, *started};
}

} // namespace tavrin::LoadWatch
