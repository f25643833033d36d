/*
 * Keeps rows to be sent in memory and on disk, and sends them one after another. enqueue() stores
 * a row; drain() leads each pending row through takeForSending(), the caller's `send`, and then
 * finishSent() or finishFailed(), where judge() picks a retry, a wait or the end. Rows that end
 * unsent leave a trace in m_givenUp, because an id found nowhere counts as delivered. m_mutex
 * guards the rows and m_writeMutex the writing of rows and queue; where both are held,
 * m_writeMutex is taken first.
 */
#include "QuillonKit/Outbox/Outbox.h"

#include "QuillonKit/KitStateLog.h"
#include "QuillonKit/Outbox/SendVerdict.h"
#include "common/Dates.h"

#include <QUuid>

#include <algorithm>

namespace tavrin::quillon {

namespace {

std::optional<OutboxItemStatus> statusOf(OutboxRowState state)
{
    switch (state) {
    case OutboxRowState::pending:
        return OutboxItemStatus::pending;
    case OutboxRowState::inFlight:
        return OutboxItemStatus::uploading;
    case OutboxRowState::failedPermanent:
        return OutboxItemStatus::failed;
    }
    return std::nullopt;
}

QDateTime systemNow()
{
    return QDateTime::currentDateTimeUtc();
}

// The report itself was taken; only attachments may still be missing.
bool reportWent(const OutboxRow& row)
{
    return row.reportId && row.state != OutboxRowState::failedPermanent;
}

} // namespace

// Without a clock, both the store and the outbox use the system's time in UTC.
Outbox::Outbox(std::shared_ptr<QVNStorage> storage, std::function<QDateTime()> clock)
    : m_files(std::move(storage), clock ? clock : systemNow), m_clock(clock ? std::move(clock) : systemNow)
{
}

QDateTime Outbox::now() const
{
    return m_clock();
}

// Call with m_mutex held. Loads the stored rows on first use; waits between tries are not part of
// a row, so a loaded pending row may go at once.
void Outbox::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    for (OutboxRow& row : m_files.load())
        m_entries.push_back(Entry{std::move(row), {}, 0, std::nullopt});
}

// Call with m_mutex held and drop the pointer when the lock ends, since adding or erasing rows can
// move the entries.
Outbox::Entry* Outbox::find(const QString& localId)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& entry) { return entry.row.localId == localId; });
    return found == m_entries.end() ? nullptr : &*found;
}

QStringList Outbox::ids() const
{
    QStringList ids;
    for (const Entry& entry : m_entries)
        ids << entry.row.localId;
    return ids;
}

bool Outbox::persistRow(const QString& localId)
{
    // Held from the copy to the end of the write: otherwise an older copy could reach the disk
    // after a newer one and bring back a past state. m_mutex is held only for the copy, so readers
    // do not wait for the disk.
    std::lock_guard writing(m_writeMutex);
    std::optional<OutboxRow> row;
    {
        std::lock_guard lock(m_mutex);
        if (const Entry* entry = find(localId))
            row = entry->row;
    }
    // A row that has left the queue meanwhile needs no write and counts as success.
    return !row || m_files.writeRow(*row);
}

bool Outbox::persistQueue()
{
    std::lock_guard writing(m_writeMutex);
    QStringList order;
    {
        std::lock_guard lock(m_mutex);
        order = ids();
    }
    return m_files.writeQueue(order);
}

QString Outbox::enqueue(const QString& type, const QByteArray& payload, std::vector<OutboxAttachment> attachments)
{
    {
        std::lock_guard lock(m_mutex);
        // Loading comes before the append, so that stored rows stay ahead of the new one.
        ensureLoaded();
    }
    Entry entry;
    entry.row.localId = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    entry.row.type = type;
    entry.row.payload = payload;
    entry.row.createdAt = dates::toIso8601(now());
    // The bytes go to the store once, before the row that names them.
    for (qsizetype i = 0; i < qsizetype(attachments.size()); ++i) {
        OutboxAttachment& attachment = attachments[size_t(i)];
        // The size is kept in the row because the bytes are cleared below; readBackAttachments()
        // compares the file with it. Bytes that could not be written stay in memory in `unwritten`
        // and can still be sent during this run.
        attachment.byteCount = attachment.data.size();
        attachment.sent = false;
        if (!m_files.writeAttachment(entry.row.localId, i, attachment.data))
            entry.unwritten.insert(i, attachment.data);
        attachment.data.clear();
    }
    if (!attachments.empty())
        entry.row.attachments = std::move(attachments);
    const QString localId = entry.row.localId;
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(std::move(entry));
    }
    const bool rowWritten = persistRow(localId);
    // persistQueue() stands first so that it runs even when the row's write failed.
    const bool stored = persistQueue() && rowWritten;
    if (!stored) {
        std::lock_guard lock(m_mutex);
        // Looked up again, as the row may have been sent or withdrawn since the lock was released.
        // The mark makes fate() answer notStored; the row still goes out from memory.
        if (Entry* entry = find(localId))
            entry->stored = false;
    }
    return localId;
}

// Puts rows left in flight by an earlier run back to pending, since drain() picks up only pending
// ones. It cannot tell them from a row being sent right now, so it belongs before a drain, not
// beside one.
void Outbox::recoverInFlight()
{
    QStringList changed;
    {
        std::lock_guard lock(m_mutex);
        ensureLoaded();
        for (Entry& entry : m_entries) {
            if (entry.row.state == OutboxRowState::inFlight) {
                entry.row.state = OutboxRowState::pending;
                changed << entry.row.localId;
            }
        }
    }
    for (const QString& id : changed)
        persistRow(id);
}

void Outbox::purgeFailedPermanent()
{
    std::vector<OutboxRow> purged;
    {
        std::lock_guard lock(m_mutex);
        ensureLoaded();
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->row.state == OutboxRowState::failedPermanent) {
                // Noted before the row is moved out, while its id is still readable. From then on
                // status() answers failed for it from this note.
                m_givenUp.insert(it->row.localId, it->row.gateError);
                purged.push_back(std::move(it->row));
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (purged.empty())
        return;
    // The queue is written before the files go, so that it does not name rows whose files are
    // already removed.
    persistQueue();
    for (const OutboxRow& row : purged) {
        qCInfo(lcKitState).noquote() << "Outbox: dropped the refused row" << row.localId << "(" << row.type << ")";
        m_files.removeRow(row);
    }
}

// Gives refused rows one more round. `anotherTry` makes judge() end the row at the next rejection.
// The attempts are not reset: a row already at maxAttempts is failed again after one more counted
// failure.
void Outbox::giveRefusedRowsAnotherTry()
{
    QStringList revived;
    {
        std::lock_guard lock(m_mutex);
        ensureLoaded();
        for (Entry& entry : m_entries) {
            if (entry.row.state != OutboxRowState::failedPermanent)
                continue;
            entry.row.state = OutboxRowState::pending;
            entry.anotherTry = true;
            entry.waits = 0;
            entry.notBefore.reset();
            revived << entry.row.localId;
        }
    }
    for (const QString& id : revived) {
        qCInfo(lcKitState).noquote() << "Outbox: the refused row" << id << "goes once more under the new sign-in";
        persistRow(id);
    }
}

std::vector<OutboxRow> Outbox::rows()
{
    std::lock_guard lock(m_mutex);
    ensureLoaded();
    std::vector<OutboxRow> rows;
    for (const Entry& entry : m_entries)
        rows.push_back(entry.row);
    return rows;
}

std::optional<OutboxItemStatus> Outbox::status(const QString& localId)
{
    std::lock_guard lock(m_mutex);
    ensureLoaded();
    const Entry* entry = find(localId);
    // No answer means that the row is neither queued nor given up, as after a delivery.
    if (!entry)
        return m_givenUp.contains(localId) ? std::optional(OutboxItemStatus::failed) : std::nullopt;
    return statusOf(entry->row.state);
}

std::optional<QVNGateError> Outbox::gateError(const QString& localId)
{
    std::lock_guard lock(m_mutex);
    ensureLoaded();
    const Entry* entry = find(localId);
    const std::optional<QString> raw = entry ? entry->row.gateError : m_givenUp.value(localId);
    return raw ? gateErrors::fromRawValue(*raw) : std::nullopt;
}

// The order of the checks is the ranking: a final rejection hides the rest, and a gate error comes
// before a report already taken. A row with both a report id and a gate error is therefore
// refused, not partlyDelivered.
OutboxFate Outbox::fateOf(const Entry& entry) const
{
    using Kind = OutboxFate::Kind;
    const OutboxRow& row = entry.row;
    if (row.state == OutboxRowState::failedPermanent)
        return OutboxFate{Kind::rejected, std::nullopt, entry.refusalStatus, entry.refusal};
    if (row.gateError)
        return OutboxFate{Kind::refused, gateErrors::fromRawValue(*row.gateError), 0, {}};
    if (row.reportId)
        return OutboxFate{Kind::partlyDelivered, std::nullopt, 0, {}};
    return OutboxFate{entry.stored ? Kind::waiting : Kind::notStored, std::nullopt, 0, {}};
}

// An id that is neither queued nor given up counts as delivered, and so would one that was never
// queued; ask only for ids that enqueue() returned. Rows dropped by purgeFailedPermanent() have no
// recorded fate and get a plain rejection with status 0.
OutboxFate Outbox::fateOfAbsent(const QString& localId) const
{
    if (m_givenUp.contains(localId))
        return m_givenUpFates.value(localId, OutboxFate{OutboxFate::Kind::rejected, std::nullopt, 0, {}});
    return OutboxFate{OutboxFate::Kind::delivered, std::nullopt, 0, {}};
}

OutboxFate Outbox::fate(const QString& localId)
{
    std::lock_guard lock(m_mutex);
    ensureLoaded();
    if (const Entry* entry = find(localId))
        return fateOf(*entry);
    return fateOfAbsent(localId);
}

// Call with m_mutex held and before dropRow(): the fate is worked out from the live entry, and
// without the note the missing row would look delivered.
OutboxFate Outbox::giveUp(const Entry& entry)
{
    const OutboxFate fate = fateOf(entry);
    m_givenUp.insert(entry.row.localId, entry.row.gateError);
    m_givenUpFates.insert(entry.row.localId, fate);
    return fate;
}

// Takes a row back if it has not gone. An absent row gives its known fate, an idle unsent one is
// dropped with the fate it had, and one whose report was taken stays queued for its attachments.
// No value means that a send is under way and its end decides.
std::optional<OutboxFate> Outbox::withdraw(const QString& localId)
{
    OutboxFate fate;
    bool underWay = false;
    {
        std::lock_guard lock(m_mutex);
        ensureLoaded();
        Entry* entry = find(localId);
        if (!entry)
            return fateOfAbsent(localId);
        // A row in flight while no drain runs was left so by an earlier run: nothing sends it.
        underWay = entry->row.state == OutboxRowState::inFlight && m_draining;
        // Only marked here, because the send works on its own copy and cannot be called back.
        // finishFailed() acts on the mark; after a success the row is dropped as delivered.
        if (underWay)
            entry->withdrawn = true;
        else if (reportWent(entry->row))
            return OutboxFate{OutboxFate::Kind::partlyDelivered, std::nullopt, 0, {}};
        else
            fate = giveUp(*entry);
    }
    if (underWay) {
        qCInfo(lcKitState).noquote() << "Outbox: the row" << localId
                                     << "is withdrawn once its send under way ends, unless that delivers it";
        return std::nullopt;
    }
    qCInfo(lcKitState).noquote() << "Outbox: withdrew the unsent row" << localId;
    dropRow(localId);
    return fate;
}

std::optional<QDateTime> Outbox::nextAttemptAt(const QString& localId)
{
    std::lock_guard lock(m_mutex);
    ensureLoaded();
    const Entry* entry = find(localId);
    if (!entry || !entry->notBefore || *entry->notBefore <= now())
        return std::nullopt;
    return entry->notBefore;
}

// Clears the times but not `waits`, so the next wait goes on growing from where it was. It sends
// nothing itself; the next drain() finds the rows due.
void Outbox::retryNow()
{
    std::lock_guard lock(m_mutex);
    for (Entry& entry : m_entries)
        entry.notBefore.reset();
}

// Saved at once, so that a later try, even after a restart, gets a row that carries the report id.
void Outbox::noteReportId(const QString& localId, const QString& reportId)
{
    {
        std::lock_guard lock(m_mutex);
        Entry* entry = find(localId);
        if (!entry)
            return;
        entry->row.reportId = reportId;
    }
    persistRow(localId);
}

void Outbox::noteAttachmentSent(const QString& localId, qsizetype index)
{
    {
        std::lock_guard lock(m_mutex);
        Entry* entry = find(localId);
        // An unknown row or an index outside the list is ignored. Once marked, an attachment is
        // skipped by readBackAttachments() on the next try.
        if (!entry || !entry->row.attachments || index < 0 || index >= qsizetype(entry->row.attachments->size()))
            return;
        (*entry->row.attachments)[size_t(index)].sent = true;
    }
    persistRow(localId);
}

// One drain at a time: a second call returns `done` at once without sending. The ids are gathered
// up front, so rows added during the run wait for the next drain.
Outbox::DrainResult Outbox::drain(const Send& send)
{
    QStringList pending;
    {
        std::lock_guard lock(m_mutex);
        if (m_draining)
            return DrainResult::done;
        m_draining = true;
        ensureLoaded();
        for (const Entry& entry : m_entries)
            if (entry.row.state == OutboxRowState::pending)
                pending << entry.row.localId;
    }
    DrainResult result = DrainResult::done;
    for (const QString& id : pending) {
        try {
            result = processRow(id, send);
        } catch (...) {
            // The flag must fall here too; left set, it would make later drains return without
            // sending.
            std::lock_guard lock(m_mutex);
            m_draining = false;
            throw;
        }
        // The remaining rows stay pending. As the loop ends here, a needsReauth cannot be
        // overwritten by a later row's result.
        if (result == DrainResult::needsReauth)
            break;
    }
    std::lock_guard lock(m_mutex);
    m_draining = false;
    return result;
}

std::optional<OutboxRow> Outbox::takeForSending(const QString& localId)
{
    std::optional<OutboxRow> copy;
    QHash<qsizetype, QByteArray> unwritten;
    {
        std::lock_guard lock(m_mutex);
        Entry* entry = find(localId);
        // Checked again because the list of ids may be stale: the row can have been withdrawn
        // since, or its wait may still run.
        if (!entry || entry->row.state != OutboxRowState::pending || (entry->notBefore && *entry->notBefore > now()))
            return std::nullopt;
        entry->row.state = OutboxRowState::inFlight;
        copy = entry->row;
        unwritten = entry->unwritten;
    }
    // The in-flight state reaches the disk before the send begins, so that a crash in between
    // leaves a row recoverInFlight() can find.
    persistRow(localId);
    readBackAttachments(*copy, unwritten);
    return copy;
}

void Outbox::readBackAttachments(OutboxRow& copy, const QHash<qsizetype, QByteArray>& unwritten)
{
    if (!copy.attachments)
        return;
    for (qsizetype i = 0; i < qsizetype(copy.attachments->size()); ++i) {
        OutboxAttachment& attachment = (*copy.attachments)[size_t(i)];
        if (attachment.sent)
            continue;
        // Bytes that never reached the disk come from memory, the others from the store.
        std::optional<QByteArray> bytes = unwritten.contains(i) ? std::optional(unwritten.value(i))
                                                                : m_files.readAttachment(copy.localId, i);
        // A file of the wrong size counts as lost: with 2048 bytes noted and 1500 read, the
        // attachment gets no data. Its name is put on the copy, and the send goes ahead without
        // it.
        if (bytes && bytes->size() == attachment.byteCount) {
            attachment.data = std::move(*bytes);
            continue;
        }
        qCWarning(lcKitState).noquote() << "Outbox: the attachment" << attachment.fileName << "of" << copy.localId
                                        << "is lost";
        copy.lostAttachments.push_back(attachment.fileName);
    }
}

// What `send` throws is taken as the row's verdict and does not end the drain. finishSent() stands
// outside the try, so trouble while clearing up is not mistaken for a failed send.
Outbox::DrainResult Outbox::processRow(const QString& localId, const Send& send)
{
    std::optional<OutboxRow> copy = takeForSending(localId);
    if (!copy)
        return DrainResult::done;
    try {
        send(*copy);
    } catch (...) {
        copy.reset(); // the attachments' bytes go before the next row's come
        return finishFailed(localId, SendVerdict::of(std::current_exception()));
    }
    finishSent(localId);
    return DrainResult::done;
}

void Outbox::finishSent(const QString& localId)
{
    // No trace is left in m_givenUp, and that is what makes the fate read delivered.
    dropRow(localId);
}

std::optional<OutboxRow> Outbox::dropRow(const QString& localId)
{
    std::optional<OutboxRow> removed;
    {
        std::lock_guard lock(m_mutex);
        const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                        [&](const Entry& entry) { return entry.row.localId == localId; });
        if (found == m_entries.end())
            return std::nullopt;
        removed = std::move(found->row);
        m_entries.erase(found);
    }
    // The order first: a row it no longer names is gone, whatever of its files is left.
    persistQueue();
    m_files.removeRow(*removed);
    return removed;
}

// Call with m_mutex held. Applies the verdict to the row and returns true only for a repeated
// rejection, where the row is left pending and the caller must drop it.
bool Outbox::judge(Entry& entry, const SendVerdict& verdict)
{
    using Kind = SendVerdict::Kind;
    OutboxRow& row = entry.row;
    row.lastError = verdict.errorText;
    row.state = OutboxRowState::pending;
    switch (verdict.kind) {
    // A missing or refused session is not the row's fault: no attempt is counted and no wait is
    // set.
    case Kind::deferNoSession:
    case Kind::deferUnauthorized:
        break;
    case Kind::waitAndRetry: {
        row.gateError = verdict.gate ? std::optional(gateErrors::rawValue(*verdict.gate)) : std::nullopt;
        entry.waits = std::min(entry.waits + 1, 16);
        // The wait doubles: one firstWait, then 2, 4 and 8 times it, up to 1024 times from the
        // eleventh on, and never more than longestWait. The cap on the shift keeps the number from
        // overflowing.
        const auto wait = std::min<std::chrono::seconds>(firstWait * (1 << std::min(entry.waits - 1, 10)), longestWait);
        entry.notBefore = now().addSecs(wait.count());
        break;
    }
    case Kind::counted:
    case Kind::rejected:
        row.gateError.reset();
        row.attempts += 1;
        entry.waits = 0;
        entry.notBefore.reset();
        if (verdict.kind == Kind::rejected && entry.anotherTry)
            return true;
        // A rejection ends the row at once, a counted failure only when the attempts reach
        // maxAttempts. Only a rejection has a status code to keep; otherwise it is 0 with the
        // error text as reason.
        if (verdict.kind == Kind::rejected || row.attempts >= maxAttempts) {
            row.state = OutboxRowState::failedPermanent;
            entry.refusalStatus = verdict.kind == Kind::rejected ? verdict.statusCode : 0;
            entry.refusal = verdict.kind == Kind::rejected ? verdict.reason : verdict.errorText;
            qCWarning(lcKitState).noquote() << "Outbox: the row" << row.localId << "is refused for good after"
                                            << row.attempts << "attempts:" << verdict.errorText;
        }
        break;
    }
    return false;
}

Outbox::DrainResult Outbox::finishFailed(const QString& localId, const SendVerdict& verdict)
{
    bool refusedAgain = false;
    bool withdrawn = false;
    {
        std::lock_guard lock(m_mutex);
        Entry* entry = find(localId);
        if (!entry)
            return DrainResult::done;
        refusedAgain = judge(*entry, verdict);
        // Taken back during this flight, which failed: it never goes again, unless its report went.
        if (entry->withdrawn && !refusedAgain) {
            entry->withdrawn = false;
            // Asked after judge(), which may just have failed the row for good: then even a row
            // with a report id is given up, with the fate rejected. A row whose report went stays
            // for its attachments.
            withdrawn = !reportWent(entry->row);
            if (withdrawn)
                giveUp(*entry);
        }
    }
    const DrainResult result = verdict.kind == SendVerdict::Kind::deferUnauthorized ? DrainResult::needsReauth
                                                                                    : DrainResult::done;
    if (withdrawn) {
        qCInfo(lcKitState).noquote() << "Outbox: withdrew the row" << localId << "after its failed send";
        dropRow(localId);
        return result;
    }
    if (refusedAgain) {
        qCWarning(lcKitState).noquote() << "Outbox: dropped the row" << localId
                                        << "refused again under the new sign-in:" << verdict.errorText;
        {
            std::lock_guard lock(m_mutex);
            // Noted before dropRow(), or a fate() call in between would find the row gone and
            // answer delivered.
            m_givenUp.insert(localId, std::nullopt);
            m_givenUpFates.insert(
                localId, OutboxFate{OutboxFate::Kind::rejected, std::nullopt, verdict.statusCode, verdict.reason});
        }
        dropRow(localId);
        return DrainResult::done;
    }
    // Writes what judge() decided, replacing the in-flight state on disk.
    persistRow(localId);
    return result;
}

} // namespace tavrin::quillon
