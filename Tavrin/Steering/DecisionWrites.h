#pragma once

// The writes of decisions to the projects' records, one project at a time: a write claims its
// project and waits while another write of it runs, takes its one step of history from the
// record as the previous write left it, and lets the project go once the cache has read the
// record again. So two quick decisions on one project both land in the undo chain, in the order
// they were made.

#include "Tavrin/Records/PortfolioDecision.h"
#include "Tavrin/Records/ProjectScanner.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <exception>
#include <optional>

namespace tavrin {

class WibbeltStore;

class DecisionWrites final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DecisionWrites)

public:
    using DiscoveredProject = ProjectScanner::DiscoveredProject;

    explicit DecisionWrites(WibbeltStore& store, QObject* parent = nullptr);

    // The project as the store discovered it; none for an unknown id.
    std::optional<DiscoveredProject> discovered(const QUuid& id) const;
    // The decision the project cache holds for the project; none without one.
    std::optional<PortfolioDecision> cachedDecision(const QUuid& id) const;

    // True while a write of that project is under way.
    bool writing(const QUuid& id) const { return m_writing.contains(id); }
    // Whether an undo may find a decision: the cache holds one, or a write under way may leave
    // one, which the undo then waits for.
    bool mayUndo(const QUuid& id) const { return writing(id) || cachedDecision(id); }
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

    // A failed write's reason, for the status line and the log.
    static QString errorText(const std::exception& error);

Q_SIGNALS:
    // A project's write has ended; the next one waiting for it goes on.
    void released();

private:
    WibbeltStore& m_store;
    QSet<QUuid> m_writing;
};

} // namespace tavrin
