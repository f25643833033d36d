#include "Tavrin/Automation/WibbeltStateProvider.h"

#include "Tavrin/Automation/AutomationBridge.h"
#include "Tavrin/Automation/ProjectTabName.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/PlatformText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tavrin {

namespace {

using Snapshot = QMap<QString, QString>;
namespace text = SnapshotText;

void portfolioBasics(Snapshot& s, WibbeltStore& store)
{
    // Whether the application's start-up (configuration, projects, cache, provider) has ended.
    const auto& started = AutomationBridge::hooks().started;
    s[u"app.started"_qs] = text::truth(started && started());
    const StoreState& state = store.state();
    s[u"projects"_qs] = text::number(qint64(state.cachedFolders.size()));
    // From the scan task's start: a triage looks at the disk again before it counts as scanning.
    s[u"scanning"_qs] = text::truth(state.isScanning || store.scans().scanTaskRunning());
    s[u"status"_qs] = state.shownStatus(); // as the status line shows it
    s[u"status.severity"_qs] = state.statusIsFailure() ? enumToString(StatusSeverity::Failure)
                                                       : enumToString(state.status.severity);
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

void mainWindow(Snapshot& s, WibbeltStore& store, const MainRegistry& registry, const QDateTime& now)
{
    const StoreState& state = store.state();
    s[u"main.list"_qs] = mainLists::rawValue(state.mainList);
    s[u"main.selection"_qs] = state.mainSelection.value_or(QString());
    s[u"main.search"_qs] = state.mainSearch;
    s[u"main.tab"_qs] = ProjectTabName::caseName(state.mainTab);
    // The rows the feature that registered the list counts; −1 for a list it does not count.
    s[u"main.rows"_qs] = text::number(qint64(registry.lists().rowCount(state.mainList, now)));
}

void configuration(Snapshot& s, const WibbeltConfig& config)
{
    // As the General pane shows it; the settings keep the Mac's symbols.
    s[u"hotkey.label"_qs] = config.appHotKeyOn ? PlatformText::shown(config.appHotKey.label) : u"off"_qs;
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
    co_return capture(m_store.now());
}

QMap<QString, QString> WibbeltStateProvider::capture(const QDateTime& now) const
{
    const MainRegistry& registry = m_registry ? *m_registry : MainWindow::registry();
    Snapshot s;
    portfolioBasics(s, m_store);
    projectLines(s, m_store);
    maintenance(s, m_store.state().config.maintenance);
    configuration(s, m_store.state().config);
    watchedFolders(s, m_store.state().config);
    mainWindow(s, m_store, registry, now);
    for (const auto& reader : registry.bridge().snapshotReaders())
        reader(s, now);
    return s;
}

} // namespace tavrin
