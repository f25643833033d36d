/*
 * Condenses the readings of a machine area into a tint, a line of text and a short word. Each
 * factory works only on the values passed in, so the same input gives the same status. Limits,
 * storage and security leave the tint empty while they have no reading, which keeps "not known
 * yet" apart from green; load and machines give a tint in every case.
 */
#include "Tavrin/Hygiene/Views/MacAreaStatus.h"

#include "common/Formatters.h"

#include <QStringList>

#include <cmath>

namespace tavrin {

namespace {

QString bytes(qint64 count)
{
    return count == 0 ? QStringLiteral("0 B") : formatters::byteCount(count);
}

// Rounded half away from zero, as the limit rows round.
QString percentText(double percent)
{
    return QString::number(std::llround(percent)) + u'%';
}

// Read as off; one that could not be read is not off, but neither is it on.
int protectionsOff(const Freigaben::Status& status)
{
    int off = 0;
    // An empty optional does not equal false, so an unread flag is left out: on, off, unread, off
    // gives 2.
    for (const std::optional<bool>& flag : {status.firewall, status.fileVault, status.sip, status.gatekeeper})
        off += flag == false ? 1 : 0;
    return off;
}

int protectionsUnknown(const Freigaben::Status& status)
{
    int unknown = 0;
    // Tests whether a value is there, not what it is: a flag read as off counts as known.
    for (const std::optional<bool>& flag : {status.firewall, status.fileVault, status.sip, status.gatekeeper})
        unknown += flag ? 0 : 1;
    return unknown;
}

bool reachable(const FleetMachine& machine)
{
    // Only a definite false means offline; a state that is not known passes as reachable.
    return machine.online != false;
}

} // namespace

MacAreaStatus::Tint MacAreaStatus::levelTint(MacLevel level)
{
    switch (level) {
    case MacLevel::Ok:
        return Tint::green;
    case MacLevel::Knapp:
        return Tint::orange;
    case MacLevel::Kritisch:
        return Tint::red;
    }
    // Reached only by a value outside the three named levels.
    return Tint::green;
}

MacAreaStatus::Tint MacAreaStatus::percentTint(double percent)
{
    // Compares the unrounded value, so 94.6 is shown as "95%" but is still orange.
    if (percent >= 95)
        return Tint::red;
    return percent >= 80 ? Tint::orange : Tint::green;
}

MacAreaStatus MacAreaStatus::load(MacLevel memoryPressure, bool cpuHigh)
{
    const QString memory = memoryPressure == MacLevel::Ok ? QStringLiteral("ok")
        : memoryPressure == MacLevel::Knapp               ? QStringLiteral("low")
                                                          : QStringLiteral("critical");
    const QString line = QStringLiteral("Memory ") + memory + QStringLiteral(" · CPU ")
        + (cpuHigh ? QStringLiteral("high") : QStringLiteral("calm"));
    // Green needs both to be calm. Low memory with a calm CPU gives "Memory low · CPU calm" in
    // orange, with the word "busy".
    if (!cpuHigh && memoryPressure == MacLevel::Ok)
        return {Tint::green, line, QStringLiteral("calm")};
    // Busy is at least orange, whatever made it busy.
    return {memoryPressure == MacLevel::Kritisch ? Tint::red : Tint::orange, line, QStringLiteral("busy")};
}

MacAreaStatus MacAreaStatus::limits(std::optional<double> claudeWorst, std::optional<double> codexWorst)
{
    QStringList parts;
    std::optional<double> peak;
    for (const auto& [tool, worst] :
         {std::pair{QStringLiteral("Claude "), claudeWorst}, std::pair{QStringLiteral("Codex "), codexWorst}}) {
        // A tool without a value is left out of the line and of the peak, rather than counted as
        // 0.
        if (!worst)
            continue;
        parts << tool + percentText(*worst);
        // The first value found seeds the peak. With 42.4 and 81.5 the line reads "Claude 42% ·
        // Codex 82%", and the peak of 81.5 makes it orange with "82%".
        peak = std::max(peak.value_or(*worst), *worst);
    }
    if (!peak)
        return {std::nullopt, QStringLiteral("No values yet"), {}};
    return {percentTint(*peak), parts.join(QStringLiteral(" · ")), percentText(*peak)};
}

MacAreaStatus MacAreaStatus::storage(const std::optional<Volume>& worst, qint64 adviceBytes)
{
    if (!worst)
        return {std::nullopt, QStringLiteral("Reading storage …"), {}};
    QString line = bytes(worst->free) + QStringLiteral(" free of ") + bytes(worst->total);
    // Less than 1,000,000,000 bytes of advice is not mentioned; the tint and the word depend on
    // the volume's level alone.
    if (adviceBytes >= 1'000'000'000)
        line += QStringLiteral(" · ") + bytes(adviceBytes) + QStringLiteral(" can go");
    const QString word = worst->level == MacLevel::Ok ? QStringLiteral("good")
        : worst->level == MacLevel::Knapp             ? QStringLiteral("low")
                                                      : QStringLiteral("critical");
    return {levelTint(worst->level), line, word};
}

MacAreaStatus MacAreaStatus::security(const SecurityInputs& inputs)
{
    // Without the permission report the area stays unknown, even if the other two reports are
    // there.
    if (!inputs.freigaben)
        return {std::nullopt, QStringLiteral("Apps, agents and autostart: open to check"), {}};
    // A missing agent or autostart report adds 0: 2 permissions to review, no agent report and 1
    // autostart item give 3.
    const int count = inputs.freigaben->toReview(inputs.now) + (inputs.agentRights ? inputs.agentRights->wide() : 0)
        + (inputs.autostart ? inputs.autostart->toReview() : 0);
    const Freigaben::Status& status = inputs.freigaben->status;
    const int offCount = protectionsOff(status);
    const bool off = offCount > 0;
    const int unknown = protectionsUnknown(status);
    if (!off && count < 1 && status.allOn())
        return {Tint::green, QStringLiteral("Nothing to review"), QStringLiteral("ok")};
    QStringList parts;
    if (count >= 1)
        parts << QString::number(count) + QStringLiteral(" to review");
    if (off)
        parts << (offCount == 1 ? QStringLiteral("a protection is off")
                                : QString::number(offCount) + QStringLiteral(" protections are off"));
    if (unknown > 0)
        parts << QString::number(unknown)
                + (unknown == 1 ? QStringLiteral(" protection") : QStringLiteral(" protections"))
                + QStringLiteral(" unknown");
    // Nothing is off or to review here, yet not everything is known to be on. One unread flag
    // gives "Nothing to review · 1 protection unknown" in grey.
    if (!off && count < 1)
        return {Tint::grey, QStringLiteral("Nothing to review · ") + parts.join(QStringLiteral(" · ")),
                QStringLiteral("unknown")};
    // A single item to review is enough for red, just as a protection that is off is.
    return {Tint::red, parts.join(QStringLiteral(" · ")), QStringLiteral("look")};
}

MacAreaStatus MacAreaStatus::machines(const FleetReport& fleet)
{
    qsizetype offline = 0;
    qsizetype toLook = 0;
    bool red = false;
    for (const FleetMachine& machine : fleet.machines) {
        // An offline machine is only counted as such; its last usage and problems affect neither
        // the tint nor the count to look at.
        if (!reachable(machine)) {
            ++offline;
            continue;
        }
        // A missing usage counts as 0, so such a machine is flagged only through its problems.
        const qint64 used = machine.usedPercent.value_or(0);
        if (used >= 80 || !machine.problems.isEmpty())
            ++toLook;
        red = red || (machine.usedPercent && used >= 90);
    }
    QString line = QString::number(fleet.machines.size()) + QStringLiteral(" machines");
    if (offline > 0)
        line += QStringLiteral(" · ") + QString::number(offline) + QStringLiteral(" offline");
    if (toLook > 0)
        line += QStringLiteral(" · ") + QString::number(toLook) + QStringLiteral(" to look at");
    // Red takes a usage of at least 90. Three machines, one offline and one at 85, give "3
    // machines · 1 offline · 1 to look at" in grey.
    const Tint tint = red ? Tint::red : toLook > 0 ? Tint::grey : Tint::green;
    return {tint, line, {}};
}

} // namespace tavrin
