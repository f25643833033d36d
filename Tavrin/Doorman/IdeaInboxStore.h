#pragma once

// The store's import of idea issues from GitHub: one sync at a time, the searches and then the
// imports strictly one after another. An issue is commented on only once its callout is stored,
// so a callout that could not be saved is tried again at the next sync and its author is never
// told it arrived when it did not. GUI thread only; gh and the database run on the I/O pool.

#include <QCoro/QCoroTask>
#include <QObject>

#include <stop_token>

namespace tavrin {

class WibbeltStore;

class IdeaInboxStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IdeaInboxStore)

public:
    explicit IdeaInboxStore(WibbeltStore& store);
    // Ends the gh run under way; the sync goes no further.
    ~IdeaInboxStore() override;

    bool syncing() const { return m_syncing; }
    QCoro::Task<> syncIdeaInbox();

Q_SIGNALS:
    // syncing() changed.
    void syncingChanged();

private:
    QCoro::Task<> sync();
    void setSyncing(bool syncing);

    WibbeltStore& m_store;
    bool m_syncing = false;
    std::stop_source m_stop;
};

} // namespace tavrin
