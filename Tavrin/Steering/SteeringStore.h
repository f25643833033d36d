#pragma once

// The steering slice of the store: the cached steering rows, the inputs they are built from
// that other features hand in (GitHub inventory, resonance clusters) and the agent activity it
// reads itself, deciding and undoing one project, and decisions in bulk with a one-step undo
// of the last batch.
//
// Decisions on one project are written one after another: each takes its one step of history
// from the record as the previous write left it, so two quick clicks both land in the undo
// chain, in the order they were made. Every write reports on the status line only once it has
// succeeded; a failure says "⚠️ … not saved" and is logged.
//
// The rows follow the store's configuration and project cache (the steering generation), the
// inputs handed in here and the clock. rowsChanged() tells when they differ from the rows last
// built: while anybody listens, each change of those rebuilds the rows at once and compares.
// A project row the store replaced redoes that row alone (and the passes over the whole list
// only when it could change other rows); changedSince() names the rows a change touched, so
// that a view can redraw those alone.

#include "Tavrin/ReadModel/ActivityLocal.h"
#include "Tavrin/ReadModel/CostNote.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/ReadModel/SteeringRequests.h"
#include "Tavrin/Steering/SteeringInputs.h"
#include "Tavrin/Steering/SteeringRowSet.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {

class SteeringStore final : public QObject, public SteeringReading, public SteeringRequests {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SteeringStore)

public:
    using Verdict = PortfolioDecision::Verdict;
    using Clock = std::function<QDateTime()>;
    using DiscoveredProject = ProjectScanner::DiscoveredProject;

    // The rows are rebuilt at the latest this long after their last build.
    static constexpr qint64 cacheSeconds = 60;

    explicit SteeringStore(WibbeltStore& store, QObject* parent = nullptr);
    ~SteeringStore() override;

    WibbeltStore& store() const { return m_store; }
    QDateTime now() const override { return m_clock(); }
    // The steering's clock where the store has the slice (so a decision's expiry is read as the
    // steering reads it), else the wall clock.
    static QDateTime nowIn(const WibbeltStore& store);

    // One row per cached project, in cache order; rebuilt when a steering input changed or the
    // last build is a minute old.
    const std::vector<SteeringItem>& steeringItems() const override;
    // The project's row; nullptr for a null id or a project without one.
    const SteeringItem* steeringItem(const QUuid& id) const override;
    // Calls `changed` after each rowsChanged(), as long as `context` lives.
    void watchRows(QObject* context, std::function<void()> changed,
                   Qt::ConnectionType type = Qt::AutoConnection) const override;
    // The project's folder as its row has it at each call, for a part that outlives a move; a
    // project that left the rows keeps the last. Empty for a project without a row.
    std::function<QString()> followPath(const QUuid& id) const override;
    // How often every row was built.
    qint64 steeringBuilds() const { return m_builds; }
    // Moves on with every change of the rows.
    qint64 rowsVersion() const override;
    // The projects whose rows differ from those the version had: none for the current version;
    // absent when a change since reached every row, or the version is too old to tell.
    std::optional<QSet<QUuid>> changedSince(qint64 version) const;

    // Inputs handed in by the features that own them; each write that changes one rebuilds the rows.
    const SteeringInputs& inputs() const { return m_inputs; }
    void setGitHubInventory(std::vector<InventoryRepo> repos) override;
    void setResonances(std::vector<ResonanceGroup> clusters, QHash<QUuid, QString> mergeTargets) override;

    // Agent session activity. A newer read supersedes one still running.
    void setActivityRoot(const QString& root) { m_activityRoot = root; }
    QCoro::Task<> refreshClaudeActivity() override;
    const QHash<QString, QDateTime>& claudeActivity() const override { return m_inputs.claudeActivity; }
    const std::vector<InventoryRepo>& githubInventory() const override { return m_inputs.githubInventory; }
    bool claudeActivityLoaded() const { return m_inputs.claudeActivityLoaded; }
    // The local projects with their dates and steering state, for the activity feed.
    std::vector<ActivityLocal> activityLocals() const override;

    // One decision, as the user's choice or a rule's.
    QCoro::Task<> decide(QUuid id, Verdict verdict, std::optional<QString> mergeInto, std::optional<QString> reason,
                         PortfolioDecision::Source source) override;
    // The same, and what became of it: nothing once the record is written, else why not (the
    // status line's words when the write failed).
    QCoro::Task<std::optional<QString>> decideRecorded(QUuid id, Verdict verdict, std::optional<QString> mergeInto,
                                                       std::optional<QString> reason, PortfolioDecision::Source source);
    // The views' one-click choice: the proposal's own verdict (and target) on a row that is not
    // open accepts the proposal; anything else is the user's decision.
    QCoro::Task<> choose(SteeringItem item, Verdict verdict, std::optional<QString> mergeInto) override;
    QCoro::Task<> acceptProposals(std::vector<SteeringItem> items) override;
    // What became of decisions written together: how many records were written, and the status
    // line's words when any could not be.
    struct Written {
        qsizetype written = 0;
        std::optional<QString> failure;
    };
    // The same as acceptProposals, and what became of them once the records are written.
    QCoro::Task<Written> acceptProposalsRecorded(std::vector<SteeringItem> items);
    // False when the project is unknown or has no decision; else the undo is under way.
    bool undoDecision(QUuid id) override;
    QCoro::Task<> undoDecisionTask(QUuid id);
    // The undo, and what became of it: nothing once the record is written, else why not (the
    // status line's words when the write failed).
    QCoro::Task<std::optional<QString>> undoDecisionRecorded(QUuid id);

    // Decisions in bulk. A merge needs a target: without one the batch is refused.
    QCoro::Task<> decideTicked(std::vector<SteeringItem> items, Verdict verdict,
                               std::optional<QString> mergeInto = std::nullopt);
    QCoro::Task<> parkOldestActive(std::vector<SteeringItem> items, qsizetype count);
    QCoro::Task<> undoLastBulk();
    const std::vector<QUuid>& lastBulkIds() const { return m_lastBulkIds; }
    const QHash<QUuid, QString>& lastBulkStamps() const { return m_lastBulkStamps; }
    void hideLastBulk();
    // The git-only scan of exactly these projects; the ticks come back afterwards.
    QCoro::Task<> gitScan(QSet<QUuid> ids);

    // How many rows a steering list holds at `now`: All every row, a verdict list from the counts
    // kept beside the rows (no pass over every row after a decision); 0 for any other list.
    qsizetype rowsOn(MainList list, const QDateTime& now) const;

    // Rows still waiting for a decision of that confidence, and the rows ready to archive.
    std::vector<SteeringItem> pendingSteering(SteeringEngine::Confidence confidence) const;
    std::vector<SteeringItem> readyToArchive() const;

    // The cost radar's notes on retired projects, as the radar fills them into the read model.
    std::optional<CostNote> costNote(const QString& path) const;
    // The note's hint alone ("at least €21/month", "Cloud services").
    std::optional<QString> costHint(const QString& path) const override;
    void showCosts(const QString& path) const;
    // Calls `changed` after each change of the notes, as long as `context` lives.
    void watchCostNotes(QObject* context, std::function<void()> changed) const override;

    // The projects' open goals, as the goals feature fills them into the read model.
    std::optional<QString> goalNote(const QString& path) const;
    // Calls `changed` after each change of the goals, as long as `context` lives.
    void watchGoalNotes(QObject* context, std::function<void()> changed) const;

    // True while a write of that project is under way.
    bool writing(const QUuid& id) const { return m_writing.contains(id); }

Q_SIGNALS:
    // The rows, or the inputs they are built from, differ from what was last told.
    void rowsChanged();
    // The last batch (lastBulkIds and its stamps) was recorded, hidden or undone.
    void lastBulkChanged();
    // A project's write has ended; the next one waiting for it goes on.
    void released();

private:
    struct Pair {
        DiscoveredProject project;
        PortfolioDecision decision; // without history: chained when written
    };
    struct BulkWork {
        DiscoveredProject project;
        QString stamp; // the batch's decidedAt the record must still carry
    };

    std::optional<DiscoveredProject> discovered(const QUuid& id) const;
    std::optional<PortfolioDecision> cachedDecision(const QUuid& id) const;
    void inputsChanged();
    bool rowsCurrent() const;
    // Brings the rows up to date: the replaced project rows redone where that is enough, else
    // every row built anew.
    void updateRows() const;
    bool updateReplacedRows() const;
    void noteChange(std::optional<QSet<QUuid>> ids) const;
    // Rebuilds the rows that are out of date and tells when they differ; without a listener
    // they wait until somebody asks.
    void rowsMayHaveChanged();
    void clearLastBulk();
    QCoro::Task<> startActivityRead();
    void setStatus(const QString& text);

    // Waits until no other write of the project runs, then holds it until release().
    QCoro::Task<> claim(QUuid id);
    void release(const QUuid& id);
    // Re-reads the project so the next write sees what this one left, then lets it go.
    QCoro::Task<> refreshAndRelease(DiscoveredProject project);
    // Writes `made` with its history taken from the record now; throws on failure.
    QCoro::Task<PortfolioDecision> writeChained(DiscoveredProject project, PortfolioDecision made);
    // Undoes the record's decision now (when it still carries `stamp`, if given); the restored
    // decision, or nothing when there was nothing (left) to undo. Throws on failure.
    struct Undone {
        bool written = false;
        std::optional<PortfolioDecision> restored;
    };
    QCoro::Task<Undone> writeUndo(DiscoveredProject project, std::optional<QString> stamp);
    QCoro::Task<Written> writeBulk(std::vector<Pair> pairs, QString label);

    WibbeltStore& m_store;
    // The store's clock, read through: the steering has none of its own.
    Clock m_clock;
    SteeringInputs m_inputs;
    qint64 m_inputsGeneration = 0;
    QString m_activityRoot;
    quint64 m_activityRun = 0;
    std::stop_source m_activityStop;
    std::vector<QUuid> m_lastBulkIds;
    QHash<QUuid, QString> m_lastBulkStamps;
    QSet<QUuid> m_writing;
    struct Cache {
        qint64 storeGeneration = -1;
        qint64 inputsGeneration = -1;
        std::unique_ptr<SteeringRowSet> rows;
        bool partlyRedone = false; // an update that failed half-way: the rows are no longer those told
    };
    mutable Cache m_cache;
    mutable qint64 m_builds = 0;
    // The rows' version and its last changes (the oldest first; every change since
    // `m_changesFrom`, after which no change reached every row).
    struct Change {
        qint64 from = -1;
        QSet<QUuid> ids;
    };
    static constexpr size_t keptChanges = 64;
    mutable qint64 m_version = 0;
    mutable qint64 m_changesFrom = 0;
    mutable std::deque<Change> m_changes;
    // A change that a reader brought in before the store's signal came, while the listeners had
    // yet to hear of it; and whether the listeners are being told (their reads need no telling).
    mutable bool m_untold = false;
    bool m_telling = false;
    // Rows that depend on the date go out of date by themselves: looked at now and then.
    QTimer m_ageCheck;
};

} // namespace tavrin
