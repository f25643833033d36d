#pragma once

// The store's clean-up list (CleanupList): read once when attached, changed by the project
// flows that delete or clear up a project and by the user marking traces as dealt with, and
// written whole after every change. A save that fails says so on the status line, and the next
// change writes everything again; a file that did not read whole is kept aside first.

#include "Tavrin/Lifecycle/CleanupList.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>

namespace tavrin {

class WibbeltStore;

class CleanupStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CleanupStore)

public:
    explicit CleanupStore(WibbeltStore& store, QString path = CleanupList::defaultPath());

    const CleanupList& cleanupList() const { return m_list; }
    const CleanupEntry* entry(const QString& projectPath) const;

    void add(CleanupEntry entry);
    void resolveCleanup(const QString& projectPath, const QString& traceId);
    // Removes the Docker leftovers of one recorded trace, volumes included, each checked by its
    // label right before: a trace that is gone afterwards is resolved, else replaced in place by
    // what is left. Nothing for someone else's project, a trace without Docker work, or one
    // whose removal is already under way.
    QCoro::Task<> removeDockerTrace(QString projectPath, QString traceId);
    bool dockerRemovalRunning(const QString& traceId) const { return m_dockerRemovals.contains(traceId); }

Q_SIGNALS:
    void cleanupChanged();

private:
    void saved();

    WibbeltStore& m_store;
    QString m_path;
    CleanupList m_list;
    bool m_keepAside = false;
    QSet<QString> m_dockerRemovals;
};

} // namespace tavrin
