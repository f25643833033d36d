#pragma once

// Named actions that drive the application's features without the user interface, for test
// harnesses: the actions the features registered (MainRegistry::addAction) and those still
// listed here. Each has its class (ActionClass); those that change stored data or destroy
// something run only in the test bundle (TestBundle). Every failure is an answer with success
// false; nothing is thrown.

#include "HarniskRunApp/Bridge/ActionProvider.h"
#include "Tavrin/MainWindow/BridgeAction.h"

#include <QHash>
#include <QSet>

#include <variant>

namespace tavrin {

class AnalysisStore;
class MainRegistry;
class WibbeltStore;
struct FolderCache;

class WibbeltActionProvider final : public ActionProvider {
public:
    using Parameters = QMap<QString, QString>;

    // The features' actions come from `registry`; without one, from the main window's
    // (MainWindow::registry()) at each call.
    explicit WibbeltActionProvider(WibbeltStore& store, const MainRegistry* registry = nullptr);

    QCoro::Task<ActionResult> execute(QString action, QMap<QString, QString> parameters) override;
    // Every action, registered or listed here, by name.
    QStringList availableActions() const override;
    // The class of every action by name: the one table the test-bundle rule reads.
    QMap<QString, ActionClass> actionClasses() const;
    // What a guarded action answers outside the test bundle.
    QString refusal(const QString& action) const;

private:
    using Immediate = ActionResult (WibbeltActionProvider::*)(const Parameters&);
    using Awaited = QCoro::Task<ActionResult> (WibbeltActionProvider::*)(Parameters);
    struct Entry {
        std::variant<Immediate, Awaited> run;
        ActionClass actionClass = ActionClass::reads;
    };
    const MainRegistry& registry() const;

    // Analyses and the project's own state.
    ActionResult triage(const Parameters&);
    ActionResult deepAnalyze(const Parameters& parameters);
    // The deep analyses of the named projects (all when none are named) as one batch, answered
    // when the batch has ended.
    QCoro::Task<ActionResult> deepBatch(Parameters parameters);
    ActionResult fullAnalysis(const Parameters& parameters);
    ActionResult potential(const Parameters& parameters);
    ActionResult demand(const Parameters& parameters);
    ActionResult implementation(const Parameters& parameters);
    ActionResult setupCheck(const Parameters& parameters);
    ActionResult marketing(const Parameters& parameters);
    ActionResult retire(const Parameters& parameters);
    ActionResult reactivate(const Parameters& parameters);
    ActionResult openEditor(const Parameters& parameters);
    ActionResult archiveProject(const Parameters& parameters);
    ActionResult reloadCaches(const Parameters&);
    ActionResult tickRows(const Parameters& parameters);
    // Opens the delete confirmation of the named project, as the table row's "Delete…" does.
    ActionResult askDelete(const Parameters& parameters);
    // A test hook: hands an error to the run-time kit, which announces it to the debug clients.
    ActionResult reportError(const Parameters& parameters);

    // Archiving, the Trash, resonances and the doorman.
    ActionResult steeringArchive(const Parameters&);
    QCoro::Task<ActionResult> trashCheck(Parameters);
    QCoro::Task<ActionResult> steeringTrash(Parameters);
    ActionResult resonanceVerdict(const Parameters& parameters);
    QCoro::Task<ActionResult> doormanCheck(Parameters);
    ActionResult doormanMerge(const Parameters& parameters);
    ActionResult doormanDismiss(const Parameters& parameters);

    // Looks for every command-line tool; "git=2.39.5 gh=missing …".
    QCoro::Task<ActionResult> toolCheck(Parameters);

    // Goals (GoalActions.cpp).
    ActionResult goalSheet(const Parameters& parameters);
    ActionResult goalSet(const Parameters& parameters);
    ActionResult todoAdd(const Parameters& parameters);
    ActionResult todoDone(const Parameters& parameters);
    ActionResult todoSheet(const Parameters& parameters);
    ActionResult goalReached(const Parameters& parameters);
    ActionResult goalExtend(const Parameters& parameters);
    // The quick action with that caption on the goal the "text" parameter names.
    ActionResult goalQuickAction(const QString& name, const QString& caption, const Parameters& parameters);

    // The cost radar.
    // Usage (UsageActions.cpp).
    ActionResult savedResetAdd(const Parameters& parameters);
    ActionResult savedResetUsed(const Parameters& parameters);
    ActionResult claudeUsageRefresh(const Parameters&);
    QCoro::Task<ActionResult> costScan(Parameters);
    ActionResult sessionsScan(const Parameters&);
    ActionResult costSet(const Parameters& parameters);

    ActionResult startAnalysis(const Parameters& parameters, void (AnalysisStore::*start)(QUuid),
                               const QString& message);
    ActionResult toggleRetired(const QString& action, const Parameters& parameters);
    // The cached project the "project" parameter names, and its id.
    std::optional<FolderCache> recordOf(const Parameters& parameters) const;
    std::optional<QUuid> projectOf(const Parameters& parameters) const;
    // The projects named in a comma-separated list; the names that find none go to `unknown`.
    QSet<QUuid> projectsNamed(const QString& names, QStringList* unknown = nullptr) const;

    WibbeltStore& m_store;
    const MainRegistry* m_registry;
    QHash<QString, Entry> m_entries;
};

} // namespace tavrin
