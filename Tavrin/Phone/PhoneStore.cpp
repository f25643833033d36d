/*
 * Runs the exchange with the phone as a series of passes over a shared record store. A pass
 * fetches new records, stores or defers them, applies the phone's requests, carries out deletions,
 * writes results back and publishes a snapshot; endPass() then sets the timer for the next.
 * install() must have supplied the records and files before a pass can do anything. Blocking work
 * runs on the IO pool with copies of what it needs, while members are touched between the waits.
 * Chats are answered beside the pass, and an answer that could not be written is tried again by a
 * later one.
 */
#include "Tavrin/Phone/PhoneStore.h"

#include "Tavrin/Callouts/CalloutRequests.h"
#include "Tavrin/Callouts/ZurufRouter.h"
#include "Tavrin/Chat/ChatKnowledge.h"
#include "Tavrin/Phone/PhoneAccount.h"
#include "Tavrin/Phone/PhoneLog.h"
#include "Tavrin/Phone/PhoneRequests.h"
#include "Tavrin/Phone/PhoneSnapshot.h"
#include "Tavrin/Phone/RecordStoreError.h"
#include "Tavrin/Phone/RemoteOrderStore.h"
#include "Tavrin/Phone/RemoteOrders.h"
#include "Tavrin/Phone/WebDavRecordStore.h"
#include "Tavrin/Phone/WhichMacTakes.h"
#include "Tavrin/Phone/WriteBackTexts.h"
#include "Tavrin/ReadModel/CalloutDraft.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/AtomicFile.h"
#include "common/Locations.h"
#include "common/RunOnIoPool.h"
#include "common/Uuid.h"
#include "common/WibbeltLogger.h"

#include <QCoro/QCoroTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSysInfo>

#include <algorithm>
#include <chrono>

namespace tavrin {

namespace {

// Seconds between the end of one pass and the start of the next; the short one applies for a while
// after a phone chat was taken.
constexpr std::chrono::seconds normalInterval{15};
constexpr std::chrono::seconds fastInterval{3};

void log(QtMsgType type, const QString& message)
{
    WibbeltLogger::write(lcPhone(), type, message);
}

QString failureText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

bool holds(const CalloutRequests& callouts, const QUuid& id)
{
    return std::any_of(callouts.reading().list().finds().begin(), callouts.reading().list().finds().end(),
                       [&id](const Find& find) { return find.id == id; });
}

bool isVoiceMemo(const ZurufIncoming& item)
{
    return item.text.trimmed().isEmpty() && item.hasAudio;
}

} // namespace

// What handleItem() reports back to its pass. Once `allStored` is false the change token is not
// saved and the next fetch starts from the old one; `takenBack` names the records whose deferral
// ran out, which are taken without asking again who should.
struct PhoneStore::Pass {
    bool allStored = true;
    QSet<QUuid> takenBack;
};

PhoneStore::Files PhoneStore::Files::inSupportFolder()
{
    return {ZurufCloudSync::tokenPath(), ZurufCloudSync::deferredPath(), ZurufCloudSync::macIdPath(),
            ZurufCloudSync::mediaFolder(),
            locations::supportFile(QStringLiteral("zuruf-deletes"), QStringLiteral(".json"))};
}

PhoneStore::PhoneStore(WibbeltStore& store, CalloutRequests& callouts)
    : m_store(store), m_callouts(callouts), m_clock([&store] { return store.now(); })
{
}

PhoneStore::~PhoneStore() = default;

// Switches to a store and loads what earlier runs left in the files: this computer's id, the
// deferred records and the deletions still owed. It must come before startZurufCloudSync(), which
// starts no timer without a store.
void PhoneStore::install(std::shared_ptr<RecordStore> records, Files files, Clock clock, QString hostName)
{
    m_records = std::move(records);
    m_files = std::move(files);
    m_clock = std::move(clock);
    m_hostName = ZurufCloudSync::hostName(hostName);
    m_macId = ZurufCloudSync::macID(m_files.macId);
    m_zurufCloudDeferred = ZurufCloudSync::loadDeferred(m_files.deferred);
    // Emptied first, as a missing or unreadable file adds nothing and ids from an earlier
    // installation would otherwise remain.
    m_zurufCloudPendingDeletes.clear();
    if (const std::optional<QByteArray> bytes = files::readAll(m_files.deletes, files::cap::record,
                                                               files::Links::refuse)) {
        for (const QJsonValue& id : QJsonDocument::fromJson(*bytes).array()) {
            if (const std::optional<QUuid> parsed = uuids::fromText(id.toString()))
                m_zurufCloudPendingDeletes.insert(*parsed);
        }
    }
}

void PhoneStore::savePendingDeletes() const
{
    QJsonArray ids;
    for (const QUuid& id : m_zurufCloudPendingDeletes)
        ids.append(uuids::toText(id));
    // A deletion asked for survives a restart; a failed write leaves the earlier list.
    (void)files::writeAtomically(m_files.deletes, QJsonDocument(ids).toJson(QJsonDocument::Compact));
}

QCoro::Task<> PhoneStore::applyRequests(std::vector<ZurufRequest> requests)
{
    // The object may be destroyed while a coroutine waits. After a wait this guarded pointer is
    // looked at, and members are used again only if it still stands; any new wait ahead of a
    // member's use needs the same check.
    QPointer self(this);
    // Cards past their time go first, so that a late answer does not meet a card that should have
    // lapsed.
    if (RemoteOrderStore* orders = m_store.findSlice<RemoteOrderStore>())
        orders->expireRemoteCards(now());
    for (const ZurufRequest& request : requests) {
        // Another computer holds the callout: the request stays on the record for it.
        if (!holds(m_callouts, request.id))
            continue;
        bool card = false;
        if (RemoteOrderStore* orders = m_store.findSlice<RemoteOrderStore>()) {
            QCoro::Task<bool> answering = orders->answerRemoteCard(request, now());
            card = co_await answering;
            if (!self)
                co_return;
        }
        // Forgetting the last sent state makes writeBack() send this callout again even if its
        // signature is unchanged.
        m_zurufCloudPushed.remove(request.id);
        if (!card && request.action == QLatin1String("delete")) {
            // The whole record goes with the pending deletions.
            co_await dropLocalCopy(request.id);
            if (!self)
                co_return;
            m_zurufCloudPendingDeletes.insert(request.id);
            savePendingDeletes();
            continue;
        }
        if (!card)
            PhoneRequests::apply(m_callouts, request, now());
        // A request that could not be cleared is fetched and applied again; each is idempotent.
        auto clear = [records = m_records, id = request.id] {
            try {
                ZurufCloudSync::clearRequest(*records, id, {});
            } catch (const RecordStoreError&) {
            }
        };
        co_await runOnIoPool(std::move(clear));
        if (!self)
            co_return;
    }
    if (requests.empty())
        co_return;
    // The changes queued above have had their turn before the list is read again.
    co_await QCoro::sleepFor(std::chrono::milliseconds(300));
    if (!self)
        co_return;
    QCoro::Task<> loading = m_callouts.capture().reloadCallouts();
    co_await loading;
}

QCoro::Task<> PhoneStore::deletePending()
{
    QPointer self(this);
    // A copy, because the set shrinks in the loop and may change during a wait.
    const QList<QUuid> ids = m_zurufCloudPendingDeletes.values();
    for (const QUuid& id : ids) {
        auto remove = [records = m_records, id] {
            const QString name = uuids::toText(id);
            try {
                // Fetched just before the removal for its current etag, which goes along with the
                // delete. A failure other than a missing record keeps the id for the next pass.
                const StoredRecord record = records->fetch(name, {});
                records->remove(name, record.etag, {});
                return true;
            } catch (const RecordStoreError& error) {
                return error.code() == RecordStoreError::Code::unknownItem; // gone already
            }
        };
        const bool deleted = co_await runOnIoPool(std::move(remove));
        if (!self)
            co_return;
        if (deleted)
            m_zurufCloudPendingDeletes.remove(id);
    }
    if (!ids.isEmpty())
        savePendingDeletes();
}

QCoro::Task<> PhoneStore::startWithAccount()
{
    QPointer self(this);
    auto read = [] { return PhoneAccount::read(Defaults::standard()); };
    const std::optional<PhoneAccount> account = co_await runOnIoPool(std::move(read));
    if (!self)
        co_return;
    m_account = account;
    auto open = [account]() -> std::shared_ptr<RecordStore> {
        return account ? account->open(*Keychain::shared()) : nullptr;
    };
    std::shared_ptr<RecordStore> records;
    try {
        // A store that cannot be opened is logged and leaves `records` empty; nothing is
        // installed, and the start below then reports the state as it is.
        records = co_await runOnIoPool(std::move(open));
    } catch (const std::exception& error) {
        log(QtWarningMsg, QStringLiteral("Callout sync: ") + failureText(error));
    }
    if (!self)
        co_return;
    if (records)
        install(
            std::move(records), Files::inSupportFolder(), [this] { return m_store.now(); },
            QSysInfo::machineHostName());
    startZurufCloudSync();
}

// Gives back nothing on success and otherwise a text saying what failed. The address is checked
// before anything is written, and the running exchange changes over only once settings and
// password are both kept.
QCoro::Task<std::optional<QString>> PhoneStore::saveAccount(QString address, QString user, QString password)
{
    QPointer self(this);
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (const std::optional<QString> refused = WebDavRecordStore::refusal(url))
        co_return refused;
    auto keep = [url, user, password]() -> std::optional<QString> {
        Defaults defaults = Defaults::standard();
        try {
            if (!defaults.setValue(PhoneAccount::addressKey, url.toString())
                || !defaults.setValue(PhoneAccount::userKey, user))
                return QStringLiteral("The settings could not be written.");
        } catch (const std::exception& error) {
            return failureText(error);
        }
        const PhoneAccount account{url, user};
        const KeychainResult written = Keychain::shared()->write(account.passwordItem(), password.toUtf8());
        if (!written)
            return written.error();
        return std::nullopt;
    };
    const std::optional<QString> failure = co_await runOnIoPool(std::move(keep));
    if (!self || failure)
        co_return failure;
    m_account = PhoneAccount{url, user};
    install(
        std::make_shared<WebDavRecordStore>(url, user, password), Files::inSupportFolder(),
        [this] { return m_store.now(); }, QSysInfo::machineHostName());
    startZurufCloudSync();
    co_return std::nullopt;
}

void PhoneStore::startZurufCloudSync()
{
    log(QtInfoMsg,
        QStringLiteral("Callout sync: ")
            + (available() ? QStringLiteral("on") : QStringLiteral("off (no phone sync account is set up)")));
    // With a timer already there, a changed account needs nothing more: the next pass uses the
    // store that install() put in.
    if (!available() || m_timer)
        return;
    m_timer = new QTimer(this);
    // Fires once and is set again by endPass(), so the wait counts from the end of a pass and a
    // slow one is not overtaken.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { syncZurufCloud(); });
    m_timer->start(0);
}

std::optional<std::chrono::milliseconds> PhoneStore::nextWait() const
{
    // While a pass runs the timer is idle and the answer is empty. Otherwise the value is the full
    // interval, not the time left.
    if (!m_timer || !m_timer->isActive())
        return std::nullopt;
    return m_timer->intervalAsDuration();
}

void PhoneStore::scheduleNext()
{
    if (!m_timer)
        return;
    const bool fast = m_zurufFastUntil.isValid() && m_zurufFastUntil > now();
    m_timer->start(fast ? fastInterval : normalInterval);
}

QCoro::Task<> PhoneStore::syncZurufCloud()
{
    if (!available() || m_zurufCloudSyncing)
        co_return;
    // Only endPass() clears this flag. A way out that leaves the object alive must go through it,
    // or no further pass would ever start.
    m_zurufCloudSyncing = true;
    QPointer self(this);
    const std::shared_ptr<RecordStore> records = m_records;
    ZurufCloudSync::Fetched fetched;
    try {
        auto fetch = [records, token = m_files.token, media = m_files.media, before = m_notTaken] {
            return ZurufCloudSync::fetchNew(*records, ZurufCloudSync::loadToken(token), media, {}, before);
        };
        fetched = co_await runOnIoPool(std::move(fetch));
    } catch (const std::exception& error) {
        if (self)
            endPass(failureText(error));
        co_return;
    }
    if (!self)
        co_return;
    m_notTaken = fetched.notTaken;

    Pass pass;
    std::vector<ZurufIncoming> items = fetched.incoming;
    const QList<QUuid> deferredIds = m_zurufCloudDeferred.keys();
    for (const QUuid& id : deferredIds) {
        // A deferred record is left to the other computers for takeBackSeconds. After that it
        // leaves the list, is looked up once more, and joins this pass only if stillNew() returns
        // it.
        if (m_zurufCloudDeferred.value(id).msecsTo(now()) <= takeBackSeconds * 1000)
            continue;
        m_zurufCloudDeferred.remove(id);
        auto again = [records, id, media = m_files.media] { return ZurufCloudSync::stillNew(*records, id, media, {}); };
        const std::optional<ZurufIncoming> item = co_await runOnIoPool(std::move(again));
        if (!self)
            co_return;
        if (item) {
            items.push_back(*item);
            pass.takenBack.insert(item->id);
        }
    }
    for (const ZurufIncoming& item : items) {
        co_await handleItem(pass, item, pass.takenBack.contains(item.id));
        if (!self)
            co_return;
    }

    // After the new items, so a request about a callout that arrived in this same pass already
    // finds it here; the deletions follow, so those just asked for go out at once.
    co_await applyRequests(fetched.requests);
    if (!self)
        co_return;
    co_await deletePending();
    if (!self)
        co_return;
    // With the old token kept, the next fetch brings the same records again. Those stored already
    // are passed over by handleItem(), so only the missing ones are tried anew.
    if (pass.allStored)
        ZurufCloudSync::saveToken(m_files.token, fetched.token);
    else
        log(QtCriticalMsg,
            QStringLiteral("Callout sync: a callout could not be stored — fetched again on the next sync"));

    co_await writeChatAnswers();
    if (!self)
        co_return;
    co_await writeBack();
    if (!self)
        co_return;
    try {
        // Comes last so that the snapshot shows what this pass changed. If it fails, a token saved
        // above stays saved, so the records are not fetched a second time, and the deferrals are
        // still written.
        co_await publish();
    } catch (const std::exception& error) {
        if (self) {
            ZurufCloudSync::saveDeferred(m_files.deferred, m_zurufCloudDeferred, now());
            endPass(failureText(error));
        }
        co_return;
    }
    if (!self)
        co_return;
    // The error still holds the outcome of the pass before, so this is logged on the first success
    // and after a failure, not every 15 seconds.
    if (m_zurufCloudError || !m_zurufCloudLoggedOK)
        log(QtInfoMsg, QStringLiteral("Callout sync: sync ok (%1 new)").arg(fetched.incoming.size()));
    m_zurufCloudLoggedOK = true;
    ZurufCloudSync::saveDeferred(m_files.deferred, m_zurufCloudDeferred, now());
    endPass(std::nullopt);
}

void PhoneStore::endPass(const std::optional<QString>& failure)
{
    m_zurufCloudError = failure;
    if (failure)
        log(QtInfoMsg, QStringLiteral("Callout sync: ") + *failure);
    // Cleared before the timer is set and the signal goes out, so a pass started from either is
    // not turned away.
    m_zurufCloudSyncing = false;
    ++m_passes;
    scheduleNext();
    Q_EMIT passEnded();
}

QCoro::Task<> PhoneStore::handleItem(Pass& pass, ZurufIncoming item, bool takenBack)
{
    QPointer self(this);
    // A record fetched again because another one failed is already here and needs nothing more.
    if (holds(m_callouts, item.id))
        co_return;
    if (item.type == QStringLiteral("chat")) {
        bool take = takenBack;
        if (!take) {
            QCoro::Task<bool> deciding = shouldTakeChat(item);
            take = co_await deciding;
            if (!self)
                co_return;
        }
        if (take)
            answerPhoneChat(item);
        else
            m_zurufCloudDeferred.insert(item.id, now());
        co_return;
    }
    if (!takenBack) {
        const bool take = co_await shouldTake(item);
        if (!self)
            co_return;
        if (!take) {
            m_zurufCloudDeferred.insert(item.id, now());
            co_return;
        }
    }
    if (isVoiceMemo(item)) {
        // Without a local recording or a transcript the memo is not stored, and the pass keeps its
        // old token so that it comes round again.
        if (!item.audioPath) {
            pass.allStored = false;
            co_return;
        }
        QCoro::Task<std::optional<QString>> transcribing = m_callouts.capture().transcribeVoiceMemo(
            item.id, *item.audioPath, now());
        const std::optional<QString> text = co_await transcribing;
        if (!self)
            co_return;
        if (!text) {
            pass.allStored = false;
            co_return;
        }
        item.text = *text;
    }
    CalloutDraft draft;
    draft.text = item.text;
    draft.source = item.source;
    draft.type = item.type ? enumFromString<ZurufType>(*item.type) : std::nullopt;
    for (const FolderCache& project : m_store.state().cachedFolders) {
        if (item.projectPath && project.path == *item.projectPath)
            draft.project = project.path;
    }
    draft.place = item.place;
    draft.photoPath = item.photoPath;
    // The record's own id becomes the callout's, which ties holds(), the claim and the write-back
    // to the same record.
    draft.id = item.id;
    draft.capturedAt = item.capturedAt;
    draft.link = item.link;
    // A text is an order only when it names one of the projects (or needs none); a thought that
    // merely begins like one ("Stop using Redux in Kiosk") is stored as a callout.
    bool spokenOrder = false;
    if (ZurufCloudSync::phoneSources().contains(item.source)) {
        if (const std::optional<ParsedOrder> order = RemoteOrders::parse(item.text))
            spokenOrder = order->rest.isEmpty()
                || RemoteOrders::resolve(order->rest, m_callouts.reading().routing().zurufCandidates()).kind
                    != OrderResolution::Kind::none;
    }
    std::optional<Find> callout = m_callouts.reading().routing().prepareZuruf(draft);
    if (!callout)
        co_return;
    if (spokenOrder) {
        callout->title = item.text;
        callout->status = Find::Status::Reviewed;
    }
    // Stored before the claim: a computer that stops in between holds a copy too many, whereas the
    // other order could claim a record and lose its text.
    const bool stored = co_await m_callouts.capture().storeZurufNow(*callout, !spokenOrder);
    if (!self)
        co_return;
    if (!stored) {
        pass.allStored = false;
        co_return;
    }
    auto claim = [records = m_records, id = item.id, host = m_hostName] {
        return ZurufCloudSync::claim(*records, id, host, {});
    };
    const ZurufCloudSync::Claim outcome = co_await runOnIoPool(std::move(claim));
    if (!self)
        co_return;
    if (outcome == ZurufCloudSync::Claim::won) {
        // The card runs on its own: a pass does not wait for the yes it may ask for.
        if (RemoteOrderStore* orders = m_store.findSlice<RemoteOrderStore>(); orders && spokenOrder)
            orders->startRemoteOrder(item.id, item.text, item.source,
                                     draft.capturedAt.isValid() ? draft.capturedAt : now(), now());
        co_return;
    }
    // A lost claim means another computer has the record; a failed one leaves it open. The copy
    // goes in both cases, and after a failure it has to, or holds() would skip the record when it
    // is fetched again.
    if (outcome == ZurufCloudSync::Claim::failed)
        pass.allStored = false;
    co_await dropLocalCopy(item.id);
}

QCoro::Task<> PhoneStore::dropLocalCopy(QUuid id)
{
    QCoro::Task<> forgetting = m_callouts.changes().forgetCallout(id);
    co_await forgetting;
}

QCoro::Task<> PhoneStore::refreshOtherMacs()
{
    // The list is reused until WhichMacTakes calls for a fresh one, so many new records do not
    // each cause a reading.
    if (!WhichMacTakes::needsRefresh(m_otherMacsAt, now()))
        co_return;
    QPointer self(this);
    auto read = [records = m_records, id = m_macId] { return ZurufCloudSync::otherMacs(*records, id, {}); };
    QList<OtherMac> others = co_await runOnIoPool(std::move(read));
    if (!self)
        co_return;
    m_otherMacs = std::move(others);
    m_otherMacsAt = now();
}

// The item is passed by value because the coroutine reads it after a wait, when a caller's
// reference might be gone. The `true` for a vanished object has no effect: handleItem() checks its
// own pointer before using the answer.
QCoro::Task<bool> PhoneStore::shouldTake(ZurufIncoming item)
{
    QPointer self(this);
    QCoro::Task<> refreshing = refreshOtherMacs();
    co_await refreshing;
    if (!self)
        co_return true;
    WhichMacTakes::ThisMac thisMac;
    thisMac.id = m_macId;
    for (const FolderCache& project : m_store.state().cachedFolders)
        thisMac.projectPaths.insert(project.path);
    thisMac.candidates = m_callouts.reading().routing().zurufCandidates();
    co_return WhichMacTakes::shouldTake(item, thisMac, m_otherMacs, now());
}

QCoro::Task<bool> PhoneStore::shouldTakeChat(ZurufIncoming item)
{
    // A project named in the chat settles it: one of ours means yes, without a look at the others.
    // Next, one known to another computer seen lately means no; a chat naming neither falls to the
    // general rule.
    if (ZurufRouter::matchNames(item.text, QString(), m_callouts.reading().routing().zurufCandidates()))
        co_return true;
    QPointer self(this);
    QCoro::Task<> refreshing = refreshOtherMacs();
    co_await refreshing;
    if (!self)
        co_return false;
    std::vector<ZurufRouter::Candidate> elsewhere;
    for (const OtherMac& other : m_otherMacs) {
        if (other.seenAt.msecsTo(now()) >= otherMacAliveSeconds * 1000)
            continue;
        // The folder name serves as the project's name here: “/work/kiosk” is matched as “kiosk”.
        for (const QString& path : other.paths)
            elsewhere.push_back({QFileInfo(path).fileName(), path, {}});
    }
    if (ZurufRouter::matchNames(item.text, QString(), elsewhere))
        co_return false;
    QCoro::Task<bool> deciding = shouldTake(item);
    co_return co_await deciding;
}

void PhoneStore::answerPhoneChat(const ZurufIncoming& item)
{
    // A chat may be fetched again while its answer is being made or waits to be written; it must
    // not be answered twice.
    if (m_chatRunning.contains(item.id) || m_chatAnswersOwed.contains(item.id))
        return;
    m_chatRunning.insert(item.id);
    m_zurufFastUntil = now().addSecs(chatFastSeconds);
    // Not waited for, so a long answer does not hold up the pass.
    answerChat(item);
}

QCoro::Task<> PhoneStore::answerChat(ZurufIncoming item)
{
    QPointer self(this);
    // Claimed before the answer is made, unlike a callout, so that two computers do not both work
    // on it. If the claim is lost or fails, the chat is dropped here.
    auto claim = [records = m_records, id = item.id, host = m_hostName] {
        return ZurufCloudSync::claim(*records, id, host, {});
    };
    const ZurufCloudSync::Claim outcome = co_await runOnIoPool(std::move(claim));
    if (!self)
        co_return;
    if (outcome != ZurufCloudSync::Claim::won) {
        m_chatRunning.remove(item.id);
        co_return;
    }
    const std::vector<ChatTurn> history(item.chatHistory.begin(), item.chatHistory.end());
    QCoro::Task<QString> answering = m_chatReply ? m_chatReply(item.text, history)
                                                 : ChatKnowledge::reply(m_store, item.text, history);
    const QString answer = co_await answering;
    if (!self)
        co_return;
    // The record is claimed: an answer that cannot be written now is written by a later pass.
    m_chatAnswersOwed.insert(item.id, answer);
    m_chatRunning.remove(item.id);
    // Tried at once instead of at the next pass; a failure leaves the answer in the list.
    QCoro::Task<> writing = writeChatAnswers();
    co_await writing;
}

QCoro::Task<> PhoneStore::writeChatAnswers()
{
    QPointer self(this);
    const QList<QUuid> ids = m_chatAnswersOwed.keys();
    for (const QUuid& id : ids) {
        auto write = [records = m_records, id, answer = m_chatAnswersOwed.value(id)] {
            try {
                ZurufCloudSync::writeChatAnswer(*records, id, answer, {});
                return true;
            } catch (const RecordStoreError& error) {
                return error.code() == RecordStoreError::Code::unknownItem; // deleted on the phone
            }
        };
        const bool written = co_await runOnIoPool(std::move(write));
        if (!self)
            co_return;
        if (written)
            m_chatAnswersOwed.remove(id);
    }
}

QCoro::Task<> PhoneStore::writeBack()
{
    QPointer self(this);
    // Callouts captured at or before this moment are no longer written back, which bounds the work
    // of a pass.
    const QDateTime cutOff = now().addSecs(-WriteBackTexts::windowSeconds);
    const std::vector<Find> finds = m_callouts.reading().list().finds();
    for (const Find& callout : finds) {
        if (!ZurufCloudSync::phoneSources().contains(callout.source) || callout.capturedAt <= cutOff)
            continue;
        std::optional<QString> areaName;
        for (const ParaBook::Area& area : m_callouts.reading().para().book().areas) {
            if (callout.area && area.id == *callout.area) {
                areaName = area.name;
                break;
            }
        }
        const std::optional<QString> assignment = WriteBackTexts::assignment(
            callout, m_callouts.reading().routing().projectName(callout.project), areaName);
        const QString signature = WriteBackTexts::signature(assignment, callout);
        // Unchanged since the last send. contains() is needed because value() gives an empty text
        // for an id never sent, which cannot be told from an empty signature.
        if (m_zurufCloudPushed.value(callout.id) == signature && m_zurufCloudPushed.contains(callout.id))
            continue;
        auto write = [records = m_records, callout,
                      assignment]() -> std::optional<std::pair<RecordStoreError::Code, QString>> {
            // The error is caught on the worker and returned as a value, so one record that fails
            // is logged and the loop goes on; without an entry it is tried again in the next pass.
            try {
                ZurufCloudSync::writeBack(*records, callout, assignment, {});
                return std::nullopt;
            } catch (const RecordStoreError& error) {
                return std::pair(error.code(), failureText(error));
            }
        };
        const auto failure = co_await runOnIoPool(std::move(write));
        if (!self)
            co_return;
        // A record deleted on the phone counts as sent.
        if (!failure || failure->first == RecordStoreError::Code::unknownItem)
            m_zurufCloudPushed.insert(callout.id, signature);
        else
            log(QtInfoMsg,
                QStringLiteral("Callout sync: write-back for ") + WriteBackTexts::label(callout) + QStringLiteral(" — ")
                    + failure->second);
    }
}

QCoro::Task<> PhoneStore::publish()
{
    QPointer self(this);
    const std::vector<std::pair<QString, QString>> projects = WriteBackTexts::projectList(
        m_store.state().cachedFolders);
    // Copied here, made into text on a worker: the GUI thread only gathers.
    const PhoneSnapshot snapshot = PhoneSnapshot::gather(m_store, m_callouts, m_macId, m_hostName, now());
    const std::function<QString()> write = [snapshot] { return QString::fromUtf8(snapshot.json()); };
    const QString para = co_await runOnIoPool(write);
    if (!self)
        co_return;
    QStringList paths;
    for (const auto& project : projects)
        paths.append(project.second);
    const size_t hash = qHash(paths.join(QLatin1Char('\n')) + para);
    // The same content is sent again only when the last sending is more than republishSeconds old;
    // before the first sending there is no valid time, so that one is not held back.
    if (m_zurufCloudProjectsHash == hash && m_zurufCloudProjectsAt.isValid()
        && m_zurufCloudProjectsAt.secsTo(now()) <= republishSeconds)
        co_return;
    ZurufCloudSync::RunFlags flags = m_runFlags;
    // The worker changes its own copy of the flags. They and the hash are taken over only after
    // success, so a sending that throws is repeated in the next pass.
    auto send = [records = m_records, flags, id = m_macId, host = m_hostName, projects, para]() mutable {
        ZurufCloudSync::publish(*records, flags, id, host, projects, para, {});
        return flags;
    };
    const ZurufCloudSync::RunFlags after = co_await runOnIoPool(std::move(send));
    if (!self)
        co_return;
    m_runFlags = after;
    m_zurufCloudProjectsHash = hash;
    m_zurufCloudProjectsAt = now();
}

} // namespace tavrin
