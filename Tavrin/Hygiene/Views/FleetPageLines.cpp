/*
 * Words a machine's values as lines of text with an optional note. Values the report lacks either
 * drop their line or note, or are worded as unknown, so a missing measurement is not shown as
 * zero. The page calls each function separately and puts the results under its own headings.
 */
#include "Tavrin/Hygiene/Views/FleetPageLines.h"

#include "common/Formatters.h"

#include <QStringList>

namespace tavrin::FleetPageLines {

namespace {

// In GB, and the limit itself counts as in use: 0.1 reads "swap 0.1 GB", while 0.04, which would
// print as 0.0, reads "no swap in use".
constexpr double swapInUse = 0.1;
constexpr qsizetype namedUpdates = 3;

Line reachability(const FleetMachine& machine)
{
    // Two questions in one: whether the state is known at all, then which it is. An empty value
    // must not be read as offline.
    const QString text = machine.online ? (*machine.online ? QStringLiteral("Online") : QStringLiteral("Offline"))
                                        : QStringLiteral("Reachability unknown");
    if (!machine.offlineSince)
        return {text, std::nullopt};
    return {text, QStringLiteral("since ") + formatters::abbreviatedDateTime(*machine.offlineSince)};
}

} // namespace

QString when(const FleetMachine& machine, const QDateTime& now)
{
    return machine.measuredAt ? QStringLiteral("measured ") + formatters::relativeNamed(*machine.measuredAt, now)
                              : QStringLiteral("not measured yet");
}

std::vector<Line> rightNow(const FleetMachine& machine)
{
    std::vector<Line> lines{reachability(machine)};
    // Free space decides whether there is a disk line. The total and the used percentage are added
    // independently, so either may be absent without losing the rest.
    if (machine.freeGB) {
        QString text = QStringLiteral("Disk: ") + FleetText::gb(*machine.freeGB) + QStringLiteral(" free");
        if (machine.totalGB)
            text += QStringLiteral(" of ") + FleetText::gb(*machine.totalGB);
        lines.push_back({text,
                         machine.usedPercent
                             ? std::optional(QString::number(*machine.usedPercent) + QStringLiteral("% used"))
                             : std::nullopt});
    }
    if (machine.memoryFreePercent) {
        // Swap is only a note on the memory line: without a free-memory percentage it is not
        // shown, and without a swap value the note stays empty rather than claiming that none is
        // used.
        std::optional<QString> swap;
        if (machine.swapGB)
            swap = *machine.swapGB >= swapInUse
                ? QStringLiteral("swap ") + QString::asprintf("%.1f", *machine.swapGB) + QStringLiteral(" GB")
                : QStringLiteral("no swap in use");
        lines.push_back({QStringLiteral("Memory: %1% free").arg(*machine.memoryFreePercent), swap});
    }
    return lines;
}

std::vector<Line> security(const FleetMachine& machine)
{
    std::vector<Line> lines;
    if (machine.problems.isEmpty())
        lines.push_back({QStringLiteral("Nothing reported as off"), std::nullopt});
    for (const QString& problem : machine.problems)
        lines.push_back({problem, std::nullopt});
    // Only systems whose name starts with "Darwin" get the updates named, and at most namedUpdates
    // of them: five waiting updates give "5 updates waiting" with the first three names as the
    // note. mid() copes with a shorter list.
    if (!machine.updates.isEmpty()) {
        const QString text = machine.updates.size() == 1
            ? QStringLiteral("1 update waiting")
            : QStringLiteral("%1 updates waiting").arg(machine.updates.size());
        lines.push_back({text,
                         machine.os.startsWith(u"Darwin")
                             ? std::optional(machine.updates.mid(0, namedUpdates).join(QStringLiteral(" · ")))
                             : std::nullopt});
    }
    if (machine.openPorts >= 1)
        lines.push_back({QStringLiteral("%1 open ports").arg(machine.openPorts),
                         QStringLiteral("the Leitstand compares them with what the machine’s role expects")});
    return lines;
}

QString origin(const QString& name)
{
    return QStringLiteral(
               "The mesh’s own run measures every machine and writes the values to this computer. Tavrin only "
               "reads them: it changes nothing on ")
        + name
        + QStringLiteral(". Cleanups, updates and tasks for the agents are approved in the Leitstand, with your "
                         "passkey.");
}

} // namespace tavrin::FleetPageLines
