#pragma once

// The store slice of spoken orders from the phone and the watch: every order becomes a card that
// is refused, offers a choice of projects, or is prepared and waits for the user's yes; a yes
// carries a steering order out, which can be undone; an open card expires after ten minutes.
// Every change of a card is kept in the list, saved to the card log and mirrored into the
// callout that carried the order.
//
// The steering orders (continue, park, stop), the pause of a project's agent sessions and the
// stop of its servers wait for the yes; the read-only orders (the end of the day, the limits,
// what runs) are answered at once.

#include "Tavrin/Callouts/ZurufRouter.h"
#include "Tavrin/Lifecycle/OrderOrigin.h"
#include "Tavrin/Phone/RemoteOrderCard.h"
#include "Tavrin/Phone/ZurufRequest.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <vector>

namespace tavrin {

class CalloutRequests;
class WibbeltStore;

class RemoteOrderStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemoteOrderStore)

public:
    // An order captured longer ago than this is not carried out.
    static constexpr qint64 orderAgeSeconds = 600;

    // Reads the card log at `logPath` (the support folder's by default).
    RemoteOrderStore(WibbeltStore& store, CalloutRequests& callouts, QString logPath = {});

    void setMacName(QString name) { m_macName = std::move(name); }
    // Where a pause order hands its pause to the agents (the support folder's by default).
    void setPausePath(QString path) { m_pausePath = std::move(path); }

    // Oldest first, in the order the cards were first stored.
    const std::vector<RemoteOrderCard>& remoteCards() const { return m_cards; }
    const QString& logPath() const { return m_logPath; }

    // The card of the callout `id` for the words said; nothing when they are no order this
    // computer carries out.
    QCoro::Task<> startRemoteOrder(QUuid id, QString said, QString source, QDateTime capturedAt, QDateTime now);
    // The phone's answer ("answer") or undo ("undo") for a card: true when `request` concerned
    // a card and was dealt with, false when the caller should treat it as an ordinary request.
    QCoro::Task<bool> answerRemoteCard(ZurufRequest request, QDateTime now);
    // The computer's own Undo: the same road as an undo from the phone.
    void undoRemoteCard(const QUuid& id);
    // Open cards older than ten minutes expire; the log is written once when any did.
    void expireRemoteCards(const QDateTime& now);
    // For the phone: the cards still open, and the steering orders carried out in the last hour.
    std::vector<RemoteOrderCard> openRemoteCards(const QDateTime& now) const;
    std::vector<RemoteOrderCard> undoableRemoteCards(const QDateTime& now) const;

    // The projects that the words of an order may name, with every alias the vocabulary knows.
    std::vector<ZurufRouter::Candidate> remoteCandidates() const;
    // Runs git for the project's origin address; never fails.
    static QCoro::Task<OrderOrigin> originNow(QString path, bool isFork, QString username, QStringList orgs);

Q_SIGNALS:
    void cardsChanged();

private:
    QCoro::Task<RemoteOrderCard> prepare(RemoteOrderCard card, QString path);
    QCoro::Task<RemoteOrderCard> execute(RemoteOrderCard card, QDateTime now);
    QCoro::Task<RemoteOrderCard> undoRemote(RemoteOrderCard card);
    QCoro::Task<OrderOrigin> origin(const QString& path);
    // Pausing the project's sessions or stopping its servers, once the yes has come.
    QCoro::Task<RemoteOrderCard> carryOut(RemoteOrderCard card, QDateTime now);
    // The project's servers and containers, after a fresh look; its agent sessions by tool
    // ("2 Claude sessions"), looked for again once when there is none and `refreshWhenNone`.
    QCoro::Task<QStringList> runningLines(QString path);
    QCoro::Task<QStringList> sessionLines(QString path, bool refreshWhenNone);
    void store(const RemoteOrderCard& card);
    void reflect(const RemoteOrderCard& card);

    WibbeltStore& m_store;
    CalloutRequests& m_callouts;
    QString m_logPath;
    QString m_macName;
    QString m_pausePath;
    std::vector<RemoteOrderCard> m_cards;
    QSet<QUuid> m_busy;
};

} // namespace tavrin
