#pragma once

// Moving decided projects to the freedesktop Trash: which may go, what holds each back (local
// work, open work on GitHub, an agent session, a watch folder), and the run, which checks each
// project afresh (its local work, its GitHub work, and whose its repository is) just before
// it moves it. A repository is archived on GitHub only when GitHub confirms at that moment
// that it is the user's own and no fork. A failed move changes nothing else.

#include "Tavrin/Lifecycle/TrashBalance.h"
#include "Tavrin/Lifecycle/TrashCheck.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>

#include <functional>
#include <stop_token>
#include <vector>

namespace tavrin {

class TrashStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrashStore)

public:
    // The agent tools with a session open in exactly that folder, sorted.
    using SessionLookup = std::function<QStringList(const QString& path)>;

    explicit TrashStore(WibbeltStore& store, QObject* parent = nullptr);
    // Ends the questions to GitHub under way; a run moves no further project.
    ~TrashStore() override;

    void setSessionLookup(SessionLookup lookup) { m_sessions = std::move(lookup); }

    // One row per cached project, with its decision and who its repository belongs to.
    std::vector<TrashItem> items() const;
    // The checks of the rows, in order; every slug is asked of GitHub once, all at once.
    QCoro::Task<std::vector<TrashCheck>> trashChecks(std::vector<TrashItem> items);
    // Moves the rows that their fresh check lets go (or ticked ones a tick may take along).
    QCoro::Task<TrashBalance> trash(std::vector<TrashItem> items, QSet<QUuid> ticked);

    // The checks a caller last kept, to be read again later (automation reads them back).
    const std::vector<TrashCheck>& lastTrashChecks() const { return m_lastTrashChecks; }
    // Every write is announced, an equal list too.
    void setLastTrashChecks(std::vector<TrashCheck> checks);

Q_SIGNALS:
    void lastTrashChecksChanged();

private:
    bool isWatchFolder(const QString& path) const;
    std::optional<QString> recordGithubUrl(const QUuid& id) const;

    WibbeltStore& m_store;
    SessionLookup m_sessions;
    std::stop_source m_stop;
    std::vector<TrashCheck> m_lastTrashChecks;
};

} // namespace tavrin
