/*
 * Chooses the badge text and alert flag for a sidebar list from one set of inputs. forList() sends
 * each list to its helper or straight to count(), and an empty optional means no badge. Most of
 * the decisions are about precedence: which of several facts gets the little room there is, and
 * whether it calls for attention. No state is kept, and the current time comes from the caller as
 * `now`.
 */
#include "Tavrin/MainWindow/SidebarHint.h"

#include "Tavrin/Steering/VerdictRows.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace tavrin {

namespace {

using Hint = std::optional<SidebarHint>;

QString number(qsizetype value)
{
    return QString::number(value);
}

// A count as a badge; zero gives none.
Hint count(std::optional<qsizetype> value, bool alert = false)
{
    // An unknown count and a zero look the same to the user: neither shows a badge.
    if (!value || *value <= 0)
        return std::nullopt;
    return SidebarHint{number(*value), alert};
}

Hint heute(const MainListInputs& inputs, const QDateTime& now)
{
    const HeuteModel model = HeuteModel::build(inputs.items, inputs.today, now);
    const qsizetype today = qsizetype(model.today.size());
    // Overdue entries and twins count one by one, while `finish` and `go` add at most one each.
    const qsizetype others = qsizetype(model.overdue.size()) + (model.finish ? 1 : 0) + (model.go ? 1 : 0)
        + qsizetype(model.twins.size());
    if (today + others == 0)
        return std::nullopt;
    // Three entries for today and two others read "3 + 2". When one side is zero, the plain sum
    // below is simply the other side's number.
    if (today > 0 && others > 0)
        return SidebarHint{number(today) + QStringLiteral(" + ") + number(others), false};
    return SidebarHint{number(today + others), false};
}

Hint laeuft(const MainListInputs& inputs)
{
    if (!inputs.running)
        return std::nullopt;
    // Servers and containers go into one set of project paths, so a project with two servers and a
    // container counts once.
    QSet<QString> projects;
    for (const Abraeumer::Server& server : inputs.running->servers)
        projects.insert(server.projectPath);
    for (const Abraeumer::Container& container : inputs.running->containers)
        projects.insert(container.projectPath);
    const qsizetype running = projects.size();
    const auto simulators = qsizetype(inputs.running->simulators.size());
    const QString sims = number(simulators) + QStringLiteral(" sim.");
    // Two projects and one simulator read "2 · 1 sim."; without a running project the simulators
    // stand alone.
    if (running > 0)
        return SidebarHint{simulators > 0 ? number(running) + QStringLiteral(" · ") + sims : number(running), false};
    if (simulators > 0)
        return SidebarHint{sims, false};
    return std::nullopt;
}

Hint ziele(const MainListInputs& inputs)
{
    if (!inputs.soonestGoal)
        return std::nullopt;
    using Kind = MainListInputs::GoalStatus::Kind;
    switch (inputs.soonestGoal->kind) {
    case Kind::Reached:
        return std::nullopt;
    case Kind::Overdue:
        return SidebarHint{QStringLiteral("overdue"), true};
    case Kind::Open:
        break;
    }
    const qint64 days = inputs.soonestGoal->daysLeft;
    // A negative number of days on a goal still marked open also reads "today", so the badge never
    // shows a minus sign.
    if (days <= 0)
        return SidebarHint{QStringLiteral("today"), false};
    return SidebarHint{days == 1 ? QStringLiteral("1 day") : QString::number(days) + QStringLiteral(" days"), false};
}

Hint todos(const MainListInputs& inputs, const QDateTime& now)
{
    if (!inputs.todos)
        return std::nullopt;
    // Without due dates the plain open count is shown and never alerts. Otherwise the number is
    // the size of this list, including entries whose date is absent.
    const auto& due = inputs.todos->dueDates;
    if (due.empty())
        return count(inputs.todos->open);
    const QDate today = now.toLocalTime().date();
    // Whole local calendar days are compared, not times: something due at 9:00 today is not
    // overdue at 15:00, but is after midnight. Entries without a date never count as overdue.
    const bool overdue = std::any_of(due.begin(), due.end(), [&today](const std::optional<QDateTime>& date) {
        return date && date->toLocalTime().date() < today;
    });
    return SidebarHint{number(qsizetype(due.size())), overdue};
}

Hint feierabend(const MainListInputs& inputs)
{
    // Open entries in the report take precedence and alert; with no report, or none open, the
    // badge falls back to the hour.
    if (inputs.eveningReport) {
        if (const auto open = qsizetype(inputs.eveningReport->open().size()); open > 0)
            return SidebarHint{number(open), true};
    }
    return SidebarHint{QStringLiteral("from 17:00"), false};
}

Hint verdictList(MainList list, const MainListInputs& inputs, const QDateTime& now)
{
    const auto rows = qsizetype(VerdictRows::verdictRows(inputs.items, list, now).size());
    // Only Weiter can alert, and only above the limit: with a limit of 3, three rows stay quiet
    // and a fourth alerts.
    return count(rows, list == MainList::Weiter && rows > inputs.maxActiveProjects);
}

Hint cloudflare(const MainListInputs& inputs)
{
    // The ellipsis stands only while a scan runs and no snapshot exists yet. During a later scan
    // the count of findings stays visible.
    if (inputs.cloudflareScanning && !inputs.cloudflareSnapshot)
        return SidebarHint{QStringLiteral("…"), false};
    return count(inputs.cloudflareFindings, true);
}

Hint kosten(const MainListInputs& inputs)
{
    if (!inputs.monthlyCostEur || *inputs.monthlyCostEur <= 0)
        return std::nullopt;
    return SidebarHint{SidebarHint::euro(*inputs.monthlyCostEur), false};
}

} // namespace

SidebarHint SidebarHint::mac(const MainListInputs& inputs)
{
    // Memory pressure and disk level are compared as plain numbers, so both enums must rise from 0
    // for fine through 1 for low to critical. The worse one counts, and an unknown disk level is
    // taken as Ok.
    const int worst = std::max(int(inputs.memoryPressure), int(inputs.worstDisk.value_or(MacLevel::Ok)));
    if (inputs.claudeLimits) {
        if (const auto reading = inputs.claudeLimits->worst()) {
            const double percent = reading->percent;
            // Puts the usage limit on the same scale as `worst`: from 80 percent it is 1, from 95
            // it is 2. The unrounded value decides, so 94.6 is shown as 95% but still ranks as 1.
            const int limitLevel = percent >= 95 ? 2 : percent >= 80 ? 1 : 0;
            // On a tie the limit is shown: 85 percent beside low memory reads "Claude 85%". Beside
            // a critical disk it ranks lower, and the switch below answers "critical".
            if (limitLevel > 0 && limitLevel >= worst)
                return {QStringLiteral("Claude ") + QString::number(std::lround(percent)) + u'%', true};
        }
    }
    switch (worst) {
    case 0:
        // High load is mentioned only when memory and disk are both fine; it never hides a worse
        // state.
        return inputs.loadIsHigh ? SidebarHint{QStringLiteral("Load"), true}
                                 : SidebarHint{QStringLiteral("calm"), false};
    case 1:
        return {QStringLiteral("low"), true};
    default:
        return {QStringLiteral("critical"), true};
    }
}

QString SidebarHint::euro(double amount)
{
    // Amounts within half a cent of a whole number drop their decimals: 12.004 gives "€12", while
    // 12.5 gives "€12.50". The fixed locale keeps the format independent of the system's language.
    const bool whole = std::fabs(amount - std::round(amount)) < 0.005;
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toCurrencyString(amount, QStringLiteral("€"), whole ? 0 : 2);
}

std::optional<SidebarHint> SidebarHint::forList(MainList list, const MainListInputs& inputs, const QDateTime& now)
{
    switch (list) {
    case MainList::Heute:
        return heute(inputs, now);
    case MainList::Laeuft:
        return laeuft(inputs);
    case MainList::Mac:
        return mac(inputs);
    case MainList::Ziele:
        return ziele(inputs);
    case MainList::Todos:
        return todos(inputs, now);
    case MainList::Arbeit:
        if (inputs.workingProjects.empty())
            return std::nullopt;
        return SidebarHint{number(qsizetype(inputs.workingProjects.size())) + QStringLiteral(" open"), false};
    case MainList::Sessions:
        if (!inputs.sessionsWaiting || *inputs.sessionsWaiting <= 0)
            return std::nullopt;
        return SidebarHint{number(*inputs.sessionsWaiting) + QStringLiteral(" waiting"), true};
    case MainList::Feierabend:
        return feierabend(inputs);
    case MainList::Weiter:
    case MainList::Park:
    case MainList::Stopp:
    case MainList::Unentschieden:
        return verdictList(list, inputs, now);
    case MainList::Alle:
        // Counts every item, whatever its verdict.
        return count(qsizetype(inputs.items.size()));
    case MainList::Kosten:
        return kosten(inputs);
    case MainList::Abraeumen:
        return count(inputs.cleanupOpen);
    case MainList::Cloudflare:
        return cloudflare(inputs);
    case MainList::Eingang:
        return count(inputs.inbox, true);
    case MainList::ParaProjekte:
        return count(inputs.paraProjectRows);
    case MainList::Bereiche:
        return count(inputs.areas);
    case MainList::Ressourcen:
        return count(inputs.resources);
    // Named one by one instead of under a default label, so a compiler that warns about unhandled
    // enum values can point to a list added later.
    case MainList::OhneGit:
    case MainList::Mail:
    case MainList::Archiv:
    case MainList::Bericht:
    case MainList::Prompts:
    case MainList::Einstellungen:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace tavrin
