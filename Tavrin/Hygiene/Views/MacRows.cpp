/*
 * Builds the rows of the load, security and fleet lists from plain inputs, so the same inputs give
 * the same rows. Each row pairs a coloured mark with a trailing word, and both are left out where
 * nothing is known, so that a missing reading does not look like a good one. Keys and routes carry
 * the meaning of a click: "mac:", "sec:" and "fleet:" rows have a route, while "pane:" rows and
 * the control room have none and act through their actions.
 */
#include "Tavrin/Hygiene/Views/MacRows.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/Hygiene/Views/SecurityPanes.h"

#include <QStringList>

namespace tavrin::MacRows {

namespace {

const QString settingsTip = QStringLiteral("Opens the setting — Tavrin switches nothing here itself");

// The route is used as the row's key as well, so no two rows of one list may share it.
ListRow entry(const QString& route, const QString& title, const QString& subtitle, std::optional<QColor> mark,
              const QString& trailing, bool alert)
{
    ListRow row = ListRow::item(route, title, subtitle,
                                mark ? std::optional(RowMark::status(*mark)) : std::optional<RowMark>(), route);
    row.trailing = trailing;
    row.trailingAlert = alert;
    return row;
}

QColor levelColour(MacLevel level)
{
    switch (level) {
    case MacLevel::Ok:
        return Color::systemGreen();
    case MacLevel::Knapp:
        return Color::systemOrange();
    case MacLevel::Kritisch:
        return Color::systemRed();
    }
    // Reached only by a value outside the enumeration.
    return Color::systemGreen();
}

// The trailing text in the level's colour: green, orange, or red for a critical one.
void tintTrailing(ListRow& row, MacLevel level)
{
    // Red is the alert flag and not a tint, so a critical level sets the tint to none. Both fields
    // are written each time, whatever the row held before.
    row.trailingAlert = level == MacLevel::Kritisch;
    row.trailingTint = level == MacLevel::Ok ? ListRow::TrailingTint::green
        : level == MacLevel::Knapp           ? ListRow::TrailingTint::orange
                                             : ListRow::TrailingTint::none;
}

// Title, mark and word follow the memory pressure, the subtitle follows underLoad. The two are
// independent: with pressure ok and underLoad set, the row reads "Memory" and "ok" above the
// sentence about the pause.
ListRow memoryRow(const LoadInputs& inputs)
{
    const MacLevel level = inputs.memoryPressure;
    const QString title = level == MacLevel::Ok ? QStringLiteral("Memory")
        : level == MacLevel::Knapp              ? QStringLiteral("Memory is getting low")
                                                : QStringLiteral("Memory is full");
    const QString subtitle = inputs.underLoad
        ? QStringLiteral("The Rovivo Service pauses its AI runs until things calm down.")
        : QStringLiteral("Who uses the most right now — one click shows it.");
    const QString trailing = level == MacLevel::Ok ? QStringLiteral("ok")
        : level == MacLevel::Knapp                 ? QStringLiteral("low")
                                                   : QStringLiteral("critical");
    // The alert is passed as false because tintTrailing sets it right after.
    ListRow row = entry(QStringLiteral("mac:memory"), title, subtitle, levelColour(level), trailing, false);
    tintTrailing(row, level);
    return row;
}

ListRow cpuRow(const LoadInputs& inputs)
{
    // The word follows the last reading, as the gauge's does; the three minutes are the hint's.
    const bool high = inputs.cpuHigh;
    // loadIsHigh counts only while the last reading is high. Once that reading drops the row says
    // calm, even if loadIsHigh is still set.
    const QString subtitle = !high ? QStringLiteral("calm — no process stays above 85%")
        : inputs.loadIsHigh        ? QStringLiteral("under heavy load for at least three minutes")
                                   : QStringLiteral("under heavy load right now");
    ListRow row = entry(QStringLiteral("mac:cpu"), QStringLiteral("CPU"), subtitle,
                        high ? Color::systemOrange() : Color::systemGreen(),
                        high ? QStringLiteral("high") : QStringLiteral("calm"), false);
    // Knapp stands in for "high" to get the orange word; the processor row never turns red.
    tintTrailing(row, high ? MacLevel::Knapp : MacLevel::Ok);
    return row;
}

ListRow permissionsRow(const SecurityInputs& inputs)
{
    const std::optional<Freigaben::Report>& report = inputs.freigaben;
    const int review = report ? report->toReview(inputs.now) : 0;
    // For the subtitle an existing report wins over a running scan, so the last result stays
    // readable meanwhile; "checking …" appears only during a scan without a report.
    QString subtitle = report ? summary(*report)
        : inputs.scanning     ? QStringLiteral("checking …")
                              : QStringLiteral("What may each app do? One click checks.");
    // A store that did not answer says nothing of the apps: unknown, never ok.
    const bool known = report && report->readable;
    // Here the running scan wins. Otherwise a readable report with nothing to review gives "ok",
    // an unreadable one gives "unknown", and 2 findings give "2 to review" whether readable or
    // not. Without a report the word stays empty.
    QString trailing;
    if (inputs.scanning)
        trailing = QStringLiteral("⟳");
    else if (report && !known && review == 0)
        trailing = QStringLiteral("unknown");
    else if (report)
        trailing = review == 0 ? QStringLiteral("ok") : QStringLiteral("%1 to review").arg(review);
    // The mark follows the same cases but ignores the scan, so the last colour stays while the
    // word shows the scan's sign. An unreadable report with no findings gets no mark.
    std::optional<QColor> mark;
    if (report && (known || review > 0))
        mark = review == 0 ? Color::systemGreen() : Color::systemRed();
    return entry(QStringLiteral("sec:freigaben"), QStringLiteral("App Permissions"), subtitle, mark, trailing,
                 report && review > 0 && !inputs.scanning);
}

ListRow agentsRow(const std::optional<AgentRights::Report>& report)
{
    if (!report)
        return entry(QStringLiteral("sec:agenten"), QStringLiteral("Agent Permissions"),
                     QStringLiteral("What may Claude Code and Codex do without asking?"), std::nullopt, {}, false);
    // Wide rules outrank risky ones. With 12 rules in 2 files, 1 of them wide and 3 risky, the row
    // is red, its word is "1 broad", and the risky ones are not mentioned.
    const int wide = report->wide();
    const int risky = report->risky();
    QString subtitle =
        QStringLiteral("%1 “always allow” rules in %2 files").arg(report->ruleCount()).arg(report->projects().size());
    if (wide >= 1)
        subtitle += QStringLiteral(" · %1 allow everything").arg(wide);
    if (wide >= 1)
        return entry(QStringLiteral("sec:agenten"), QStringLiteral("Agent Permissions"), subtitle, Color::systemRed(),
                     QStringLiteral("%1 broad").arg(wide), true);
    // Risky rules alone turn the mark orange, and the word is not drawn as an alert.
    if (risky >= 1)
        return entry(QStringLiteral("sec:agenten"), QStringLiteral("Agent Permissions"), subtitle,
                     Color::systemOrange(), QStringLiteral("%1 risky").arg(risky), false);
    return entry(QStringLiteral("sec:agenten"), QStringLiteral("Agent Permissions"), subtitle, Color::systemGreen(),
                 QStringLiteral("ok"), false);
}

ListRow autostartRow(const std::optional<Autostart::Report>& report)
{
    if (!report)
        return entry(QStringLiteral("sec:autostart"), QStringLiteral("Autostart"),
                     QStringLiteral("What starts in the background on its own?"), std::nullopt, {}, false);
    QString subtitle = QStringLiteral("%1 background entries").arg(report->jobs.size());
    // Entries without a program are only mentioned here; mark and word go by the number to review.
    if (const size_t missing = report->missing().size(); missing > 0)
        subtitle += QStringLiteral(" · %1 without a program").arg(missing);
    const int review = report->toReview();
    return entry(QStringLiteral("sec:autostart"), QStringLiteral("Autostart"), subtitle,
                 review == 0 ? Color::systemGreen() : Color::systemRed(),
                 review == 0 ? QStringLiteral("ok") : QStringLiteral("%1 to review").arg(review), review > 0);
}

// A value that could not be read gives the unknown text with no mark and no word. The row has no
// route and so selects nothing; its key holds the pane's URL, from which MacAreasList opens it.
ListRow statusRow(const QString& title, std::optional<bool> value, const QString& on, const QString& off,
                  const QUrl& pane, const QString& unknown = QStringLiteral("unknown"))
{
    ListRow row = ListRow::item(
        QStringLiteral("pane:") + pane.toString(), title, value ? (*value ? on : off) : unknown,
        value ? std::optional(RowMark::status(*value ? Color::systemGreen() : Color::systemRed())) : std::nullopt,
        QString());
    if (value) {
        row.trailing = *value ? QStringLiteral("on") : QStringLiteral("off");
        row.trailingAlert = !*value;
    }
    row.tooltip = settingsTip;
    row.actions = {RowAction::offered(openPane)};
    return row;
}

// Off when either is off, on only when both are on.
std::optional<bool> sipAndGatekeeper(const Freigaben::Status& status)
{
    // An unset optional is not equal to false, so only a value known to be off decides here. Off
    // with unknown gives off, on with unknown gives unknown.
    if (status.sip == false || status.gatekeeper == false)
        return false;
    return status.sip && status.gatekeeper ? std::optional(true) : std::nullopt;
}

QString stateWord(std::optional<bool> on)
{
    return on ? (*on ? QStringLiteral("on") : QStringLiteral("off")) : QStringLiteral("unknown");
}

QColor levelColor(FleetMachine::Level level)
{
    switch (level) {
    case FleetMachine::Level::ok:
        return Color::systemGreen();
    case FleetMachine::Level::critical:
        return Color::systemRed();
    case FleetMachine::Level::attention:
        // A machine that wants attention gets the quiet secondary colour, not orange.
        return Color::secondary(QPalette());
    case FleetMachine::Level::unknown:
        break;
    }
    return Color::systemGray();
}

} // namespace

QString summary(const Freigaben::Report& report)
{
    // Returns before any count, since figures from a store that did not answer would read as
    // findings.
    if (!report.readable)
        return QStringLiteral("the permission store did not answer");
    // Parts that count zero are left out: 40 permissions in 12 apps with 3 apps gone reads "40
    // permissions in 12 apps · 3 apps are gone".
    QStringList parts{QStringLiteral("%1 permissions in %2 apps").arg(report.grantCount()).arg(report.apps.size())};
    if (const size_t dormant = report.dormant().size(); dormant > 0)
        parts << QStringLiteral("%1 of dormant projects").arg(dormant);
    if (const size_t missing = report.missing().size(); missing > 0)
        parts << QStringLiteral("%1 apps are gone").arg(missing);
    return parts.join(QStringLiteral(" · "));
}

std::vector<ListRow> load(const LoadInputs& inputs)
{
    return {memoryRow(inputs), cpuRow(inputs)};
}

std::vector<ListRow> security(const SecurityInputs& inputs)
{
    std::vector<ListRow> rows{permissionsRow(inputs), agentsRow(inputs.agentRights), autostartRow(inputs.autostart)};
    // The status values are part of the permissions report, so until there is one the list ends
    // after its first three rows.
    if (!inputs.freigaben)
        return rows;
    const Freigaben::Status& status = inputs.freigaben->status;
    rows.push_back(statusRow(QStringLiteral("Firewall"), status.firewall,
                             QStringLiteral("filters incoming connections"),
                             QStringLiteral("off — incoming connections are not filtered"), securityPanes::firewall()));
    rows.push_back(statusRow(QStringLiteral("Disk Encryption"), status.fileVault,
                             QStringLiteral("the disk is encrypted"), QStringLiteral("off — the disk is not encrypted"),
                             securityPanes::fileVault()));
    // Names both states separately, because the row has one mark for the two. It is the text when
    // either is off and also when just one is known: with the first on and the second unread, it
    // reads "Secure Boot on · AppArmor unknown", without a mark.
    const QString each = QStringLiteral("Secure Boot ") + stateWord(status.sip) + QStringLiteral(" · AppArmor ")
        + stateWord(status.gatekeeper);
    rows.push_back(statusRow(QStringLiteral("Secure Boot and AppArmor"), sipAndGatekeeper(status),
                             QStringLiteral("Secure Boot on · AppArmor confines programs"), each,
                             securityPanes::security(),
                             status.sip || status.gatekeeper ? each : QStringLiteral("unknown")));
    return rows;
}

std::vector<ListRow> fleet(const std::optional<FleetReport>& report)
{
    // Without a report there are no rows at all, not even the control room; a report without
    // machines gives the control room alone.
    if (!report)
        return {};
    std::vector<ListRow> rows;
    for (const FleetMachine& machine : report->machines) {
        // Key and route are both made from the name, so a name has to be unique within the report.
        ListRow row = ListRow::item(QStringLiteral("fleet:") + machine.name, machine.name, machine.summary(),
                                    RowMark::status(levelColor(machine.level())),
                                    QStringLiteral("fleet:") + machine.name);
        // A machine known to be offline shows no percentage; one whose state is unknown still
        // does. The test is for presence, so a value of 0 is shown as "0%".
        if (machine.online != false && machine.usedPercent)
            row.trailing = QString::number(*machine.usedPercent) + u'%';
        // The alert colours the trailing text, so it is set only where there is one; a critical
        // machine without it still has its red mark.
        row.trailingAlert = machine.level() == FleetMachine::Level::critical && !row.trailing.isEmpty();
        rows.push_back(std::move(row));
    }
    // It comes last and has no route, so it is opened by its action alone. MacAreasList::runAction
    // checks for both this key and this action.
    ListRow leitstand = ListRow::item(
        leitstandKey, QStringLiteral("Leitstand"),
        QStringLiteral("The web control room: decisions, cleanups and tasks for the agents."), std::nullopt, QString());
    leitstand.actions = {RowAction::offered(openLeitstand)};
    rows.push_back(std::move(leitstand));
    return rows;
}

} // namespace tavrin::MacRows
