/*
 * Turns load measurements into the sentences of the load page, without keeping any state. Absent
 * input is part of the contract: a missing snapshot or reading gives either a text of its own or
 * no text at all, so the caller need not check first.
 */
#include "Tavrin/Hygiene/Views/MacLoadTexts.h"

#include "Tavrin/DesignKit/RelativeWhen.h"
#include "Tavrin/Hygiene/ProcessStop.h"
#include "Tavrin/MainWindow/Views/GaugeReadings.h"

#include <algorithm>
#include <cmath>

namespace tavrin::MacLoadTexts {

namespace {

// A share as a whole percentage, halves away from zero (0.125 is 13).
QString percent(double share)
{
    return QString::number(std::llround(share * 100));
}

} // namespace

QString when(const std::optional<LoadWatch::Snapshot>& snapshot, const QDateTime& now)
{
    return snapshot ? relativeWhen(QStringLiteral("measured "), snapshot->at, now) : QStringLiteral("not measured yet");
}

std::optional<QString> memoryMeta(std::optional<double> inUse, MacLevel pressure)
{
    if (!inUse)
        return std::nullopt;
    // The word follows the pressure and not the share, so a memory 90% in use can still read "ok".
    const QString word = pressure == MacLevel::Ok ? QStringLiteral("ok")
        : pressure == MacLevel::Knapp             ? QStringLiteral("low")
                                                  : QStringLiteral("critical");
    // Clamped so that a reading slightly out of range stays sensible: 1.04 gives "100% used",
    // 0.634 gives "63% used".
    return percent(std::clamp(*inUse, 0.0, 1.0)) + QStringLiteral("% used · ") + word;
}

std::optional<QString> cpuMeta(const std::optional<LoadWatch::Snapshot>& snapshot)
{
    if (!snapshot)
        return std::nullopt;
    return percent(snapshot->cpuShare) + QStringLiteral("% of all cores busy \u00B7 ")
        + GaugeReadings::cpu(snapshot->cpuShare).word;
}

// The 85% and the three minutes are written into the sentence and do not follow the values used
// elsewhere; a change there needs one here.
QString cpuCounts()
{
    return QStringLiteral("The figure is the share of all cores the system counted busy since the measurement "
                          "before, every process included, also those that have ended since. From 85% the CPU "
                          "counts as high; the load notice waits until it stays so for three minutes.");
}

QString emptyText(bool loadHintsEnabled, std::optional<double> cpuShare)
{
    // Asked first, so with the notice off the reader is told so even when the processors are busy.
    if (!loadHintsEnabled)
        return QStringLiteral("The load notice is off — turn it on in Settings, then Tavrin measures every minute.");
    if (cpuShare && CpuLoad::isHigh(*cpuShare))
        return QStringLiteral("No program running now takes a noticeable share: the time went to short-lived "
                              "processes, such as a build’s compilers, or to ones that have ended since.");
    return QStringLiteral("Nothing unusual.");
}

// A known explanation wins and leaves the program out; the program is named only for a group that
// has none.
QString detail(const LoadWatch::Group& group)
{
    if (group.explanation)
        return group.explanation->what;
    const QString unknown = QStringLiteral("Tavrin doesn’t know this one.");
    const std::optional<QString> program = group.program();
    return program ? unknown + QStringLiteral(" Program: ") + *program : unknown;
}

bool stoppable(const LoadWatch::Group& group)
{
    return ProcessStop::offered(group);
}

QString stopTitle(const LoadWatch::Group& group)
{
    // A count of 0 or 1 gives the bare name.
    const QString label = group.count >= 2 ? group.name + QStringLiteral(" ×") + QString::number(group.count)
                                           : group.name;
    return QStringLiteral("Stop ") + label + u'?';
}

} // namespace tavrin::MacLoadTexts
