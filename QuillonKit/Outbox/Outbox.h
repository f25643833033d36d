#pragma once

// The durable queue of the kit's deliveries (bug reports and weekly submissions): a row leaves
// only when its send succeeded, so a report survives a dead network, an expired token and a quit
// in the middle of an upload. The outbox has no timer and no network code: the kit drains it
// with its own send operation. Each change writes the one row it concerns; attachments are
// written once, at enqueue, and read back one row at a time, when that row's turn comes.
//
// A failed send is judged by SendVerdict: a deferral puts the row back untouched; a failure of
// the way or a gate refusal puts it back without counting and lets it wait (30 s, doubling up to
// 15 min) before it goes again; a definite 4xx parks it as failed for good (logged); any other
// error counts, and the 7th parks it.
//
// One mutex guards the rows; it is never held across a send or a write, so status queries and
// enqueues go on while a drain uploads.

#include "QuillonKit/Access/QVNGateError.h"
#include "QuillonKit/Outbox/OutboxFate.h"
#include "QuillonKit/Outbox/OutboxFiles.h"
#include "QuillonKit/Outbox/OutboxItemStatus.h"
#include "QuillonKit/Outbox/OutboxRow.h"
#include "QuillonKit/Storage/QVNStorage.h"

#include <QDateTime>
#include <QHash>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tavrin::quillon {

struct SendVerdict;

class Outbox final {
public:
    enum class DrainResult { done, needsReauth };
    // Sends one row (a copy, already marked in flight, its unsent attachments' bytes read back);
    // returns on success and throws otherwise. May be called again for the same row later.
    using Send = std::function<void(const OutboxRow&)>;

    static constexpr qint64 maxAttempts = 7;
    static constexpr std::chrono::seconds firstWait{30};
    static constexpr std::chrono::seconds longestWait{15 * 60};

    // `clock` gives the current time (the rows' creation times, the waits); the system's when empty.
    explicit Outbox(std::shared_ptr<QVNStorage> storage, std::function<QDateTime()> clock = {});

    // Queues a pending row and returns its new id. Never throws: a row the store refused is kept
    // for this run, and its fate says it is not stored.
    QString enqueue(const QString& type, const QByteArray& payload, std::vector<OutboxAttachment> attachments);
    // Rows a previous run left in flight go back to pending.
    void recoverInFlight();
    // Drops the rows parked for good, with their attachments.
    void purgeFailedPermanent();
    // Under a new sign-in, rows parked for good go once more; one the service refuses again with a
    // 4xx is dropped (logged) instead of parked. The second chance lasts for this run.
    void giveRefusedRowsAnotherTry();
    // The queue as it stands (attachments without their bytes).
    std::vector<OutboxRow> rows();
    // Absent when no row has the id: to the caller that queued it, that means sent. A row this
    // run dropped without sending it stays failed (with its gate error) for the rest of the run.
    std::optional<OutboxItemStatus> status(const QString& localId);
    std::optional<QVNGateError> gateError(const QString& localId);
    // What became of the row, with the service's words when it refused it for good.
    OutboxFate fate(const QString& localId);
    // Takes a row that was not delivered out of the queue, so that it never goes later: its
    // sender was told it was not sent. Answers what became of the row: delivered when it is gone,
    // partly delivered (and left, its attachments to go) when its report went. A row under way is
    // marked instead and the answer is absent: it leaves when its flight ends, unless that flight
    // delivered it, so a failed send never puts it back; ask again once the drain has ended.
    std::optional<OutboxFate> withdraw(const QString& localId);
    // When a waiting row may go again; absent when it may go now.
    std::optional<QDateTime> nextAttemptAt(const QString& localId);
    // Lets every waiting row go at the next drain (the network has come back).
    void retryNow();

    // Hands every pending row whose wait is over to `send`, one at a time, in queue order. A drain
    // already running makes this one return at once. Stops at a row deferred as unauthorized.
    DrainResult drain(const Send& send);

    // Called by a send as it goes: the service's id for the report, and the attachments it has
    // accepted, so that a retry sends only the rest, against the same report.
    void noteReportId(const QString& localId, const QString& reportId);
    void noteAttachmentSent(const QString& localId, qsizetype index);

private:
    struct Entry {
        OutboxRow row;
        // Bytes of attachments whose write failed: they live here for this run.
        QHash<qsizetype, QByteArray> unwritten;
        int waits = 0; // failures of the way in a row
        std::optional<QDateTime> notBefore;
        bool anotherTry = false; // refused before, sent again under a new sign-in
        bool stored = true; // false when the store refused the row or the order naming it
        bool withdrawn = false; // taken back during its flight: it leaves when the flight ends
        // Why it was parked for good, for this run: the answer's status and the service's words.
        qint64 refusalStatus = 0;
        QString refusal;
    };

    void ensureLoaded();
    Entry* find(const QString& localId);
    QStringList ids() const;
    QDateTime now() const;
    bool persistRow(const QString& localId);
    bool persistQueue();
    OutboxFate fateOf(const Entry& entry) const;
    OutboxFate fateOfAbsent(const QString& localId) const;
    // Remembers a row taken out unsent, with its fate as it stands; the mutex is held.
    OutboxFate giveUp(const Entry& entry);

    // Marks the row in flight and returns the copy to send; absent when it is not due.
    std::optional<OutboxRow> takeForSending(const QString& localId);
    void readBackAttachments(OutboxRow& copy, const QHash<qsizetype, QByteArray>& unwritten);
    DrainResult processRow(const QString& localId, const Send& send);
    void finishSent(const QString& localId);
    std::optional<OutboxRow> dropRow(const QString& localId);
    // Puts a row back as the verdict says (the mutex is held); whether it was refused again under
    // a new sign-in, to be dropped.
    bool judge(Entry& entry, const SendVerdict& verdict);
    DrainResult finishFailed(const QString& localId, const SendVerdict& verdict);

    OutboxFiles m_files;
    std::function<QDateTime()> m_clock;
    std::mutex m_mutex; // guards everything below
    std::mutex m_writeMutex; // orders writes, so the newest state of a row is written last
    bool m_loaded = false;
    bool m_draining = false;
    std::vector<Entry> m_entries;
    // Rows dropped unsent this run, with the gate error they carried and what their fate was.
    QHash<QString, std::optional<QString>> m_givenUp;
    QHash<QString, OutboxFate> m_givenUpFates;
};

} // namespace tavrin::quillon
