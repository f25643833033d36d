/*
 * Keeps the mail slice's state current: headers are read from the accounts or the cache files, the
 * overview and to-do proposals are computed from them on the I/O pool, and signals tell listeners
 * afterwards. A refresh runs readAccounts, which merges fresh headers with kept ones, shows them
 * and then writes the caches. The settings are the shared reference point: they can change while a
 * coroutine is suspended, so results are checked against them again before they are shown. After
 * each suspension that leads back into the store, a QPointer tells whether the store still exists.
 * State is touched only outside the pool jobs, which work on their own copies.
 */
#include "Tavrin/Mail/MailStore.h"

#include "MailKit/ImapError.h"
#include "MailKit/MailReader.h"
#include "MailKit/MailVorschlaege.h"
#include "MailKit/NewestFirst.h"
#include "Tavrin/Mail/MailCacheRows.h"
#include "Tavrin/Mail/MailDemo.h"
#include "Tavrin/Mail/MailKeychain.h"
#include "Tavrin/Mail/MailProblemText.h"
#include "Tavrin/Mail/MailStoreOutcome.h"
#include "Tavrin/ReadModel/MailSource.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"

#include <QCoro/QCoroSignal>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>

namespace tavrin {

using mail::KontoStand;
using mail::MailKopf;
using mail::MailOverview;
using mail::MailTreffer;
using mail::MailZugang;
using mailStoreParts::testInstanceText;

namespace {

const QString noPasswordText = QStringLiteral("No app password in the keyring. Remove the account and add it again.");

// With mail switched off no account counts as current, even one still configured, so filters built
// on this drop the headers of every account.
bool isCurrentIn(const MailSettings& settings, const QString& konto)
{
    return settings.enabled
        && std::any_of(settings.accounts.begin(), settings.accounts.end(),
                       [&konto](const MailSettings::Account& each) { return each.konto == konto; });
}

// The reverse of std::erase_if: the predicate names what stays. Callers write T out, since it
// cannot be deduced from a lambda passed as a std::function.
template <typename T>
void keepWhere(std::vector<T>& values, const std::function<bool(const T&)>& keep)
{
    std::erase_if(values, [&keep](const T& value) { return !keep(value); });
}

} // namespace

MailStore::MailStore(WibbeltStore& store, MailStoreSetup setup, QObject* parent)
    : QObject(parent), m_store(store), m_setup(std::move(setup))
{
    // Signals are connected to signals, so a listener needs only the slice and not the part that
    // made the change.
    connect(&m_sortPlan, &MailStoreSortPlan::planChanged, this, &MailStore::planChanged);
    connect(&m_sortPlan, &MailStoreSortPlan::runsChanged, this, &MailStore::runsChanged);
    connect(&m_actions, &MailStoreActions::actionsChanged, this, &MailStore::actionsChanged);
    connect(&m_aids, &MailStoreAids::proposalsChanged, this, &MailStore::proposalsChanged);
    ProjectReadModel::forOwners(store).provide<MailSource>(this);
}

MailStore::~MailStore()
{
    // The token went to m_calls and to the login check of addMailAccount, so work still on the
    // pool learns that nobody waits for it any more.
    m_stop.request_stop();
    // The entry is withdrawn only while it still points here; a store registered later under the
    // same owner keeps its place.
    if (ProjectReadModel::find<MailSource>(m_store) == this)
        ProjectReadModel::forOwners(m_store).provide<MailSource>(nullptr);
}

MailReading MailStore::mailReading() const
{
    const MailSettings& current = settings();
    MailReading reading{current.enabled, {}};
    for (const MailSettings::Account& account : current.accounts)
        reading.ownAddresses << account.address;
    return reading;
}

const MailSettings& MailStore::settings() const
{
    const std::optional<QJsonObject>& block = m_store.state().config.mail;
    // The outer optional means "never decoded", the inner one "no mail block in the
    // configuration". On the first call without a block the outer one is empty, so the settings
    // are decoded and an engaged optional holding nothing is kept; the second call then compares
    // equal and decodes nothing.
    if (!m_settingsBlock || *m_settingsBlock != block) {
        m_settings = MailSettings::of(m_store.state().config);
        m_settingsBlock = block;
    }
    return m_settings;
}

std::vector<MailSettings::Account> MailStore::accounts() const
{
    return m_calls.accounts();
}

std::optional<MailSettings::Account> MailStore::account(const QString& konto) const
{
    return m_calls.account(konto);
}

bool MailStore::isCurrent(const QString& konto) const
{
    return isCurrentIn(settings(), konto);
}

void MailStore::keepCurrent(std::vector<MailKopf>& koepfe) const
{
    // Asked for every header a read brings: the settings are looked up once, nothing copied.
    const MailSettings& current = settings();
    std::erase_if(koepfe, [&current](const MailKopf& kopf) { return !isCurrentIn(current, kopf.konto); });
}

mail::MailProfile MailStore::profile() const
{
    return m_calls.profile();
}

// Replaces the headers and their proposals but leaves the overview as it was and does not emit
// headersChanged. Whoever calls this has to see to the overview next, through recomputeOverview()
// or MailOverview::fromHeads, or it goes on describing the former headers.
void MailStore::setHeaders(std::vector<MailKopf> koepfe)
{
    m_state.koepfe = std::move(koepfe);
    rebuildProposals();
}

QCoro::Task<MailStore::Overviewed> MailStore::overviewOf(std::vector<MailKopf> koepfe,
                                                         std::optional<QSet<QString>> dismissed)
{
    // Moved to the pool: the job is taken by value, and a named copy would copy every header.
    // The overview and the proposals share one date order.
    auto computing = [koepfe = std::move(koepfe), dismissed = std::move(dismissed)]() mutable {
        const std::vector<const MailKopf*> newest = mail::newestFirst(koepfe);
        Overviewed made{MailOverview::fromNewestFirst(newest), {}, std::move(dismissed), {}};
        // While the dismissals are unknown the proposals stay empty here, and showOverviewed then
        // goes through rebuildProposals() instead of showing this empty list.
        if (made.dismissed)
            made.proposals = mail::mailVorschlaege(newest, *made.dismissed);
        // `newest` points into this vector, so it is handed back only after the overview and the
        // proposals have been drawn from it.
        made.koepfe = std::move(koepfe);
        return made;
    };
    co_return co_await runOnIoPool(std::move(computing));
}

void MailStore::showOverviewed(Overviewed overviewed)
{
    // Thousands of headers and their overview's copies are freed off the GUI thread.
    auto replaced = std::make_shared<std::pair<std::vector<MailKopf>, MailOverview>>(
        std::exchange(m_state.koepfe, std::move(overviewed.koepfe)),
        std::exchange(m_state.overview, std::move(overviewed.overview)));
    startOnIoPool([replaced]() mutable { replaced.reset(); });
    // The proposals fit only if the dismissals are still those the job started with. If it began
    // with {A} and B was dismissed meanwhile, the state holds {A, B}; taking the job's list would
    // bring B back, so the proposals are built anew.
    if (overviewed.dismissed && m_state.dismissed == overviewed.dismissed) {
        m_state.proposals = std::move(overviewed.proposals);
        Q_EMIT proposalsChanged();
    } else {
        rebuildProposals();
    }
}

QCoro::Task<> MailStore::refresh()
{
    if (m_state.seeded)
        co_return;
    if (m_state.reading) {
        // A flag and not a counter: three calls during one read lead to a single further read.
        // This call returns at once, without waiting for that read.
        m_readAgain = true;
        co_return;
    }
    if (!m_setup.networkAllowed) {
        const QMap<QString, QString> problems{{QStringLiteral("-"), testInstanceText}};
        // Repeated refreshes without network would give the same text each time; listeners are
        // told only when it is new.
        if (m_state.problems != problems) {
            m_state.problems = problems;
            Q_EMIT headersChanged();
        }
        co_return;
    }
    std::vector<MailSettings::Account> taken = accounts();
    if (taken.empty())
        co_return;
    // Set before the first suspension, so that a refresh called while the accounts are being read
    // takes the branch above and no two reads overlap.
    m_state.reading = true;
    Q_EMIT readingChanged();
    QPointer self(this);
    co_await readAccounts(std::move(taken));
    if (!self)
        co_return;
    // The new headers and the read's end are told together, once the caches are written.
    m_state.reading = false;
    Q_EMIT readingChanged();
    Q_EMIT headersChanged();
    // The flag is cleared before the next read is started, so a call during that read can ask for
    // another one. The start goes through the event loop and this coroutine ends without waiting
    // for it.
    if (m_readAgain) {
        m_readAgain = false;
        startRefresh();
    }
}

QCoro::Task<> MailStore::readFresh()
{
    QPointer self(this);
    if (!m_state.reading) {
        co_await refresh();
        co_return;
    }
    // The signal tells of a beginning as well as an end and carries no value, so the state is
    // looked at again after each one. `self` comes first in the condition because the store may
    // have gone during the wait.
    while (self && m_state.reading) {
        auto changed = qCoro(this, &MailStore::readingChanged);
        co_await changed;
    }
}

// Sorts the accounts into three cases. Without a password or after a failed read, an account keeps
// its former headers and gets a problem text; after a successful read, the new headers replace the
// former ones. With a locked, b failed and c read, the result holds a's and b's old headers and
// c's new ones, and only c's cache is written anew.
QCoro::Task<> MailStore::readAccounts(std::vector<MailSettings::Account> taken)
{
    QPointer self(this);
    QMap<QString, QString> problems;
    QStringList addresses;
    std::vector<MailZugang> access; // the password is read with the account's read
    for (const MailSettings::Account& each : taken) {
        addresses << each.address;
        access.push_back({each.konto, each.address, {}});
    }
    // Each account asks the keyring on the pool right before its read, beside the other
    // accounts, instead of all of them in a trip to the pool of its own before any read.
    const AccountCall reading = [profile = mail::MailProfile::fromAccounts(addresses), password = m_setup.password](
                                    Outcome& outcome, const MailZugang& account,
                                    const mail::ImapTransportFactory& connect, std::stop_token stop) {
        const std::optional<QString> pass = password(account.konto);
        if (!pass) {
            outcome.locked = true;
            return;
        }
        outcome.stand = mail::MailReader::kontoLesen({account.konto, account.user, *pass}, profile, readDays, connect,
                                                     stop);
    };
    std::vector<Outcome> outcomes = co_await m_calls.eachAccount(std::move(access), reading);
    if (!self)
        co_return;
    // Taking the locked outcomes out is what makes hasOutcome false for their accounts, and so
    // lets the loop over the former headers below keep theirs. The predicate also notes the
    // problem, before the outcome is gone.
    std::erase_if(outcomes, [&problems](const Outcome& outcome) {
        if (outcome.locked)
            problems.insert(outcome.konto, noPasswordText);
        return outcome.locked;
    });

    const auto hasOutcome = [&outcomes](const QString& konto) {
        return std::any_of(outcomes.begin(), outcomes.end(), [&konto](const Outcome& o) { return o.konto == konto; });
    };
    const auto wasTaken = [&taken](const QString& konto) {
        return std::any_of(taken.begin(), taken.end(),
                           [&konto](const MailSettings::Account& a) { return a.konto == konto; });
    };
    // An account whose password was missing keeps the headers it had.
    std::vector<MailKopf> next;
    // Room for the fresh headers, nearly all of them; those kept from before are few.
    std::size_t fresh = 0;
    for (const Outcome& outcome : outcomes)
        fresh += outcome.stand ? std::size_t(outcome.stand->koepfe.size()) : 0;
    next.reserve(fresh);
    // Headers of accounts that did not take part in this read are left behind. An account added
    // while it runs is not lost by that: addMailAccount calls refresh(), which asks for a further
    // read.
    for (const MailKopf& kopf : m_state.koepfe)
        if (!hasOutcome(kopf.konto) && wasTaken(kopf.konto))
            next.push_back(kopf);
    std::vector<QString> read;
    for (Outcome& outcome : outcomes) {
        // A failed account skips the rest of the loop, so it is not listed in `read` and its cache
        // file is not rewritten from old headers with a new time stamp. What follows relies on
        // this: only an outcome without a problem has its `stand` dereferenced.
        if (outcome.problem) {
            problems.insert(outcome.konto, *outcome.problem);
            for (const MailKopf& kopf : m_state.koepfe)
                if (kopf.konto == outcome.konto)
                    next.push_back(kopf);
            continue;
        }
        // The read's headers move on; the caches are written from the headers shown.
        QList<MailKopf>& koepfe = outcome.stand->koepfe;
        next.insert(next.end(), std::make_move_iterator(koepfe.begin()), std::make_move_iterator(koepfe.end()));
        // Unreadable rows do not make the read a failure: the headers that could be read are
        // shown, the account counts as read, and the text stands beside them.
        if (outcome.stand->unlesbar >= 1)
            problems.insert(outcome.konto,
                            QString::number(outcome.stand->unlesbar)
                                + QStringLiteral(" rows could not be read and are missing here."));
        read.push_back(outcome.konto);
    }
    // What the headers moved out of is freed beside the overview, not before it.
    startOnIoPool(
        [emptied = std::make_shared<std::vector<Outcome>>(std::move(outcomes))]() mutable { emptied.reset(); });
    // Accounts removed while the read ran lose what it brought.
    keepCurrent(next);
    // The headers go to the pool and come back with their overview and proposals: no copy of
    // thousands of them on the GUI thread.
    Overviewed overviewed = co_await overviewOf(std::move(next), m_state.dismissed);
    if (!self)
        co_return;
    // The settings may have changed again while the pool computed. If 900 headers come back and 40
    // belong to an account removed meanwhile, 860 remain; the overview and proposals then cover
    // too many mails and are made again from what is left.
    const std::size_t before = overviewed.koepfe.size();
    keepCurrent(overviewed.koepfe);
    if (overviewed.koepfe.size() == before) {
        showOverviewed(std::move(overviewed));
    } else {
        setHeaders(std::move(overviewed.koepfe));
        m_state.overview = MailOverview::fromHeads(m_state.koepfe);
    }
    // The map started empty for this read, so assigning it below also clears problems that have
    // since been solved. Entries of accounts removed during the read are taken out first.
    for (auto it = problems.begin(); it != problems.end();)
        it = isCurrent(it.key()) ? std::next(it) : problems.erase(it);
    m_state.problems = problems;
    // Set before the caches are written, because applyAgentSwitches() stamps the files it creates
    // with this time.
    m_state.readAt = m_store.now();
    co_await writeCaches(std::move(read));
}

QCoro::Task<> MailStore::writeCaches(std::vector<QString> read)
{
    QPointer self(this);
    const QDateTime at = m_store.now();
    std::vector<MailHeaderCache> caches;
    std::vector<QString> gone;
    for (const QString& konto : read) {
        // Looked up now and not taken from the start of the read: the account may have been
        // removed, or its agents switch turned off, in between.
        const auto known = account(konto);
        if (known && known->agentsAllowed)
            caches.push_back(MailCacheRows::cacheOf(konto, known->address, at, m_state.koepfe));
    }
    const std::function<void()> writing = [caches, folder = m_setup.cacheDir] {
        for (const MailHeaderCache& cache : caches) {
            try {
                cache.write(folder);
            } catch (const MailHeaderCacheError&) {
                // The next read or switch change writes it again.
            }
        }
    };
    co_await runOnIoPool(writing);
    if (!self)
        co_return;
    // A switch may have been turned off while the files were being written; this pass removes such
    // a file again. It knows only accounts still in the settings, so those removed altogether are
    // handled after it.
    co_await applyAgentSwitches();
    if (!self)
        co_return;
    for (const QString& konto : read)
        if (!isCurrent(konto))
            gone.push_back(konto);
    const std::function<void()> removing = [gone, folder = m_setup.cacheDir] {
        for (const QString& konto : gone)
            MailHeaderCache::remove(konto, folder);
    };
    co_await runOnIoPool(removing);
}

QCoro::Task<> MailStore::applyAgentSwitches()
{
    const MailSettings current = settings();
    const QDateTime at = m_state.readAt.value_or(m_store.now());
    std::vector<MailHeaderCache> records;
    std::vector<QString> removals;
    for (const MailSettings::Account& each : current.accounts) {
        if (current.enabled && each.agentsAllowed) {
            MailHeaderCache record = MailCacheRows::cacheOf(each.konto, each.address, at, m_state.koepfe);
            // With no headers known for an account, as before its first read, there is nothing
            // worth a file, and agents find none instead of an empty one.
            if (!record.rows.empty())
                records.push_back(std::move(record));
        } else {
            removals.push_back(each.konto);
        }
    }
    const std::function<void()> following = [records, removals, folder = m_setup.cacheDir] {
        for (const MailHeaderCache& record : records) {
            const auto file = MailHeaderCache::url(record.konto, folder);
            // Only missing files are filled in here. One that exists is left to writeCaches(),
            // which replaces it after a successful read; an account without a file path is
            // skipped.
            if (!file || QFileInfo::exists(*file))
                continue;
            try {
                record.write(folder);
            } catch (const MailHeaderCacheError&) {
                // Written again at the next change.
            }
        }
        for (const QString& konto : removals)
            MailHeaderCache::remove(konto, folder);
    };
    co_await runOnIoPool(following);
}

QCoro::Task<> MailStore::loadCacheOnce()
{
    if (m_didLoadCache)
        co_return;
    const std::vector<MailSettings::Account> current = accounts();
    // Returns before the flag is set, so a call made while mail is off or no account exists does
    // not use up the one load.
    if (current.empty())
        co_return;
    // Set before suspending, so a second call during the load does not read the files too. That
    // call returns at once, possibly before the headers are there.
    m_didLoadCache = true;
    QPointer self(this);
    const std::function<std::vector<MailHeaderCache>()> loading = [folder = m_setup.cacheDir] {
        return MailHeaderCache::all(folder);
    };
    std::vector<MailHeaderCache> records = co_await runOnIoPool(loading);
    if (!self)
        co_return;
    keepWhere<MailHeaderCache>(records, [this](const MailHeaderCache& record) { return isCurrent(record.konto); });
    // A read may have finished while the files were loading; its headers are newer and must not be
    // replaced by the cache. Past this line `records` has a first element.
    if (!m_state.koepfe.empty() || records.empty())
        co_return;
    std::vector<MailKopf> koepfe;
    // The age of the whole list is that of its stalest part: with caches from 10:00 and 10:20,
    // readAt becomes 10:00, so openList() reads again as soon as the older one is due.
    QDateTime oldest = records.front().at;
    for (const MailHeaderCache& record : records) {
        oldest = std::min(oldest, record.at);
        for (const MailHeaderCache::Row& row : record.rows)
            koepfe.push_back(MailCacheRows::headerOf(row));
    }
    setHeaders(std::move(koepfe));
    m_state.readAt = oldest;
    co_await recomputeOverview();
}

QCoro::Task<> MailStore::openList()
{
    if (m_state.seeded)
        co_return;
    QPointer self(this);
    co_await loadCacheOnce();
    if (!self)
        co_return;
    // Exactly 300 seconds still count as fresh: headers of 10:00:00 are kept at 10:05:00 and read
    // again at 10:05:01. The read is started and not awaited, so the list shows the cached headers
    // meanwhile.
    if (!m_state.readAt || m_state.readAt->secsTo(m_store.now()) > freshSeconds)
        startRefresh();
}

// The key is taken by value because it is used after suspensions, when a caller's reference might
// no longer hold. Password and cache file go first, on the pool; the state follows once the store
// is known to exist still.
QCoro::Task<> MailStore::forget(QString konto)
{
    QPointer self(this);
    const std::function<void()> removing = [konto, folder = m_setup.cacheDir] {
        MailKeychain::remove(konto);
        MailHeaderCache::remove(konto, folder);
    };
    co_await runOnIoPool(removing);
    if (!self)
        co_return;
    std::vector<MailKopf> koepfe = m_state.koepfe;
    keepWhere<MailKopf>(koepfe, [&konto](const MailKopf& kopf) { return kopf.konto != konto; });
    setHeaders(std::move(koepfe));
    m_state.problems.remove(konto);
    co_await recomputeOverview();
    if (!self)
        co_return;
    keepWhere<mail::MailPlanZeile>(m_state.plan,
                                   [&konto](const mail::MailPlanZeile& row) { return row.kopf.konto != konto; });
    Q_EMIT planChanged();
    if (m_state.hits) {
        m_state.hits->removeIf([&konto](const MailTreffer& hit) { return hit.konto == konto; });
        Q_EMIT searchChanged();
    }
}

QCoro::Task<> MailStore::search(QString text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) {
        clearSearch();
        co_return;
    }
    m_state.searchProblem.reset();
    // The demo mail is searched in memory, by subject alone and without regard to case; the
    // network switch is not consulted.
    if (m_state.seeded) {
        QList<MailTreffer> hits;
        for (const MailKopf& kopf : m_state.koepfe)
            if (kopf.betreff.toLower().contains(wanted.toLower()))
                hits.append({kopf.konto, kopf.uid, kopf.von, kopf.name, kopf.betreff, kopf.datum});
        m_state.hits = hits;
        Q_EMIT searchChanged();
        co_return;
    }
    if (!m_setup.networkAllowed) {
        m_state.searchProblem = testInstanceText;
        Q_EMIT searchChanged();
        co_return;
    }
    // Numbers the searches so that a late result can be told from the current one. If search 5 is
    // still out when search 6 begins, 5 no longer matches m_searchNumber on its return and is
    // dropped.
    const qint64 generation = ++m_searchNumber;
    m_state.searching = true;
    Q_EMIT searchChanged();
    QPointer self(this);
    const std::vector<MailZugang> access = co_await m_calls.zugaenge(accounts());
    if (!self)
        co_return;
    const AccountCall searching = [wanted](Outcome& outcome, const MailZugang& zugang,
                                           const mail::ImapTransportFactory& connect, std::stop_token stop) {
        outcome.hits = mail::MailReader::suche(zugang, wanted, maxHits, connect, stop);
    };
    const std::vector<Outcome> outcomes = co_await m_calls.eachAccount(access, searching);
    // A superseded search leaves without touching `searching` or emitting: by then these belong to
    // the newer search or to clearSearch().
    if (!self || generation != m_searchNumber)
        co_return;
    QList<MailTreffer> hits;
    for (const Outcome& outcome : outcomes) {
        hits.append(outcome.hits);
        // One failing account does not hide the hits of the others. Only the first problem is
        // kept, as there is room for one text.
        if (outcome.problem && !m_state.searchProblem)
            m_state.searchProblem = outcome.problem;
    }
    // Newest first across the accounts; hits with equal dates stay in the order in which they were
    // gathered.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const MailTreffer& a, const MailTreffer& b) { return a.datum > b.datum; });
    m_state.hits = hits;
    m_state.searching = false;
    Q_EMIT searchChanged();
}

void MailStore::clearSearch()
{
    // A running search is not stopped, but its number is now out of date, so its result will be
    // ignored and cannot reopen the cleared list.
    ++m_searchNumber;
    m_state.searching = false;
    m_state.hits.reset();
    m_state.searchProblem.reset();
    Q_EMIT searchChanged();
}

void MailStore::seed(const std::vector<MailSettings::Account>& accounts)
{
    // With a single account, front and back are the same, and the demo mail lands under one key;
    // without any, both use "demo".
    const QString a = accounts.empty() ? QStringLiteral("demo") : accounts.front().konto;
    const QString b = accounts.empty() ? QStringLiteral("demo") : accounts.back().konto;
    const QDateTime now = m_store.now();
    m_state.seeded = true;
    m_state.problems.clear();
    // The headers come first, since the overview, the plan and the conversation texts below are
    // made from m_state.koepfe.
    setHeaders(MailDemo::koepfe(a, b, now));
    m_state.overview = MailOverview::fromHeads(m_state.koepfe);
    m_state.readAt = now;
    m_state.plan = MailDemo::plan(m_state.koepfe);
    m_state.planRead = true;
    m_state.unticked.clear();
    m_state.runs = MailDemo::runs(a, b, now);
    m_conversations.seedTexts(
        MailDemo::texts(m_state.koepfe, a, accounts.empty() ? QString() : accounts.front().address));
    Q_EMIT headersChanged();
    Q_EMIT planChanged();
    Q_EMIT runsChanged();
}

void MailStore::startRefresh()
{
    // The timer is bound to this object, so nothing starts once the store is gone. Dropping the
    // Task does not end the coroutine: QCoro tasks start at once and run on without their Task
    // object.
    QTimer::singleShot(0, this, [this] { QCoro::Task<> reading = refresh(); });
}

QCoro::Task<> MailStore::recomputeOverview()
{
    QPointer self(this);
    // A copy goes to the pool because the slice keeps showing its headers meanwhile. No dismissals
    // are passed, so no proposals are computed; setHeaders() has already seen to those.
    Overviewed overviewed = co_await overviewOf(m_state.koepfe);
    if (!self)
        co_return;
    // Only the overview is taken over. The headers that come back are the copy made before the
    // suspension and could overwrite newer ones.
    m_state.overview = std::move(overviewed.overview);
    Q_EMIT headersChanged();
}

void MailStore::saveSettings(const std::function<void(MailSettings&)>& change)
{
    // The change is applied to settings decoded from the configuration as it is now, and the whole
    // block is written back. settings() notices the differing block at its next call, so its cache
    // needs no reset here.
    m_store.changeConfig([&change](WibbeltConfig& config) {
        MailSettings settings = MailSettings::of(config);
        change(settings);
        settings.writeTo(config);
    });
    m_store.saveConfig();
}

bool MailStore::changeAccount(const QString& konto, const std::function<void(MailSettings::Account&)>& change)
{
    const auto& list = settings().accounts;
    // Checked before saving, so an unknown key causes no write to the configuration, and the
    // find_if below can be dereferenced.
    if (std::none_of(list.begin(), list.end(), [&konto](const MailSettings::Account& a) { return a.konto == konto; }))
        return false;
    saveSettings([&](MailSettings& settings) {
        change(*std::find_if(settings.accounts.begin(), settings.accounts.end(),
                             [&konto](const MailSettings::Account& a) { return a.konto == konto; }));
    });
    return true;
}

void MailStore::startAgentSwitches()
{
    QTimer::singleShot(0, this, [this] { QCoro::Task<> following = applyAgentSwitches(); });
}

void MailStore::setMailEnabled(bool on)
{
    saveSettings([on](MailSettings& settings) { settings.enabled = on; });
    // The mail list cannot stay open without mail: the view moves to Heute and the selection is
    // cleared in one batch, so that the two changes belong together.
    if (!on && m_store.state().mainList == MainList::Mail) {
        const WibbeltStore::Batch batch(m_store);
        m_store.set(&StoreState::mainList, MainList::Heute);
        m_store.setMainSelection(std::nullopt);
    }
    // Runs after the settings are saved, as it reads the new switch: with mail off, the cache file
    // of every configured account is removed.
    startAgentSwitches();
}

void MailStore::setMailActions(bool on, const QString& konto)
{
    changeAccount(konto, [on](MailSettings::Account& account) { account.actionsAllowed = on; });
}

void MailStore::setMailAI(bool on, const QString& konto)
{
    changeAccount(konto, [on](MailSettings::Account& account) { account.aiAllowed = on; });
}

void MailStore::setMailAgents(bool on, const QString& konto)
{
    // Of the three account switches only this one decides whether a cache file exists, so only it
    // has the folder brought into line, and only if the account was found.
    if (changeAccount(konto, [on](MailSettings::Account& account) { account.agentsAllowed = on; }))
        startAgentSwitches();
}

void MailStore::setMailAIDomain(const QString& domain, bool off)
{
    saveSettings([&domain, off](MailSettings& settings) {
        // Removing first keeps the domain from being listed twice when it is switched off
        // repeatedly.
        settings.aiOffDomains.removeAll(domain);
        if (off)
            settings.aiOffDomains.append(domain);
    });
}

QString MailStore::cleanAppPassword(const QString& password)
{
    QString clean;
    // White space anywhere goes, not just at the ends: "abcd efgh" becomes "abcdefgh".
    for (const QChar c : password)
        if (!c.isSpace())
            clean.append(c);
    return clean;
}

QCoro::Task<std::optional<QString>> MailStore::addMailAccount(QString address, QString name, QString password)
{
    const QString user = address.trimmed().toLower();
    const QString pass = cleanAppPassword(password);
    const auto& list = settings().accounts;
    // The checks that need no network come first; none of them suspends, so the reference `list`
    // stays valid through them and the choice of the key below.
    if (!mail::MailEntwurf::istAdresse(user))
        co_return QStringLiteral("That is not one mail address.");
    if (pass.isEmpty())
        co_return QStringLiteral("The app password is missing.");
    if (std::any_of(list.begin(), list.end(), [&user](const MailSettings::Account& a) { return a.address == user; }))
        co_return QStringLiteral("This account is already here.");
    if (!m_setup.networkAllowed)
        co_return testInstanceText;
    // The key is a random number written as four hexadecimal digits, padded with zeros, so 47
    // becomes "002f". It is drawn again until no configured account has it.
    QString konto;
    do
        konto = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(0x10000), 4, 16, QLatin1Char('0'));
    while (
        std::any_of(list.begin(), list.end(), [&konto](const MailSettings::Account& a) { return a.konto == konto; }));
    QPointer self(this);
    // The login comes before the keyring, so a wrong password is never stored. The job holds its
    // own copies and the stop token and does not reach into the store, which may be gone before it
    // ends.
    const std::function<std::optional<QString>()> checking = [zugang = MailZugang{konto, user, pass},
                                                              connect = m_setup.connect,
                                                              stop = m_stop.get_token()]() -> std::optional<QString> {
        try {
            mail::MailReader::pruefen(zugang, connect, stop);
        } catch (...) {
            return MailProblemText::plain(std::current_exception());
        }
        if (!MailKeychain::write(zugang.pass, zugang.konto))
            return QStringLiteral("The keyring did not take the password. Nothing was added.");
        return std::nullopt;
    };
    const std::optional<QString> problem = co_await runOnIoPool(checking);
    if (!self || problem)
        co_return problem;
    // Read anew, since the configuration may have changed during the login. If the same address
    // was added meanwhile, the password just stored under the unused key is taken out of the
    // keyring again, and the call still reports success because the account is there.
    const auto& now = settings().accounts;
    if (std::any_of(now.begin(), now.end(),
                    [&user](const MailSettings::Account& a) { return a.address.toLower() == user; })) {
        const std::function<void()> removing = [konto] { MailKeychain::remove(konto); };
        co_await runOnIoPool(removing);
        co_return std::nullopt;
    }
    saveSettings([&](MailSettings& settings) {
        MailSettings::Account account;
        account.konto = konto;
        account.address = user;
        account.name = name.trimmed();
        settings.accounts.push_back(account);
    });
    // The caller hears of success only after the first read, unless one is already running: then
    // refresh() merely asks for another and returns.
    co_await refresh();
    co_return std::nullopt;
}

QCoro::Task<> MailStore::removeMailAccount(QString konto)
{
    // The settings change before anything is dropped, so a read still running finds the account no
    // longer current and discards the headers it brought.
    saveSettings([&konto](MailSettings& settings) {
        std::erase_if(settings.accounts, [&konto](const MailSettings::Account& a) { return a.konto == konto; });
    });
    co_await forget(konto);
}

// Called while the members are still being initialised, to build m_actions. It therefore only
// captures `this` in the functions; none of them may run before the constructor is done.
MailActionEffects MailStore::actionEffects()
{
    return {.setHeaders = [this](std::vector<MailKopf> koepfe) { setHeaders(std::move(koepfe)); },
            .dropMails =
                [this](std::vector<MailKopf> koepfe, QSet<QString> gone) {
                    // The hits are a list of their own and not a view of the headers, so a mail
                    // that is gone has to be taken out of both. Neither this nor setHeaders
                    // updates the overview; the separate recomputeOverview effect does that and
                    // emits headersChanged.
                    if (m_state.hits)
                        m_state.hits->removeIf([&gone](const MailTreffer& hit) { return gone.contains(hit.id()); });
                    setHeaders(std::move(koepfe));
                    Q_EMIT searchChanged();
                },
            .recomputeOverview = [this] { return recomputeOverview(); },
            .planStale = [this] { m_state.planAt.reset(); },
            .readAgain = [this] { startRefresh(); }};
}

} // namespace tavrin
