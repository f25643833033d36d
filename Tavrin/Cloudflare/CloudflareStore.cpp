/*
 * Holds the last snapshot with its findings, the project mapping and the log of changes, and runs
 * the helper to refresh or alter them. Blocking work goes to the I/O pool in jobs that own copies
 * of their inputs; after a wait, a QPointer tells whether the store still lives before a member is
 * touched. Advice changes pass from apply() or undo() through runAction(), which marks the advice
 * as running, records the result and the way back, and has the zone's new state stored. Signals
 * tell the pages when to read again.
 */
#include "Tavrin/Cloudflare/CloudflareStore.h"

#include "Tavrin/Callouts/CalloutDoor.h"
#include "Tavrin/Callouts/CalloutRequests.h"
#include "Tavrin/Cloudflare/CloudflareHandOff.h"
#include "Tavrin/Cloudflare/CloudflareKeychain.h"
#include "Tavrin/Cloudflare/CloudflareLog.h"
#include "Tavrin/Cloudflare/CloudflareOutcome.h"
#include "Tavrin/ReadModel/CalloutDraft.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/EnumText.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"
#include "portfolio-library/Cloudflare/CloudflareFindings.h"
#include "portfolio-library/DefaultDomain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <algorithm>

namespace tavrin {

namespace {

const QString cloudflareWord = QStringLiteral("cloudflare");

} // namespace

// The locator is kept as a callable and asked anew for each run, not once here.
CloudflareStore::CloudflareStore(WibbeltStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_places([] { return CloudflareHelper::locate(); })
{
}

CloudflareStore::~CloudflareStore()
{
    // Each helper run holds a token of this source, so runs still going are asked to stop when the
    // store goes.
    m_stop.request_stop();
}

QString CloudflareStore::domain()
{
    // The scan gets this value as its "--domain" argument and snapshotFile() is derived from it.
    // If the two differed, loadCloudflare() would look for the reading under another domain.
    return locations::bundleIdentifier().value_or(defaultDomain());
}

QString CloudflareStore::snapshotFile()
{
    return Cloudflare::cacheURL(domain());
}

bool CloudflareStore::canAct() const
{
    // Without a snapshot, or with a token from any other source, changes are not offered.
    return m_snapshot && m_snapshot->tokenSource == QLatin1String("verwahrix");
}

void CloudflareStore::loadCloudflare()
{
    m_snapshot = Cloudflare::load(snapshotFile());
    // Findings are rebuilt from the snapshot and emptied with it, so none outlives the reading it
    // came from.
    m_findings = m_snapshot ? Cloudflare::findings(*m_snapshot) : std::vector<Cloudflare::Finding>();
    Q_EMIT snapshotChanged();
    mapCloudflare(); // the maps follow once the folders are read
}

QCoro::Task<> CloudflareStore::mapCloudflare()
{
    // The earlier map stays as it is; parts() tests the snapshot before it looks at the map.
    if (!m_snapshot)
        co_return;
    std::vector<CloudflareProjectRow> rows;
    for (const FolderCache& folder : m_store.state().cachedFolders)
        rows.push_back({folder.id, folder.path});
    // The job owns copies of the rows and the snapshot, because the members may be replaced on
    // this thread while it reads the folders.
    auto job = [rows = std::move(rows), snapshot = *m_snapshot] { return CloudflareMapping::map(rows, snapshot); };
    QPointer self(this);
    CloudflareMap map = co_await runOnIoPool(std::move(job));
    // An unchanged map raises no signal, so reloading the same snapshot does not redraw the links.
    if (!self || map == m_map)
        co_return;
    m_map = std::move(map);
    Q_EMIT mappingChanged();
}

QCoro::Task<std::optional<ProcessResult>> CloudflareStore::runHelper(QStringList arguments,
                                                                     std::chrono::seconds timeout, bool write)
{
    // The places are looked up and the token is taken before the job leaves this thread. The job
    // holds no pointer to the store and may outlive it.
    auto job = [places = m_places(), arguments = std::move(arguments), timeout, write, stop = m_stop.get_token()] {
        return CloudflareHelper::run(places, arguments, timeout, write, stop);
    };
    co_return co_await runOnIoPool(std::move(job));
}

void CloudflareStore::setScan(bool scanning, std::optional<QString> error)
{
    // Listeners hear only of a real change, and both fields are set before the signal, so they
    // never see a new flag with an old error.
    if (m_scanning == scanning && m_error == error)
        return;
    m_scanning = scanning;
    m_error = std::move(error);
    Q_EMIT scanChanged();
}

QCoro::Task<> CloudflareStore::scanCloudflare(bool force)
{
    // The kept reading is loaded first so that the age test below has something to compare with.
    if (!m_snapshot)
        loadCloudflare();
    // A scan under way wins even over `force`: two never run at once from this store.
    if (m_scanning)
        co_return;
    // A snapshot younger than rescanSeconds is kept; one exactly that old is scanned again.
    if (!force && m_snapshot && m_snapshot->at.secsTo(m_store.now()) < rescanSeconds)
        co_return;
    // Set before the first wait, as this flag is what turns a second call away. The earlier error
    // is passed on, so it stays visible until the new result is known.
    setScan(true, m_error);
    QPointer self(this);
    // Looked up before the run: if no result comes back, this decides between a missing helper and
    // one that does not answer.
    const bool helperPresent = m_places().helper.has_value();
    const QStringList arguments{cloudflareWord, QStringLiteral("scan"), QStringLiteral("--domain"), domain()};
    const std::optional<ProcessResult> result = co_await runHelper(arguments, scanTimeout, false);
    if (!self)
        co_return;
    std::optional<QString> error = CloudflareOutcome::scanError(result, helperPresent);
    if (!error) {
        // The reading is taken from the snapshot file, not from the helper's output. Loading
        // replaces m_snapshot even when the file cannot be read, which the next test relies on.
        loadCloudflare();
        // A scan that says it went well but left nothing readable must not read as "not read yet".
        if (!m_snapshot)
            error = CloudflareOutcome::unreadableSnapshot();
        else
            logInfo(QStringLiteral("Cloudflare: ") + CloudflareOutcome::trimmed(result->output));
    }
    // The list shows an error only in place of a reading; over a kept one the status line says it.
    if (error && m_snapshot)
        m_store.reportFailure(lcCloudflare(), QStringLiteral("Cloudflare not read again: ") + *error);
    else if (error && result)
        logInfo(QStringLiteral("Cloudflare: ") + *error);
    // Comes last, so a listener that sees the scan end finds the new snapshot already in place.
    setScan(false, std::move(error));
}

QCoro::Task<std::optional<QJsonDocument>> CloudflareStore::readJson(QStringList arguments)
{
    const std::optional<ProcessResult> result = co_await runHelper(std::move(arguments), readTimeout, false);
    // A missing run, a failed one and output that is not JSON all come back as absent; callers
    // cannot tell them apart.
    if (!result || !result->succeeded())
        co_return std::nullopt;
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(result->output.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        co_return std::nullopt;
    co_return document;
}

// The zone is taken by value: a coroutine keeps such a parameter in its own frame, while a
// reference could dangle after the first wait.
QCoro::Task<std::optional<Cloudflare::ZoneState>> CloudflareStore::zoneState(Cloudflare::Zone zone)
{
    const QStringList arguments{cloudflareWord, QStringLiteral("zone"), zone.id, zone.name};
    const std::optional<QJsonDocument> document = co_await readJson(arguments);
    if (!document || !document->isObject())
        co_return std::nullopt;
    // An exception from the conversion ends here as an absent state instead of travelling on to
    // the awaiting coroutine.
    try {
        co_return Cloudflare::ZoneState::fromJson(document->object(), Cloudflare::DateForm::ReferenceSeconds);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<std::vector<Cloudflare::ErrorPath>>> CloudflareStore::errorPaths(QString zoneId)
{
    const QStringList arguments{cloudflareWord, QStringLiteral("errors"), zoneId};
    const std::optional<QJsonDocument> document = co_await readJson(arguments);
    if (!document || !document->isArray())
        co_return std::nullopt;
    std::vector<Cloudflare::ErrorPath> paths;
    try {
        // One entry that cannot be converted discards the whole list, so the caller never gets a
        // partial one.
        for (const QJsonValue& value : document->array())
            paths.push_back(Cloudflare::ErrorPath::fromJson(value));
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
    co_return paths;
}

// Runs a zone change outside the advice bookkeeping: it sets no running mark and records neither
// undo nor log entry. The caller gets the outcome even if the store is gone by then; `self` guards
// only the logging.
QCoro::Task<std::pair<bool, QString>> CloudflareStore::act(Cloudflare::Act what, Cloudflare::Zone zone)
{
    const QString word = enumToString(what);
    QPointer self(this);
    const QStringList arguments{cloudflareWord, QStringLiteral("act"), zone.id, word};
    const std::optional<ProcessResult> result = co_await runHelper(arguments, readTimeout, true);
    std::pair<bool, QString> outcome = CloudflareOutcome::zoneChange(result);
    if (self && result && !CloudflareOutcome::stoppedInTime(*result)) {
        const QString said = CloudflareOutcome::trimmed(outcome.first ? result->output : result->errorOutput);
        logInfo(QStringLiteral("Cloudflare ") + zone.name + QLatin1Char(' ') + word + QStringLiteral(": ") + said);
    }
    co_return outcome;
}

const Cloudflare::Zone* CloudflareStore::zoneWithId(const QString& zoneId) const
{
    if (!m_snapshot)
        return nullptr;
    const auto found = std::find_if(m_snapshot->zones.begin(), m_snapshot->zones.end(),
                                    [&](const Cloudflare::Zone& zone) { return zone.id == zoneId; });
    // Points into m_snapshot and is valid only until that is replaced, so it must not be held
    // across a wait.
    return found == m_snapshot->zones.end() ? nullptr : &*found;
}

void CloudflareStore::forgetRun(const QString& adviceId)
{
    // Callers set m_results first, so this one signal announces both the text and the end of the
    // run.
    m_running.erase(adviceId);
    Q_EMIT changesChanged();
}

// True means that the helper applied the change, even if the zone's state could not be read
// afterwards. False covers an unknown zone, a run already going for this advice, no answer in time
// and a refusal.
QCoro::Task<bool> CloudflareStore::runAction(QString action, QString adviceId, QString zoneId, bool isUndo)
{
    const Cloudflare::Zone* found = zoneWithId(zoneId);
    if (!found || m_running.contains(adviceId))
        co_return false;
    // Copied because a scan may replace the snapshot while the helper runs; the name and id are
    // needed after that wait.
    const Cloudflare::Zone zone = *found;
    m_running.insert(adviceId);
    Q_EMIT changesChanged();
    QPointer self(this);
    const QStringList arguments{cloudflareWord, QStringLiteral("act"), zoneId, action};
    const std::optional<ProcessResult> result = co_await runHelper(arguments, readTimeout, true);
    if (!self)
        co_return false;
    // No answer is not the same as no change: the text says the outcome is open, and the undo
    // records stay untouched.
    if (!result || CloudflareOutcome::stoppedInTime(*result)) {
        m_results[adviceId] = CloudflareOutcome::adviceUnanswered(result);
        forgetRun(adviceId);
        co_return false;
    }
    const QString message = CloudflareOutcome::adviceMessage(*result);
    m_results[adviceId] = message;
    logInfo(QStringLiteral("Cloudflare ") + zone.name + QLatin1Char(' ') + action + QStringLiteral(": ") + message);
    if (!result->succeeded()) {
        forgetRun(adviceId);
        co_return false;
    }
    // A successful undo withdraws the offer. Otherwise the first way back is kept: if one advice
    // takes a setting from a to b and later to c, undoing still leads to a.
    if (isUndo) {
        m_undo.erase(adviceId);
    } else if (!m_undo.contains(adviceId)) {
        if (auto undo = CloudflareOutcome::undoAction(action, result->output))
            m_undo[adviceId] = *undo;
    }
    // The result is announced before the slower reading of the zone. The running mark is still
    // set, so a second run for this advice is refused until the state is in.
    Q_EMIT changesChanged();
    std::optional<Cloudflare::ZoneState> state = co_await zoneState(zone);
    if (!self)
        co_return true;
    if (!state)
        m_results[adviceId] += CloudflareOutcome::stateNotReadAgain();
    else
        co_await storeState(zoneId, std::move(*state));
    // storeState() waits as well, so the store must be checked once more.
    if (self)
        forgetRun(adviceId);
    co_return true;
}

QCoro::Task<> CloudflareStore::storeState(QString zoneId, Cloudflare::ZoneState state)
{
    if (!m_snapshot)
        co_return;
    // Memory is updated and announced first, so pages need not wait for the disk. The same copy
    // then serves the job as its fallback snapshot.
    Cloudflare::Snapshot copy = *m_snapshot;
    if (!copy.states)
        copy.states.emplace();
    (*copy.states)[zoneId] = state;
    m_snapshot = copy;
    Q_EMIT snapshotChanged();
    // The file is read again under the scan's lock, and only this zone's state replaced there.
    auto job = [file = snapshotFile(), zoneId, state = std::move(state), fallback = std::move(copy)] {
        return Cloudflare::storeZoneState(file, zoneId, state, fallback);
    };
    // No member is used after this wait, so the store may be gone by then. A failed write is only
    // logged; the state in memory stays.
    const Result<Cloudflare::Snapshot> written = co_await runOnIoPool(std::move(job));
    if (!written)
        WibbeltLogger::write(lcCloudflare(), QtWarningMsg,
                             QStringLiteral("zone state not written to the snapshot: ") + written.error());
}

void CloudflareStore::dropLogEntries(const QString& adviceId)
{
    // Entries already undone are history and stay.
    std::erase_if(m_changes, [&](const CloudflareChange& change) { return change.id == adviceId && !change.undoneAt; });
}

QCoro::Task<bool> CloudflareStore::apply(Cloudflare::Advice advice)
{
    if (!advice.action)
        co_return false;
    QPointer self(this);
    const bool done = co_await runAction(*advice.action, advice.id, advice.zoneId, false);
    // A change without a way back returns true but leaves no entry: the log lists only what can be
    // undone.
    if (!self || !done || !m_undo.contains(advice.id))
        co_return done;
    // At most one open entry per advice remains, and the newest goes to the front.
    dropLogEntries(advice.id);
    const auto result = m_results.find(advice.id);
    m_changes.insert(m_changes.begin(),
                     CloudflareChange{advice.id, advice.zoneId, advice.zoneName, advice.title,
                                      result == m_results.end() ? QString() : result->second, m_store.now()});
    Q_EMIT changesChanged();
    co_return true;
}

QCoro::Task<int> CloudflareStore::applyAll(std::vector<Cloudflare::Advice> advice)
{
    QPointer self(this);
    int done = 0;
    for (Cloudflare::Advice& each : advice) {
        // The changes run one after another and the first failure ends the series: if the third of
        // five fails, the result is 2. The store is tested first, because apply() may not be
        // called on one that is gone.
        if (!self || !co_await apply(std::move(each)))
            break;
        ++done;
    }
    co_return done;
}

QCoro::Task<> CloudflareStore::undo(CloudflareChange change)
{
    const auto undo = m_undo.find(change.id);
    if (undo == m_undo.end())
        co_return;
    QPointer self(this);
    // The action is passed by value, so runAction() can erase the m_undo entry it came from.
    const bool done = co_await runAction(undo->second, change.id, change.zoneId, true);
    if (!self || !done)
        co_return;
    // The entry stays in the log, marked, so that the log still says what was done.
    for (CloudflareChange& entry : m_changes) {
        // Entries undone earlier keep their own time.
        if (entry.id == change.id && !entry.undoneAt)
            entry.undoneAt = m_store.now();
    }
    Q_EMIT changesChanged();
}

QCoro::Task<bool> CloudflareStore::keepToken(QString token)
{
    // Must be read before the token is moved into the job. It is the same test that write() uses
    // to remove the item, so the status sentence matches what was done.
    const bool removing = token.trimmed().isEmpty();
    // Named std::function job: a lambda's own type in a coroutine frame has no linkage.
    const std::function<KeychainResult()> job = [token = std::move(token)] { return CloudflareKeychain::write(token); };
    QPointer self(this);
    const KeychainResult kept = co_await runOnIoPool(job);
    // With the store gone there is nowhere to report, but the caller still learns the result.
    if (!self)
        co_return bool(kept);
    if (!kept) {
        // The store's own words, never the token.
        m_store.reportFailure(lcCloudflare(),
                              QStringLiteral("The keyring did not take the Cloudflare token: ") + kept.error());
        co_return false;
    }
    m_store.reportStatus(lcCloudflare(),
                         removing ? QStringLiteral("The Cloudflare token was removed from the keyring.")
                                  : QStringLiteral("The Cloudflare token is kept in the keyring."));
    co_return true;
}

void CloudflareStore::handToProject(const Cloudflare::Finding& finding,
                                    const std::optional<std::vector<Cloudflare::ErrorPath>>& paths,
                                    const std::optional<QString>& explanation,
                                    const std::optional<QString>& projectPath)
{
    // Asked for first, so that no draft is built when there is nothing to take it.
    CalloutRequests* callouts = CalloutDoor::requests(m_store);
    if (!callouts) {
        m_store.reportFailure(lcCloudflare(), QStringLiteral("The finding was not handed on: the inbox is not there."));
        return;
    }
    CalloutDraft draft;
    draft.text = CloudflareHandOff::text(finding, paths, explanation,
                                         m_snapshot ? std::optional(m_snapshot->days) : std::nullopt);
    draft.type = ZurufType::Problem;
    draft.project = projectPath;
    draft.capturedAt = m_store.now();
    if (!callouts->capture().captureZuruf(draft))
        return; // the callouts said why on the status line
    // Without a project path the draft has no owner, and the status names the Inbox instead of a
    // project.
    if (!projectPath) {
        m_store.reportStatus(lcCloudflare(), QStringLiteral("Put in the Inbox"));
        return;
    }
    const auto& folders = m_store.state().cachedFolders;
    const auto row = std::find_if(folders.begin(), folders.end(),
                                  [&](const FolderCache& folder) { return folder.path == *projectPath; });
    // A path that is not among the cached folders, or a folder without a display name, still gives
    // a readable sentence.
    const QString name = row != folders.end() && !row->displayName.isEmpty() ? row->displayName
                                                                             : QStringLiteral("the project");
    m_store.reportStatus(lcCloudflare(), QStringLiteral("Handed to ") + name);
}

std::pair<std::vector<Cloudflare::Zone>, std::vector<Cloudflare::Worker>>
CloudflareStore::parts(const QUuid& projectId) const
{
    std::pair<std::vector<Cloudflare::Zone>, std::vector<Cloudflare::Worker>> found;
    if (!m_snapshot)
        return found;
    for (const Cloudflare::Zone& zone : m_snapshot->zones) {
        const auto ids = m_map.zoneProjects.find(zone.name);
        // A zone can list several projects and so turn up for each of them, while a Worker is
        // mapped to a single one.
        if (ids != m_map.zoneProjects.end() && std::ranges::find(ids->second, projectId) != ids->second.end())
            found.first.push_back(zone);
    }
    for (const Cloudflare::Worker& worker : m_snapshot->workers) {
        const auto id = m_map.workerProjects.find(worker.name);
        if (id != m_map.workerProjects.end() && id->second == projectId)
            found.second.push_back(worker);
    }
    return found;
}

QString CloudflareStore::dashboardBase()
{
    return QStringLiteral("https://dash.cloudflare.com");
}

std::optional<QUrl> CloudflareStore::dashURL(const Cloudflare::Zone& zone) const
{
    QString text = dashboardBase();
    // Without an account id the link leads to the dashboard's start page. With id "a1" the path is
    // "/a1/" and the zone's name.
    if (m_snapshot && m_snapshot->accountId)
        text += QLatin1Char('/') + *m_snapshot->accountId + QLatin1Char('/') + zone.name;
    // Strict parsing makes a name with characters that a URL may not hold yield no link, not a
    // silently altered one.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() ? std::optional(url) : std::nullopt;
}

std::optional<QUrl> CloudflareStore::dashWorkerURL(const QString& worker) const
{
    QString text = dashboardBase();
    // The Worker's name becomes a path segment as it stands; the strict parse below decides
    // whether the result is a link.
    if (m_snapshot && m_snapshot->accountId)
        text += QLatin1Char('/') + *m_snapshot->accountId + QStringLiteral("/workers/services/view/") + worker
            + QStringLiteral("/production");
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() ? std::optional(url) : std::nullopt;
}

void CloudflareStore::logInfo(const QString& text) const
{
    WibbeltLogger::write(lcCloudflare(), QtInfoMsg, text);
}

} // namespace tavrin
