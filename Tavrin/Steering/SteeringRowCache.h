#pragma once

// The steering rows, cached: one row per cached project, built from the store's configuration
// and project cache (the steering generation), the steering's sources and the clock.
//
// rowsChanged() tells when the rows differ from those last built: while anybody listens, each
// change of those rebuilds the rows at once and compares. A project row the store replaced
// redoes that row alone (and the passes over the whole list only when it could change other
// rows); changedSince() names the rows a change touched, so that a view can redraw those alone.
// Rows a minute old are brought to the clock's time the same way: only the rows that read the
// clock differently by then are redone (RowHorizon).

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Steering/SteeringRowSet.h"
#include "Tavrin/Store/MainList.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

class SteeringNotes;
class SteeringSources;
class WibbeltStore;

class SteeringRowCache final : public QObject, public SteeringReading {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SteeringRowCache)

public:
    using Clock = std::function<QDateTime()>;

    // The rows are brought to the clock's time at the latest this long after their last build
    // or the last time they were brought to it.
    static constexpr qint64 cacheSeconds = 60;

    // `clock` is the steering's, read at each call.
    SteeringRowCache(WibbeltStore& store, const Clock& clock, const SteeringSources& sources,
                     const SteeringNotes& notes, QObject* parent = nullptr);
    ~SteeringRowCache() override;

    // One row per cached project, in cache order; rebuilt when a steering input changed, brought
    // to the clock's time when the last build is a minute old.
    const std::vector<SteeringItem>& steeringItems() const override;
    // The project's row; nullptr for a null id or a project without one.
    const SteeringItem* steeringItem(const QUuid& id) const override;
    // Calls `changed` after each rowsChanged(), as long as `context` lives.
    void watchRows(QObject* context, std::function<void()> changed,
                   Qt::ConnectionType type = Qt::AutoConnection) const override;
    // The project's folder as its row has it at each call, for a part that outlives a move; a
    // project that left the rows keeps the last. Empty for a project without a row.
    std::function<QString()> followPath(const QUuid& id) const override;
    QDateTime now() const override { return m_clock(); }
    // How often every row was built.
    qint64 steeringBuilds() const { return m_builds; }
    // How many rows of the current build the clock alone has had redone since.
    qint64 rowsRedoneByTheClock() const;
    // Moves on with every change of the rows.
    qint64 rowsVersion() const override;
    // The projects whose rows differ from those the version had: none for the current version;
    // absent when a change since reached every row, or the version is too old to tell.
    std::optional<QSet<QUuid>> changedSince(qint64 version) const;

    // The figures kept beside the rows steeringItems() last gave.
    const SteeringTallies* tallies() const override;
    // How many rows a steering list holds at `now`: All every row, a verdict list from the counts
    // kept beside the rows (no pass over every row after a decision); 0 for any other list.
    qsizetype rowsOn(MainList list, const QDateTime& now) const;
    // The rows ready to archive.
    std::vector<SteeringItem> readyToArchive() const;

    // The cost radar's hint and its watch, as the steering's notes have them.
    std::optional<QString> costHint(const QString& path) const override;
    void watchCostNotes(QObject* context, std::function<void()> changed) const override;

Q_SIGNALS:
    // The rows, or the inputs they are built from, differ from what was last told.
    void rowsChanged();

private:
    bool rowsCurrent() const;
    // Brings the rows up to date: the replaced project rows redone where that is enough, else
    // every row built anew.
    void updateRows() const;
    bool updateReplacedRows() const;
    void noteChange(std::optional<QSet<QUuid>> ids) const;
    // Rebuilds the rows that are out of date and tells when they differ; without a listener
    // they wait until somebody asks.
    void rowsMayHaveChanged();
    void inputsChanged();

    WibbeltStore& m_store;
    const Clock& m_clock;
    const SteeringSources& m_sources;
    const SteeringNotes& m_notes;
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
