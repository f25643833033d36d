#pragma once

// The open idea senders, one per project, from opening until their close(), and the one the
// tool page shows. Leaving the page keeps a sender with its edits; opening the project again
// shows the same sender and starts nothing.

#include "Tavrin/Ideas/MirevoOpener.h"
#include "Tavrin/Ideas/MirevoPeers.h"
#include "Tavrin/Ideas/MirevoSender.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <map>

namespace tavrin {

class WibbeltStore;

class MirevoSenders final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MirevoSenders)

public:
    explicit MirevoSenders(WibbeltStore& store);
    // Takes its opener out of the read model when it is there.
    ~MirevoSenders() override;

    // The peers of each new sender; the real ones unless a test hands in its own.
    void setPeers(std::function<MirevoPeers()> peers) { m_peers = std::move(peers); }

    // Opens the project's sender and shows the tool page; nothing for an unknown project, a
    // fork or a repository someone else owns (by its steering row).
    void open(const QUuid& project);
    // The sender the tool page shows; nullptr when none.
    MirevoSender* current() const { return m_current; }
    MirevoSender* of(const QUuid& project) const;
    // What the registration provides to the read model, so that the project menu opens senders.
    const IdeaSender& opener() const { return m_opener; }

Q_SIGNALS:
    void currentChanged();

private:
    void closed(MirevoSender* sender);

    WibbeltStore& m_store;
    std::function<MirevoPeers()> m_peers;
    std::map<QUuid, MirevoSender*> m_senders;
    QPointer<MirevoSender> m_current;
    MirevoOpener m_opener{*this};
};

} // namespace tavrin
