#include "Tavrin/Automation/WibbeltStateProvider.h"

#include "Tavrin/Automation/AutomationBridge.h"
#include "Tavrin/Automation/ProjectTabName.h"
#include "Tavrin/DesignKit/PlatformText.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/SessionWatch.h"
#include "Tavrin/Goals/GoalPicks.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Goals.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Todos.h"
#include "Tavrin/Lifecycle/ResonanceStore.h"
#include "Tavrin/Lifecycle/TrashStore.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/LimitWarnings.h"
#include "Tavrin/Usage/LimitWatch.h"
#include "Tavrin/Usage/UsageStore.h"
#include "Tavrin/Usage/WeekForecast.h"
#include "common/Dates.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tavrin {

namespace {

using Snapshot = QMap<QString, QString>;
using Rows = std::vector<SteeringItem>;
namespace text = SnapshotText;

void portfolioBasics(Snapshot& s, const WibbeltStore& store)
{
    // Whether the application's start-up (configuration, projects, cache, provider) has ended.
    const auto& started = AutomationBridge::hooks().started;
    s[u"app.started"_qs] = text::truth(started && started());
    const StoreState& state = store.state();
    s[u"projects"_qs] = text::number(qint64(state.cachedFolders.size()));
    s[u"scanning"_qs] = text::truth(state.isScanning);
    const auto* resonances = store.findSlice<ResonanceStore>();
    s[u"resonances"_qs] = text::number(resonances ? qint64(resonances->state().resonanceClusters.size()) : 0);
    s[u"status"_qs] = state.shownStatus(); // as the status line shows it
}

void projectLines(Snapshot& s, const WibbeltStore& store)
{
    for (const FolderCache& folder : store.state().cachedFolders) {
        std::optional<qint64> score;
        if (folder.data) {
            score = folder.data->scoring.overallGemScore;
            if (!score && folder.data->report)
                score = folder.data->report->overallGemScore;
        }
        const std::optional<qint64> stale = folder.data ? folder.data->git.staleDays : std::nullopt;
        s[u"project."_qs + folder.displayName] = u"score="_qs + text::number(score) + u" tier="_qs
            + enumToString(folder.tier()) + u" stale="_qs + text::number(stale) + u" retired="_qs
            + text::truth(folder.data && folder.data->retired) + u" suggestRetire="_qs
            + text::truth(folder.retireSuggested());
    }
}

void maintenance(Snapshot& s, const MaintenanceConfig& config)
{
    s[u"maintenance.enabled"_qs] = text::truth(config.enabled);
    s[u"maintenance.lastDailyRun"_qs] = text::date(config.lastDailyRun);
    s[u"maintenance.lastWeeklyRun"_qs] = text::date(config.lastWeeklyRun);
    s[u"maintenance.lastMonthlyRun"_qs] = text::date(config.lastMonthlyRun);
    s[u"maintenance.newThisWeek"_qs] = text::number(config.newThisWeek);
    s[u"maintenance.weeklyDigest"_qs] = text::text(config.weeklyDigestText);
    s[u"maintenance.quarterlyAlerts"_qs] = text::number(qint64(config.quarterlyAlerts.size()));
}

void agentLimits(Snapshot& s, const UsageStore& usage, const QDateTime& now)
{
    const UsageState& state = usage.state();
    auto percent = [&](ClaudeUsage::Window window) {
        const auto reading = state.claudeLimits ? state.claudeLimits->reading(window) : std::nullopt;
        return reading ? text::share(reading->percent) : text::absent;
    };
    s[u"claude.five_hour"_qs] = percent(ClaudeUsage::Window::fiveHour);
    s[u"claude.seven_day"_qs] = percent(ClaudeUsage::Window::sevenDay);
    const auto worst = state.codexLimits ? state.codexLimits->worst() : std::nullopt;
    s[u"codex.limit"_qs] = worst ? text::share(worst->percent) + u' '
            + (worst->window == ClaudeUsage::Window::sevenDay ? u"seven_day"_qs : u"five_hour"_qs)
                                 : text::absent;
    s[u"claude.tight"_qs] = text::truth(usage.limitWatch().claudeLimitTight());

    // The free resets still to use and the tools that were reset early since launch.
    QStringList saved;
    for (const SavedReset& reset : usage.limitWatch().freeResets().live(LimitWatch::claude, now))
        saved << text::date(reset.expiresAt);
    s[u"resets.saved"_qs] = saved.join(u',');
    QStringList early;
    for (const auto& [tool, event] : state.earlyResets)
        early << tool;
    s[u"resets.early"_qs] = early.join(u',');

    // How each week is likely to end, as the limit pages say it.
    const LimitWarnings* warnings = usage.limitWarnings();
    const bool pullsForward = warnings && warnings->claudeQuotaToSpare(now);
    s[u"claude.outlook"_qs] =
        ClaudeUsage::weekForecast(state.claudeLimits, LimitWatch::claude, pullsForward, now).value_or(text::absent);
    s[u"codex.outlook"_qs] =
        ClaudeUsage::weekForecast(state.codexLimits, LimitWatch::codex, false, now).value_or(text::absent);
}

// Claude Code's counted tokens (cache reads left out) and today's busiest project.
void tokenUse(Snapshot& s, const UsageState& state)
{
    const std::optional<ClaudeUsage::Summary>& summary = state.claudeTokens;
    s[u"claude.tokensToday"_qs] = summary ? text::number(summary->today.counted()) : text::absent;
    s[u"claude.tokensFiveHours"_qs] = summary ? text::number(summary->lastFiveHours.counted()) : text::absent;
    s[u"claude.topProject"_qs] = summary && !summary->byProject.empty() ? summary->byProject.front().name
                                                                        : text::absent;
}

QString goalTexts(const std::vector<Goal>& goals)
{
    QStringList texts;
    for (const Goal& goal : goals)
        texts << goal.text;
    return texts.join(u'|');
}

void goalKeys(Snapshot& s, const WibbeltStore& store, const QDateTime& now)
{
    const auto* goals = store.findSlice<GoalStore>();
    if (!goals)
        return;
    const std::vector<Goal>& all = goals->goals();
    const std::vector<Goal> open = Goals::open(all);
    s[u"goals.set"_qs] = text::number(qint64(open.size()));
    s[u"goals.texts"_qs] = goalTexts(open);
    s[u"goals.overdue"_qs] = goalTexts(Goals::overdue(all, now, goals->calendar()));
    const auto* steering = store.findSlice<SteeringStore>();
    const Rows rows = steering ? steering->steeringItems() : Rows();
    const auto finish = Goals::finishPick(all, rows);
    s[u"goals.finish"_qs] = finish ? finish->first.name : QString();
    const auto go = Goals::goPick(rows, now);
    s[u"goals.go"_qs] = go ? go->name : QString();
}

void todoKeys(Snapshot& s, const WibbeltStore& store, const QDateTime& now)
{
    const auto* todos = store.findSlice<TodoStore>();
    if (!todos)
        return;
    s[u"todos.open"_qs] = text::number(qint64(Todos::open(todos->todos()).size()));
    s[u"todos.due"_qs] = text::number(qint64(Todos::due(todos->todos(), now, todos->calendar()).size()));
}

void doorman(Snapshot& s, const WibbeltStore& store)
{
    const auto* doorman = store.findSlice<DoormanStore>();
    if (!doorman)
        return;
    const DoormanState& state = doorman->state();
    QStringList open;
    QStringList safe;
    if (state.eveningReport) {
        for (const Feierabend::Entry& entry : state.eveningReport->open())
            open << entry.name + u": "_qs + PlatformText::shown(entry.summary()); // as the end-of-day list shows it
        for (const Feierabend::Entry& entry : state.eveningReport->safe())
            safe << entry.name;
    }
    s[u"evening.open"_qs] = open.join(u" | "_qs);
    s[u"evening.safe"_qs] = safe.join(u',');
    s[u"evening.shown"_qs] = text::truth(doorman->eveningCardShown());
    QStringList matches;
    for (const Doorman::Match& match : doorman->doormanOpen())
        matches << match.newName + u"->"_qs + match.otherName;
    s[u"doorman.matches"_qs] = matches.join(u',');
    QStringList groups;
    for (const SessionWatch::ProjectGroup& group : SessionWatch::byProject(state.sessions))
        groups << group.name + u':' + group.tools.join(u'+');
    s[u"sessions.projects"_qs] = groups.join(u',');
}

// The running Claude Code sessions, those waiting ten minutes or more, and the peeks with an answer.
void agentSessions(Snapshot& s, const UsageStore& usage, const QDateTime& now)
{
    QStringList sessions;
    for (const ClaudeSession& session : usage.state().claudeSessions)
        sessions << session.name + u':' + ClaudeSession::statusText(session.status);
    s[u"sessions.list"_qs] = sessions.join(u" | "_qs);
    s[u"sessions.waiting"_qs] = text::number(qint64(usage.sessionsWaiting(10, now).size()));
    const auto& peeks = usage.state().sessionPeeks;
    s[u"sessions.peeks"_qs] = text::number(qint64(std::count_if(
        peeks.cbegin(), peeks.cend(), [](const SessionPeek& peek) { return peek.lastAnswer.has_value(); })));
}

void mainWindow(Snapshot& s, WibbeltStore& store, const MainRegistry& registry, const QDateTime& now)
{
    const StoreState& state = store.state();
    s[u"main.list"_qs] = mainLists::rawValue(state.mainList);
    s[u"main.selection"_qs] = state.mainSelection.value_or(QString());
    s[u"main.search"_qs] = state.mainSearch;
    s[u"main.tab"_qs] = ProjectTabName::caseName(state.mainTab);
    // The rows the feature that registered the list counts; −1 for a list it does not count.
    s[u"main.rows"_qs] = text::number(qint64(registry.rowCount(state.mainList, now)));
}

// From the checks the last "trashCheck" kept.
void trashChecks(Snapshot& s, const WibbeltStore& store)
{
    const auto* trash = store.findSlice<TrashStore>();
    QStringList ready;
    QStringList blocked;
    for (const TrashCheck& check : trash ? trash->lastTrashChecks() : std::vector<TrashCheck>()) {
        if (check.blocker)
            blocked << check.item.name + u": "_qs + *check.blocker;
        else
            ready << check.item.name;
    }
    s[u"trash.ready"_qs] = ready.join(u", "_qs);
    s[u"trash.blocked"_qs] = blocked.join(u" | "_qs);
}

// The cost radar: its projects in the order of the costs list, and the month's total.
void costs(Snapshot& s, const WibbeltStore& store)
{
    const auto* radar = store.findSlice<CostRadarStore>();
    QStringList projects;
    CostSum total;
    if (radar) {
        for (const CostProject& project : radar->costProjectsSorted()) {
            QStringList items;
            for (const CostItem& item : project.items)
                items << item.id;
            projects << project.name + u':' + items.join(u'+');
        }
        total = radar->costTotal();
    }
    s[u"costs.projects"_qs] = projects.join(u',');
    s[u"costs.known"_qs] = QString::asprintf("%.2f", total.known);
    s[u"costs.unknown"_qs] = text::number(qint64(total.unknown));
}

void configuration(Snapshot& s, const WibbeltConfig& config)
{
    // As the General pane shows it; the settings keep the Mac's symbols.
    s[u"hotkey.label"_qs] = config.appHotKeyOn ? PlatformText::shown(config.appHotKey.label) : u"off"_qs;
    s[u"lifecycle.deleted"_qs] = text::number(config.deletedProjects);
}

// The watched folders in stored order, each as its path, "=" and "on" or "off"; paths may hold
// commas, so the folders are joined with a spaced bar.
void watchedFolders(Snapshot& s, const WibbeltConfig& config)
{
    QStringList folders;
    for (const WatchFolder& folder : config.watchedFolders)
        folders << folder.path + (folder.enabled ? u"=on"_qs : u"=off"_qs);
    s[u"folders.watched"_qs] = folders.join(u" | "_qs);
}

} // namespace

QCoro::Task<QMap<QString, QString>> WibbeltStateProvider::captureState()
{
    co_return capture(dates::now());
}

QMap<QString, QString> WibbeltStateProvider::capture(const QDateTime& now) const
{
    const MainRegistry& registry = m_registry ? *m_registry : MainWindow::registry();
    Snapshot s;
    portfolioBasics(s, m_store);
    projectLines(s, m_store);
    maintenance(s, m_store.state().config.maintenance);
    // The usage keys come with the usage slice.
    const auto* usage = m_store.findSlice<UsageStore>();
    if (usage) {
        agentLimits(s, *usage, now);
        tokenUse(s, usage->state());
    }
    configuration(s, m_store.state().config);
    watchedFolders(s, m_store.state().config);
    trashChecks(s, m_store);
    mainWindow(s, m_store, registry, now);
    goalKeys(s, m_store, now);
    todoKeys(s, m_store, now);
    doorman(s, m_store);
    if (usage)
        agentSessions(s, *usage, now);
    costs(s, m_store);
    for (const auto& reader : registry.snapshotReaders())
        reader(s, now);
    return s;
}

} // namespace tavrin
