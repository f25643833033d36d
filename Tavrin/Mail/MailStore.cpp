#include "Tavrin/Mail/MailStore.h"

#include "MailKit/ImapError.h"
#include "MailKit/ImapMailboxSession.h"
#include "MailKit/MailActionLog.h"
#include "MailKit/MailAktionen.h"
#include "MailKit/MailDismissLog.h"
#include "MailKit/MailReader.h"
#include "MailKit/MailSorter.h"
#include "MailKit/MailText.h"
#include "MailKit/MailVorschlaege.h"
#include "Tavrin/AI/UnreadableAnswer.h"
#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/VaultSync.h"
#include "Tavrin/Goals/ProjectNames.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Mail/MailAIGate.h"
#include "Tavrin/Mail/MailCacheRows.h"
#include "Tavrin/Mail/MailConversations.h"
#include "Tavrin/Mail/MailDemo.h"
#include "Tavrin/Mail/MailHandover.h"
#include "Tavrin/Mail/MailKeychain.h"
#include "Tavrin/Mail/MailLog.h"
#include "Tavrin/Mail/MailNote.h"
#include "Tavrin/Mail/MailPaths.h"
#include "Tavrin/Mail/MailProblemText.h"
#include "Tavrin/Mail/MailProposals.h"
#include "Tavrin/Mail/MailRefusal.h"
#include "Tavrin/Mail/MailTodoAI.h"
#include "Tavrin/Mail/MailVerify.h"
#include "Tavrin/Mail/SecretIncidentCheck.h"
#include "Tavrin/Store/ScanStore.h"
#include "common/Cancelled.h"
#include "common/Concurrently.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"
#include "common/StatusText.h"
#include "common/Uuid.h"

#include <QCoro/QCoroSignal>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <mutex>

namespace tavrin {

using mail::KontoStand;
using mail::MailKopf;
using mail::MailOverview;
using mail::MailTreffer;
using mail::MailZugang;

namespace {

const QString testInstanceText = QStringLiteral("A test instance never reaches a real account.");
const QString noPasswordText = QStringLiteral("No app password in the keyring. Remove the account and add it again.");

template <typename T>
void keepWhere(std::vector<T>& values, const std::function<bool(const T&)>& keep)
{
    std::erase_if(values, [&keep](const T& value) { return !keep(value); });
}

} // namespace

// One account's read or search: its key, and either the result or the failure's text.
struct MailStore::Outcome {
    QString konto;
    std::optional<KontoStand> stand;
    QList<MailTreffer> hits;
    std::vector<mail::MailPlanZeile> rows;
    std::optional<QString> problem;
};

MailStore::MailStore(WibbeltStore& store, MailStoreSetup setup, QObject* parent)
    : QObject(parent), m_store(store), m_setup(std::move(setup))
{
}

MailStore::~MailStore()
{
    m_stop.request_stop();
}

std::vector<MailSettings::Account> MailStore::accounts() const
{
    const MailSettings& settings = m_store.state().config.mail;
    return settings.enabled ? settings.accounts : std::vector<MailSettings::Account>{};
}

std::optional<MailSettings::Account> MailStore::account(const QString& konto) const
{
    for (const MailSettings::Account& candidate : accounts())
        if (candidate.konto == konto)
            return candidate;
    return std::nullopt;
}

bool MailStore::isCurrent(const QString& konto) const
{
    return account(konto).has_value();
}

mail::MailProfile MailStore::profile() const
{
    QStringList addresses;
    for (const MailSettings::Account& each : accounts())
        addresses << each.address;
    return mail::MailProfile::fromAccounts(addresses);
}

void MailStore::setKoepfe(std::vector<MailKopf> koepfe)
{
    m_state.koepfe = std::move(koepfe);
    rebuildProposals();
}

QString MailStore::dismissalPath() const
{
    return MailPaths::besideLog(m_setup.logPath, QStringLiteral("not-todo.json"));
}

QCoro::Task<> MailStore::loadDismissals()
{
    if (m_state.dismissed)
        co_return;
    if (m_loadingDismissals) { // the read under way ends for this caller too
        auto loaded = qCoro(this, &MailStore::dismissalsLoaded);
        co_await loaded;
        co_return;
    }
    m_loadingDismissals = true;
    QPointer self(this);
    const std::function<QSet<QString>()> reading = [path = dismissalPath()] {
        return mail::MailDismissLog(path).load();
    };
    QSet<QString> loaded = co_await runOnIoPool(reading);
    if (!self)
        co_return;
    m_loadingDismissals = false;
    m_state.dismissed = std::move(loaded);
    rebuildProposals();
    Q_EMIT dismissalsLoaded();
}

void MailStore::rebuildProposals()
{
    // A proposal dismissed earlier must not show again, so none shows before the file is read.
    if (!m_state.dismissed) {
        if (!m_loadingDismissals)
            QCoro::Task<> loading = loadDismissals();
        return;
    }
    m_state.proposals = mail::mailVorschlaege(m_state.koepfe, *m_state.dismissed);
    Q_EMIT proposalsChanged();
}

// Saves run side by side on the I/O pool; the one numbered lower than what is on disk is dropped.
struct MailStore::DismissalWrites {
    std::mutex mutex;
    qint64 written = 0;
};

QCoro::Task<> MailStore::saveDismissed()
{
    if (!m_dismissalWrites)
        m_dismissalWrites = std::make_shared<DismissalWrites>();
    QPointer self(this);
    const std::function<Result<void>()> writing = [writes = m_dismissalWrites, number = ++m_dismissalSaves,
                                                   ids = *m_state.dismissed, path = dismissalPath()] {
        const std::lock_guard lock(writes->mutex);
        if (number < writes->written)
            return Result<void>::success();
        writes->written = number;
        return mail::MailDismissLog(path).save(ids);
    };
    const Result<void> saved = co_await runOnIoPool(writing);
    if (self && !saved)
        m_store.reportFailure(lcMail(), statusText::notSavedPhrase(QStringLiteral("Mail dismissals"), saved.error()));
}

std::vector<mail::MailVorschlag> MailStore::openProposals() const
{
    QSet<QString> taken;
    if (const auto* todos = m_store.findSlice<TodoStore>())
        for (const Todo& todo : todos->todos())
            if (todo.mail)
                taken.insert(*todo.mail);
    return MailProposals::open(m_store.state().config.mail.enabled, m_state.proposals, taken);
}

QCoro::Task<> MailStore::dismissProposal(QString id)
{
    QPointer self(this);
    co_await loadDismissals();
    if (!self)
        co_return;
    m_state.dismissed->insert(id);
    m_state.lastDismissed = id;
    rebuildProposals();
    co_await saveDismissed();
}

QCoro::Task<> MailStore::undoDismiss()
{
    if (!m_state.lastDismissed || !m_state.dismissed)
        co_return;
    m_state.dismissed->remove(*m_state.lastDismissed);
    m_state.lastDismissed.reset();
    rebuildProposals();
    co_await saveDismissed();
}

QCoro::Task<std::vector<MailZugang>> MailStore::zugaenge(std::vector<MailSettings::Account> accounts)
{
    const std::function<std::vector<MailZugang>()> reading = [accounts, password = m_setup.password] {
        std::vector<MailZugang> found;
        for (const MailSettings::Account& each : accounts)
            if (const std::optional<QString> pass = password(each.konto))
                found.push_back({each.konto, each.address, *pass});
        return found;
    };
    co_return co_await runOnIoPool(reading);
}

QCoro::Task<std::vector<MailStore::Outcome>> MailStore::eachAccount(std::vector<MailZugang> access, AccountCall call)
{
    const std::function<std::vector<Outcome>()> running = [access = std::move(access), call = std::move(call),
                                                           connect = m_setup.connect, stop = m_stop.get_token()] {
        std::vector<std::function<Outcome()>> jobs;
        for (const MailZugang& zugang : access)
            jobs.emplace_back([&zugang, &call, &connect, stop]() -> Outcome {
                Outcome outcome{zugang.konto, {}, {}, {}, {}};
                try {
                    call(outcome, zugang, connect, stop);
                } catch (...) {
                    return {zugang.konto, {}, {}, {}, MailProblemText::plain(std::current_exception())};
                }
                return outcome;
            });
        return concurrently(std::move(jobs));
    };
    co_return co_await runOnIoPool(running);
}

QCoro::Task<MailOverview> MailStore::overviewOf(std::vector<MailKopf> koepfe)
{
    const std::function<MailOverview()> computing = [koepfe = std::move(koepfe)] {
        return MailOverview::fromKoepfe(koepfe);
    };
    co_return co_await runOnIoPool(computing);
}

QCoro::Task<> MailStore::refresh()
{
    if (m_state.seeded)
        co_return;
    if (m_state.reading) {
        m_readAgain = true;
        co_return;
    }
    if (!m_setup.networkAllowed) {
        const QMap<QString, QString> problems{{QStringLiteral("-"), testInstanceText}};
        if (m_state.problems != problems) {
            m_state.problems = problems;
            Q_EMIT headersChanged();
        }
        co_return;
    }
    std::vector<MailSettings::Account> taken = accounts();
    if (taken.empty())
        co_return;
    m_state.reading = true;
    Q_EMIT headersChanged();
    QPointer self(this);
    co_await readAccounts(std::move(taken));
    if (!self)
        co_return;
    m_state.reading = false;
    Q_EMIT headersChanged();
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
    // headersChanged also comes while the read runs; only its end counts.
    while (self && m_state.reading) {
        auto changed = qCoro(this, &MailStore::headersChanged);
        co_await changed;
    }
}

QCoro::Task<> MailStore::readAccounts(std::vector<MailSettings::Account> taken)
{
    QPointer self(this);
    QMap<QString, QString> problems;
    const std::vector<MailZugang> access = co_await zugaenge(taken);
    if (!self)
        co_return;
    QStringList addresses;
    for (const MailSettings::Account& each : taken) {
        addresses << each.address;
        const bool known = std::any_of(access.begin(), access.end(),
                                       [&each](const MailZugang& z) { return z.konto == each.konto; });
        if (!known)
            problems.insert(each.konto, noPasswordText);
    }
    const AccountCall reading = [profile = mail::MailProfile::fromAccounts(addresses)](
                                    Outcome& outcome, const MailZugang& zugang,
                                    const mail::ImapTransportFactory& connect, std::stop_token stop) {
        outcome.stand = mail::MailReader::kontoLesen(zugang, profile, readDays, connect, stop);
    };
    const std::vector<Outcome> outcomes = co_await eachAccount(access, reading);
    if (!self)
        co_return;

    const auto hasOutcome = [&outcomes](const QString& konto) {
        return std::any_of(outcomes.begin(), outcomes.end(), [&konto](const Outcome& o) { return o.konto == konto; });
    };
    const auto wasTaken = [&taken](const QString& konto) {
        return std::any_of(taken.begin(), taken.end(),
                           [&konto](const MailSettings::Account& a) { return a.konto == konto; });
    };
    // An account whose password was missing keeps the headers it had.
    std::vector<MailKopf> next;
    for (const MailKopf& kopf : m_state.koepfe)
        if (!hasOutcome(kopf.konto) && wasTaken(kopf.konto))
            next.push_back(kopf);
    std::vector<KontoStand> staende;
    for (const Outcome& outcome : outcomes) {
        if (outcome.problem) {
            problems.insert(outcome.konto, *outcome.problem);
            for (const MailKopf& kopf : m_state.koepfe)
                if (kopf.konto == outcome.konto)
                    next.push_back(kopf);
            continue;
        }
        next.insert(next.end(), outcome.stand->koepfe.begin(), outcome.stand->koepfe.end());
        staende.push_back(*outcome.stand);
        if (outcome.stand->unlesbar >= 1)
            problems.insert(outcome.konto,
                            QString::number(outcome.stand->unlesbar)
                                + QStringLiteral(" rows could not be read and are missing here."));
    }
    // Accounts removed while the read ran lose what it brought.
    const auto current = [this](const MailKopf& kopf) { return isCurrent(kopf.konto); };
    keepWhere<MailKopf>(next, current);
    MailOverview overview = co_await overviewOf(next);
    if (!self)
        co_return;
    const std::size_t before = next.size();
    keepWhere<MailKopf>(next, current);
    const bool dropped = next.size() != before;
    setKoepfe(std::move(next));
    m_state.overview = dropped ? MailOverview::fromKoepfe(m_state.koepfe) : std::move(overview);
    for (auto it = problems.begin(); it != problems.end();)
        it = isCurrent(it.key()) ? std::next(it) : problems.erase(it);
    m_state.problems = problems;
    m_state.readAt = dates::now();
    Q_EMIT headersChanged();
    co_await writeCaches(std::move(staende));
}

QCoro::Task<> MailStore::writeCaches(std::vector<KontoStand> staende)
{
    QPointer self(this);
    const QDateTime at = dates::now();
    std::vector<MailHeaderCache> caches;
    std::vector<QString> gone;
    for (const KontoStand& stand : staende) {
        const auto known = account(stand.konto);
        if (known && known->agentsAllowed)
            caches.push_back(MailCacheRows::cacheOf(stand.konto, known->address, at,
                                                    {stand.koepfe.constData(), std::size_t(stand.koepfe.size())}));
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
    co_await applyAgentSwitches();
    if (!self)
        co_return;
    for (const KontoStand& stand : staende)
        if (!isCurrent(stand.konto))
            gone.push_back(stand.konto);
    const std::function<void()> removing = [gone, folder = m_setup.cacheDir] {
        for (const QString& konto : gone)
            MailHeaderCache::remove(konto, folder);
    };
    co_await runOnIoPool(removing);
}

QCoro::Task<> MailStore::applyAgentSwitches()
{
    const MailSettings settings = m_store.state().config.mail;
    const QDateTime at = m_state.readAt.value_or(dates::now());
    std::vector<MailHeaderCache> records;
    std::vector<QString> removals;
    for (const MailSettings::Account& each : settings.accounts) {
        if (settings.enabled && each.agentsAllowed) {
            MailHeaderCache record = MailCacheRows::cacheOf(each.konto, each.address, at, m_state.koepfe);
            if (!record.rows.empty())
                records.push_back(std::move(record));
        } else {
            removals.push_back(each.konto);
        }
    }
    const std::function<void()> following = [records, removals, folder = m_setup.cacheDir] {
        for (const MailHeaderCache& record : records) {
            const auto file = MailHeaderCache::url(record.konto, folder);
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
    if (current.empty())
        co_return;
    m_didLoadCache = true;
    QPointer self(this);
    const std::function<std::vector<MailHeaderCache>()> loading = [folder = m_setup.cacheDir] {
        return MailHeaderCache::all(folder);
    };
    std::vector<MailHeaderCache> records = co_await runOnIoPool(loading);
    if (!self)
        co_return;
    keepWhere<MailHeaderCache>(records, [this](const MailHeaderCache& record) { return isCurrent(record.konto); });
    if (!m_state.koepfe.empty() || records.empty())
        co_return;
    std::vector<MailKopf> koepfe;
    QDateTime oldest = records.front().at;
    for (const MailHeaderCache& record : records) {
        oldest = std::min(oldest, record.at);
        for (const MailHeaderCache::Row& row : record.rows)
            koepfe.push_back(MailCacheRows::kopfOf(row));
    }
    setKoepfe(std::move(koepfe));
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
    if (!m_state.readAt || m_state.readAt->secsTo(dates::now()) > freshSeconds)
        startRefresh();
}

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
    setKoepfe(std::move(koepfe));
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
    const qint64 generation = ++m_searchNumber;
    m_state.searching = true;
    Q_EMIT searchChanged();
    QPointer self(this);
    const std::vector<MailZugang> access = co_await zugaenge(accounts());
    if (!self)
        co_return;
    const AccountCall searching = [wanted](Outcome& outcome, const MailZugang& zugang,
                                           const mail::ImapTransportFactory& connect, std::stop_token stop) {
        outcome.hits = mail::MailReader::suche(zugang, wanted, maxHits, connect, stop);
    };
    const std::vector<Outcome> outcomes = co_await eachAccount(access, searching);
    if (!self || generation != m_searchNumber)
        co_return;
    QList<MailTreffer> hits;
    for (const Outcome& outcome : outcomes) {
        hits.append(outcome.hits);
        if (outcome.problem && !m_state.searchProblem)
            m_state.searchProblem = outcome.problem;
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const MailTreffer& a, const MailTreffer& b) { return a.datum > b.datum; });
    m_state.hits = hits;
    m_state.searching = false;
    Q_EMIT searchChanged();
}

void MailStore::clearSearch()
{
    ++m_searchNumber;
    m_state.searching = false;
    m_state.hits.reset();
    m_state.searchProblem.reset();
    Q_EMIT searchChanged();
}

QCoro::Task<MailZugang> MailStore::accessFor(QString konto)
{
    if (!m_setup.networkAllowed)
        throw mail::ImapError::blocked(QStringLiteral("network in a test instance"));
    const auto known = account(konto);
    if (!known)
        throw mail::ImapError::notFound();
    std::vector<MailSettings::Account> one{*known};
    const std::vector<MailZugang> access = co_await zugaenge(std::move(one));
    if (access.empty())
        throw mail::ImapError::notFound();
    co_return access.front();
}

template <typename T>
QCoro::Task<T>
MailStore::onAccount(QString konto,
                     std::function<T(const MailZugang&, const mail::ImapTransportFactory&, std::stop_token)> call)
{
    QCoro::Task<MailZugang> access = accessFor(konto);
    const MailZugang zugang = co_await access;
    const std::function<T()> job = [zugang, call = std::move(call), connect = m_setup.connect,
                                    stop = m_stop.get_token()] { return call(zugang, connect, stop); };
    co_return co_await runOnIoPool(job);
}

QCoro::Task<mail::MailVolltext> MailStore::readOne(QString konto, qint64 uid)
{
    if (m_state.seeded) {
        const auto text = m_seededText.constFind(konto + QLatin1Char(':') + QString::number(uid));
        if (text == m_seededText.constEnd())
            throw mail::ImapError::notFound();
        co_return *text;
    }
    QCoro::Task<mail::MailVolltext> reading = onAccount<mail::MailVolltext>(
        konto, [uid](const MailZugang& zugang, const mail::ImapTransportFactory& connect, std::stop_token stop) {
            return mail::MailReader::lesen(zugang, uid, connect, stop);
        });
    co_return co_await reading;
}

QCoro::Task<QList<mail::MailFadenEintrag>> MailStore::readConversation(QString konto, qint64 uid)
{
    if (m_state.seeded) {
        auto entries = MailConversations::seededConversation(m_state.koepfe, m_seededText, konto, uid, dates::now());
        if (!entries)
            throw mail::ImapError::notFound();
        co_return *entries;
    }
    QCoro::Task<QList<mail::MailFadenEintrag>> reading = onAccount<QList<mail::MailFadenEintrag>>(
        konto, [uid](const MailZugang& zugang, const mail::ImapTransportFactory& connect, std::stop_token stop) {
            return mail::MailReader::faden(zugang, uid, connect, stop);
        });
    co_return co_await reading;
}

QCoro::Task<mail::MailVolltext> MailStore::conversationText(QString konto, qint64 uid)
{
    QCoro::Task<QList<mail::MailFadenEintrag>> reading = readConversation(konto, uid);
    const QList<mail::MailFadenEintrag> entries = co_await reading;
    const auto joined = mail::MailFadenEintrag::zusammen(entries);
    if (!joined)
        throw mail::ImapError::notFound();
    co_return *joined;
}

QCoro::Task<QList<mail::MailFadenKopf>> MailStore::conversationHeads(QString konto, qint64 uid)
{
    if (m_state.seeded) {
        QCoro::Task<QList<mail::MailFadenEintrag>> reading = readConversation(konto, uid);
        const QList<mail::MailFadenEintrag> entries = co_await reading;
        QList<mail::MailFadenKopf> heads;
        for (const mail::MailFadenEintrag& entry : entries)
            heads.append(entry.kopf);
        co_return heads;
    }
    QCoro::Task<QList<mail::MailFadenKopf>> reading = onAccount<QList<mail::MailFadenKopf>>(
        konto, [uid](const MailZugang& zugang, const mail::ImapTransportFactory& connect, std::stop_token stop) {
            return mail::MailReader::fadenKoepfe(zugang, uid, connect, stop);
        });
    co_return co_await reading;
}

QCoro::Task<mail::AntwortBasis> MailStore::replyBasis(QString konto, qint64 uid)
{
    if (m_state.seeded)
        co_return MailConversations::seededReplyBasis(m_state.koepfe, konto, uid);
    QCoro::Task<mail::AntwortBasis> reading = onAccount<mail::AntwortBasis>(
        konto, [uid](const MailZugang& zugang, const mail::ImapTransportFactory& connect, std::stop_token stop) {
            return mail::MailReader::antwortBasis(zugang, uid, connect, stop);
        });
    co_return co_await reading;
}

QCoro::Task<> MailStore::saveDraft(QString konto, mail::MailEntwurf entwurf)
{
    if (m_state.seeded) {
        entwurf.roh(dates::now()); // only its checks: demo mail stores nothing
        co_return;
    }
    QCoro::Task<bool> saving = onAccount<bool>(
        konto, [entwurf](const MailZugang& zugang, const mail::ImapTransportFactory& connect, std::stop_token stop) {
            mail::MailReader::entwurfAblegen(zugang, entwurf, connect, stop);
            return true;
        });
    co_await saving;
}

int MailStore::mailsInConversation(const MailKopf& kopf) const
{
    return MailConversations::mailsInConversation(m_state.koepfe, kopf);
}

std::optional<QString> MailStore::neighbour(const QString& konto, qint64 uid) const
{
    return MailConversations::neighbour(m_state.koepfe, m_state.overview, konto, uid);
}

QCoro::Task<> MailStore::checkSecretIncidents(std::vector<std::pair<QString, QString>> texts)
{
    std::vector<SecretIncidentCheck::Folder> folders;
    for (const FolderCache& row : m_store.state().cachedFolders)
        folders.push_back({QFileInfo(row.path).fileName(), row.path});
    QPointer self(this);
    const std::function<QMap<QString, SecretFinding>()> checking = [texts, folders] {
        QMap<QString, SecretFinding> found;
        for (const auto& [id, text] : texts)
            if (!SecretIncidentCheck::parse(text).isEmpty())
                found.insert(id, SecretIncidentCheck::checkText(text, folders));
        return found;
    };
    const QMap<QString, SecretFinding> found = co_await runOnIoPool(checking);
    if (!self || found.isEmpty())
        co_return;
    m_state.secretFindings.insert(found);
    Q_EMIT proposalsChanged();
}

void MailStore::seed(const std::vector<MailSettings::Account>& accounts)
{
    const QString a = accounts.empty() ? QStringLiteral("demo") : accounts.front().konto;
    const QString b = accounts.empty() ? QStringLiteral("demo") : accounts.back().konto;
    const QDateTime now = dates::now();
    m_state.seeded = true;
    m_state.problems.clear();
    setKoepfe(MailDemo::koepfe(a, b, now));
    m_state.overview = MailOverview::fromKoepfe(m_state.koepfe);
    m_state.readAt = now;
    m_state.plan = MailDemo::plan(m_state.koepfe);
    m_state.planRead = true;
    m_state.unticked.clear();
    m_state.runs = MailDemo::runs(a, b, now);
    m_seededText.insert(MailDemo::texts(m_state.koepfe, a, accounts.empty() ? QString() : accounts.front().address));
    Q_EMIT headersChanged();
    Q_EMIT planChanged();
    Q_EMIT runsChanged();
}

void MailStore::setTicked(const QString& id, bool ticked)
{
    const bool changed = ticked ? m_state.unticked.remove(id) : !m_state.unticked.contains(id);
    if (!ticked)
        m_state.unticked.insert(id);
    if (changed)
        Q_EMIT planChanged();
}

void MailStore::setUnticked(QSet<QString> ids)
{
    if (ids == m_state.unticked)
        return;
    m_state.unticked = std::move(ids);
    Q_EMIT planChanged();
}

void MailStore::openPlan()
{
    if (m_state.seeded || m_state.planning)
        return;
    if (m_state.planAt && m_state.planAt->secsTo(dates::now()) <= freshSeconds)
        return;
    QTimer::singleShot(0, this, [this] { QCoro::Task<> planning = makePlan(); });
}

QCoro::Task<> MailStore::makePlan()
{
    if (m_state.planning || m_state.seeded)
        co_return;
    if (!m_setup.networkAllowed) {
        m_state.planProblems = {{QStringLiteral("-"), testInstanceText}};
        m_state.planRead = true;
        Q_EMIT planChanged();
        co_return;
    }
    m_state.planning = true;
    m_state.sortResult.reset();
    m_state.sortProblem.reset();
    Q_EMIT planChanged();
    QPointer self(this);
    const std::vector<MailZugang> access = co_await zugaenge(accounts());
    if (!self)
        co_return;
    const std::function<QSet<QString>()> sortedBefore = [log = mail::SortLog(m_setup.logPath)] {
        return log.schonEinsortiert();
    };
    const QSet<QString> schon = co_await runOnIoPool(sortedBefore);
    if (!self)
        co_return;
    const AccountCall planning = [profile = profile(), schon](Outcome& outcome, const MailZugang& zugang,
                                                              const mail::ImapTransportFactory& connect,
                                                              std::stop_token stop) {
        outcome.rows = mail::MailSorter::plan(zugang, profile, schon, planDays, connect, stop);
    };
    const std::vector<Outcome> outcomes = co_await eachAccount(access, planning);
    if (!self)
        co_return;
    std::vector<mail::MailPlanZeile> rows;
    QMap<QString, QString> problems;
    for (const Outcome& outcome : outcomes) {
        rows.insert(rows.end(), outcome.rows.begin(), outcome.rows.end());
        if (outcome.problem)
            problems.insert(outcome.konto, *outcome.problem);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const mail::MailPlanZeile& a, const mail::MailPlanZeile& b) {
        return a.kopf.datum > b.kopf.datum;
    });
    m_state.plan = std::move(rows);
    m_state.planProblems = problems;
    m_state.unticked.clear();
    m_state.planRead = true;
    m_state.planAt = dates::now();
    m_state.planning = false;
    Q_EMIT planChanged();
}

QCoro::Task<> MailStore::runSort()
{
    if (m_state.sorting)
        co_return;
    const std::vector<mail::MailPlanZeile> ticked = m_state.ticked();
    if (ticked.empty() || ticked.size() > std::size_t(maxRun))
        co_return;
    m_state.sorting = true;
    m_state.sortProblem.reset();
    Q_EMIT planChanged();
    const QString lauf = dates::now().toString(Qt::ISODate);
    if (m_state.seeded) {
        m_state.sortResult = mail::MailSorter::Ergebnis{.lauf = lauf,
                                                        .gewollt = int(ticked.size()),
                                                        .bestaetigt = int(ticked.size()),
                                                        .nichtBestaetigt = {},
                                                        .geaendertSeitProbelauf = 0,
                                                        .probleme = {},
                                                        .gestoppt = false};
        QSet<QString> ids;
        for (const mail::MailPlanZeile& row : ticked)
            ids.insert(row.id());
        std::erase_if(m_state.plan, [&ids](const mail::MailPlanZeile& row) { return ids.contains(row.id()); });
        m_state.sorting = false;
        Q_EMIT planChanged();
        co_return;
    }
    if (!m_setup.networkAllowed) {
        m_state.sorting = false;
        Q_EMIT planChanged();
        co_return;
    }
    QPointer self(this);
    const std::vector<MailZugang> access = co_await zugaenge(accounts());
    if (!self)
        co_return;
    std::vector<mail::MailSorter::KontoZeilen> groups;
    std::size_t grouped = 0;
    for (const MailZugang& zugang : access) {
        mail::MailSorter::KontoZeilen group{zugang, {}};
        for (const mail::MailPlanZeile& row : ticked)
            if (row.kopf.konto == zugang.konto)
                group.zeilen.push_back(row);
        grouped += group.zeilen.size();
        if (!group.zeilen.empty())
            groups.push_back(std::move(group));
    }
    if (const std::size_t left = ticked.size() - grouped; left > 0)
        m_state.sortProblem = QString::number(left)
            + QStringLiteral(" mails stayed: their account has no app password in the keyring.");
    const std::function<mail::MailSorter::Ergebnis()> sorting = [groups, lauf, log = mail::SortLog(m_setup.logPath),
                                                                 connect = m_setup.connect, stop = m_stop.get_token()] {
        return mail::MailSorter::einsortieren(groups, log, lauf, mail::ImapMailboxSession::opener(connect), stop);
    };
    try {
        m_state.sortResult = co_await runOnIoPool(sorting);
    } catch (...) {
        if (!self)
            co_return;
        m_state.sortProblem = MailProblemText::plain(std::current_exception());
    }
    if (!self)
        co_return;
    co_await loadRuns();
    if (!self)
        co_return;
    const auto result = m_state.sortResult;
    const auto problem = m_state.sortProblem;
    // The mails the user kept back stay kept back in the plan made after the run.
    const QSet<QString> keptBack = m_state.unticked;
    co_await makePlan();
    if (!self)
        co_return;
    m_state.sortResult = result;
    m_state.sortProblem = problem;
    for (const mail::MailPlanZeile& row : m_state.plan)
        if (keptBack.contains(row.id()))
            m_state.unticked.insert(row.id());
    m_state.sorting = false;
    Q_EMIT planChanged();
}

QCoro::Task<> MailStore::loadRuns()
{
    if (m_state.seeded)
        co_return;
    QPointer self(this);
    const std::function<std::vector<mail::SortLauf>()> reading = [log = mail::SortLog(m_setup.logPath)] {
        return log.laeufe();
    };
    std::vector<mail::SortLauf> runs = co_await runOnIoPool(reading);
    if (!self)
        co_return;
    m_state.runs = std::move(runs);
    Q_EMIT runsChanged();
}

QCoro::Task<> MailStore::undo(QString lauf)
{
    if (m_state.undoing)
        co_return;
    m_state.undoing = lauf;
    Q_EMIT runsChanged();
    if (m_state.seeded) {
        m_state.undoResults.insert(
            lauf,
            {.lauf = lauf, .moeglich = 1, .bestaetigt = 1, .nichtBestaetigt = {}, .ohneLabel = 0, .probleme = {}});
        const auto run = std::find_if(m_state.runs.begin(), m_state.runs.end(),
                                      [&lauf](const mail::SortLauf& each) { return each.id == lauf; });
        if (run != m_state.runs.end())
            run->zurueckgeholt = true;
        m_state.undoing.reset();
        Q_EMIT runsChanged();
        co_return;
    }
    if (!m_setup.networkAllowed) {
        m_state.undoing.reset();
        Q_EMIT runsChanged();
        co_return;
    }
    QPointer self(this);
    const std::vector<MailZugang> access = co_await zugaenge(accounts());
    if (!self)
        co_return;
    const std::function<mail::MailSorter::ZurueckErgebnis()> undoing =
        [lauf, access, log = mail::SortLog(m_setup.logPath), connect = m_setup.connect, stop = m_stop.get_token()] {
            return mail::MailSorter::zurueck(lauf, log, access, mail::ImapMailboxSession::opener(connect), stop);
        };
    mail::MailSorter::ZurueckErgebnis result;
    try {
        result = co_await runOnIoPool(undoing);
    } catch (...) {
        result = {.lauf = lauf,
                  .moeglich = 0,
                  .bestaetigt = 0,
                  .nichtBestaetigt = {},
                  .ohneLabel = 0,
                  .probleme = {{QStringLiteral("-"), MailProblemText::plain(std::current_exception())}}};
    }
    if (!self)
        co_return;
    m_state.undoResults.insert(lauf, result);
    co_await loadRuns();
    if (!self)
        co_return;
    m_state.undoing.reset();
    Q_EMIT runsChanged();
}

QList<qint64> MailStore::touched(mail::MailAktion aktion, const QList<mail::MailFadenKopf>& heads)
{
    QList<qint64> uids;
    for (const mail::MailFadenKopf& head : heads)
        if (aktion == mail::MailAktion::Papierkorb || head.imEingang || head.ungelesen)
            uids.append(head.uid);
    return uids;
}

void MailStore::startRefresh()
{
    QTimer::singleShot(0, this, [this] { QCoro::Task<> reading = refresh(); });
}

QCoro::Task<> MailStore::recomputeOverview()
{
    QPointer self(this);
    MailOverview overview = co_await overviewOf(m_state.koepfe);
    if (!self)
        co_return;
    m_state.overview = std::move(overview);
    Q_EMIT headersChanged();
}

QCoro::Task<bool> MailStore::act(mail::MailAktion aktion, QString konto, QList<qint64> uids, QString title)
{
    const auto known = account(konto);
    if (m_state.acting || !known || !known->actionsAllowed || uids.isEmpty())
        co_return false;
    m_state.acting = konto + QLatin1Char(':') + QString::number(uids.front());
    m_state.actionProblem.reset();
    Q_EMIT actionsChanged();
    QPointer self(this);
    QList<mail::MailActionEntry> entries;
    if (m_state.seeded) {
        const QString gruppe = uuids::toText(QUuid::createUuid());
        for (const qint64 uid : uids)
            entries.append({.id = uuids::toText(QUuid::createUuid()),
                            .zeit = dates::toIso8601(dates::now()),
                            .konto = konto,
                            .uid = uid,
                            .aktion = aktion,
                            .warUngelesen = true,
                            .imEingang = true,
                            .labels = {QStringLiteral("\\Inbox")},
                            .msgid = konto + QLatin1Char(':') + QString::number(uid),
                            .zurueck = std::nullopt,
                            .abgebrochen = std::nullopt,
                            .gruppe = gruppe});
        m_state.actions = entries + m_state.actions;
    } else {
        try {
            QCoro::Task<MailZugang> access = accessFor(konto);
            const MailZugang zugang = co_await access;
            const std::function<QList<mail::MailActionEntry>()> acting =
                [aktion, zugang, uids,
                 log = mail::MailActionLog(MailPaths::besideLog(m_setup.logPath, QStringLiteral("actions.jsonl"))),
                 connect = m_setup.connect, stop = m_stop.get_token()] {
                    return mail::MailAktionen::ausfuehren(aktion, zugang, uids, log, connect, stop);
                };
            entries = co_await runOnIoPool(acting);
        } catch (...) {
            if (!self)
                co_return false;
            m_state.actionProblem = MailProblemText::plain(std::current_exception());
            m_state.acting.reset();
            Q_EMIT actionsChanged();
            startRefresh();
            co_return false;
        }
        if (!self)
            co_return false;
    }
    std::vector<MailKopf> koepfe = m_state.koepfe;
    for (const mail::MailActionEntry& entry : entries) {
        const QString id = konto + QLatin1Char(':') + QString::number(entry.uid);
        const auto loaded = std::find_if(koepfe.begin(), koepfe.end(),
                                         [&id](const MailKopf& k) { return k.id() == id; });
        if (loaded != koepfe.end())
            m_removed.insert(entry.id, *loaded);
        std::erase_if(koepfe, [&id](const MailKopf& k) { return k.id() == id; });
        if (m_state.hits)
            m_state.hits->removeIf([&id](const MailTreffer& hit) { return hit.id() == id; });
    }
    setKoepfe(std::move(koepfe));
    Q_EMIT searchChanged();
    co_await recomputeOverview();
    if (!self)
        co_return false;
    m_state.planAt.reset();
    m_state.lastAction = MailState::LastAction{entries, title};
    m_state.acting.reset();
    Q_EMIT actionsChanged();
    co_return true;
}

QCoro::Task<> MailStore::undoOnServer(QList<mail::MailActionEntry> entries)
{
    QPointer self(this);
    const mail::MailActionLog log(MailPaths::besideLog(m_setup.logPath, QStringLiteral("actions.jsonl")));
    // Each entry goes back on the account it was made on, whatever the caller gathered.
    QStringList konten;
    for (const mail::MailActionEntry& entry : entries)
        if (!konten.contains(entry.konto))
            konten << entry.konto;
    std::vector<MailZugang> access;
    for (const QString& konto : konten) {
        if (!m_setup.networkAllowed)
            throw mail::ImapError::blocked(QStringLiteral("network in a test instance"));
        const MailSettings& settings = m_store.state().config.mail;
        const auto known = std::find_if(settings.accounts.begin(), settings.accounts.end(),
                                        [&konto](const MailSettings::Account& a) { return a.konto == konto; });
        if (!settings.enabled || known == settings.accounts.end())
            throw mail::ImapError::notFound();
        std::vector<MailSettings::Account> one{*known};
        std::vector<MailZugang> found = co_await zugaenge(std::move(one));
        if (!self)
            co_return;
        if (found.empty())
            throw mail::ImapError::notFound();
        access.push_back(found.front());
    }
    const std::function<void()> undoing = [entries, access, log, connect = m_setup.connect, stop = m_stop.get_token()] {
        QSet<QString> done;
        for (const mail::MailActionEntry& logged : log.entries())
            if (logged.zurueck.value_or(false))
                done.insert(logged.id);
        for (const mail::MailActionEntry& entry : entries) {
            if (done.contains(entry.id))
                continue;
            const auto zugang = std::find_if(access.begin(), access.end(),
                                             [&entry](const MailZugang& z) { return z.konto == entry.konto; });
            mail::MailAktionen::zurueckholen(entry, *zugang, log, connect, stop);
        }
    };
    co_await runOnIoPool(undoing);
}

void MailStore::putBack(const QList<mail::MailActionEntry>& entries)
{
    std::vector<MailKopf> koepfe = m_state.koepfe;
    for (const mail::MailActionEntry& entry : entries) {
        const auto removed = m_removed.constFind(entry.id);
        if (removed == m_removed.constEnd())
            continue;
        const MailKopf kopf = *removed;
        m_removed.erase(removed);
        const bool loaded = std::any_of(koepfe.begin(), koepfe.end(),
                                        [&kopf](const MailKopf& k) { return k.id() == kopf.id(); });
        if ((entry.aktion == mail::MailAktion::Erledigt || m_state.seeded) && !loaded)
            koepfe.push_back(kopf);
    }
    setKoepfe(std::move(koepfe));
}

QCoro::Task<> MailStore::undoActions(QList<mail::MailActionEntry> entries)
{
    if (m_state.acting || entries.isEmpty())
        co_return;
    m_state.acting = entries.front().id;
    m_state.actionProblem.reset();
    Q_EMIT actionsChanged();
    QPointer self(this);
    if (m_state.seeded) {
        for (const mail::MailActionEntry& entry : entries) {
            const auto shown = std::find_if(m_state.actions.begin(), m_state.actions.end(),
                                            [&entry](const mail::MailActionEntry& a) { return a.id == entry.id; });
            if (shown != m_state.actions.end())
                shown->zurueck = true;
        }
    } else {
        std::exception_ptr failure;
        try {
            QCoro::Task<> undoing = undoOnServer(entries);
            co_await undoing;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure) {
            m_state.actionProblem = MailProblemText::plain(failure);
            co_await loadActions();
            if (!self)
                co_return;
            startRefresh();
            m_state.acting.reset();
            Q_EMIT actionsChanged();
            co_return;
        }
    }
    putBack(entries);
    co_await recomputeOverview();
    if (!self)
        co_return;
    if (m_state.lastAction
        && std::any_of(m_state.lastAction->entries.begin(), m_state.lastAction->entries.end(),
                       [&entries](const mail::MailActionEntry& e) { return e.id == entries.front().id; }))
        m_state.lastAction.reset();
    m_state.planAt.reset();
    co_await loadActions();
    if (!self)
        co_return;
    if (!m_state.seeded)
        startRefresh();
    m_state.acting.reset();
    Q_EMIT actionsChanged();
}

QCoro::Task<> MailStore::loadActions()
{
    if (m_state.seeded)
        co_return;
    QPointer self(this);
    const std::function<QList<mail::MailActionEntry>()> reading =
        [log = mail::MailActionLog(MailPaths::besideLog(m_setup.logPath, QStringLiteral("actions.jsonl")))] {
            QList<mail::MailActionEntry> entries = log.entries();
            if (entries.size() > maxActions)
                entries.resize(maxActions);
            return entries;
        };
    QList<mail::MailActionEntry> entries = co_await runOnIoPool(reading);
    if (!self || entries == m_state.actions)
        co_return;
    m_state.actions = std::move(entries);
    Q_EMIT actionsChanged();
}

QString MailStore::mailAIProviderName() const
{
    return MailAIGate::providerName(m_store.state().config);
}

std::shared_ptr<AIProvider> MailStore::mailProvider(const QString& konto, const mail::MailVolltext* mail,
                                                    const QString& sender) const
{
    const auto provider = m_store.aiProvider();
    if (const auto refused = MailAIGate::refusal(m_store.state().config.mail, konto, mail, sender, provider != nullptr))
        throw MailRefusal(*refused);
    return provider;
}

QCoro::Task<QString> MailStore::draftReplyWithAI(QString konto, QString prompt, QString sender)
{
    const std::shared_ptr<AIProvider> provider = mailProvider(konto, nullptr, sender);
    const std::function<QString()> asking =
        [provider, prompt, model = ScanStore::modelFor(m_store.state().config, false), stop = m_stop.get_token()] {
            return provider->complete(prompt, model, stop);
        };
    co_return co_await runOnIoPool(asking);
}

void MailStore::saveSettings(const std::function<void(MailSettings&)>& change)
{
    m_store.changeConfig([&change](WibbeltConfig& config) { change(config.mail); });
    m_store.saveConfig();
}

bool MailStore::changeAccount(const QString& konto, const std::function<void(MailSettings::Account&)>& change)
{
    const auto& list = m_store.state().config.mail.accounts;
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
    if (!on && m_store.state().mainList == MainList::Mail) {
        const WibbeltStore::Batch batch(m_store);
        m_store.set(&StoreState::mainList, MainList::Heute);
        m_store.setMainSelection(std::nullopt);
    }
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
    if (changeAccount(konto, [on](MailSettings::Account& account) { account.agentsAllowed = on; }))
        startAgentSwitches();
}

void MailStore::setMailAIDomain(const QString& domain, bool off)
{
    saveSettings([&domain, off](MailSettings& settings) {
        settings.aiOffDomains.removeAll(domain);
        if (off)
            settings.aiOffDomains.append(domain);
    });
}

QString MailStore::cleanAppPassword(const QString& password)
{
    QString clean;
    for (const QChar c : password)
        if (!c.isSpace())
            clean.append(c);
    return clean;
}

QCoro::Task<std::optional<QString>> MailStore::addMailAccount(QString address, QString name, QString password)
{
    const QString user = address.trimmed().toLower();
    const QString pass = cleanAppPassword(password);
    const auto& list = m_store.state().config.mail.accounts;
    if (!mail::MailEntwurf::istAdresse(user))
        co_return QStringLiteral("That is not one mail address.");
    if (pass.isEmpty())
        co_return QStringLiteral("The app password is missing.");
    if (std::any_of(list.begin(), list.end(), [&user](const MailSettings::Account& a) { return a.address == user; }))
        co_return QStringLiteral("This account is already here.");
    if (!m_setup.networkAllowed)
        co_return testInstanceText;
    QString konto;
    do
        konto = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(0x10000), 4, 16, QLatin1Char('0'));
    while (
        std::any_of(list.begin(), list.end(), [&konto](const MailSettings::Account& a) { return a.konto == konto; }));
    QPointer self(this);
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
    const auto& now = m_store.state().config.mail.accounts;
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
    co_await refresh();
    co_return std::nullopt;
}

QCoro::Task<> MailStore::removeMailAccount(QString konto)
{
    saveSettings([&konto](MailSettings& settings) {
        std::erase_if(settings.accounts, [&konto](const MailSettings::Account& a) { return a.konto == konto; });
    });
    co_await forget(konto);
}

std::optional<QString> MailStore::projectGuess(const QString& subject, const QString& body) const
{
    const CalloutStore* callouts = m_store.findSlice<CalloutStore>();
    if (!callouts)
        return std::nullopt;
    return MailHandover::projectGuess(MailHandover::candidates(m_store.state().cachedFolders,
                                                               callouts->zurufCandidates(),
                                                               callouts->vocabCandidates()),
                                      subject, body);
}

QCoro::Task<std::optional<QUuid>> MailStore::toCallout(QString konto, qint64 uid, QString title, QString text,
                                                       std::optional<QString> project)
{
    QPointer callouts(m_store.findSlice<CalloutStore>());
    if (!callouts)
        co_return std::nullopt;
    const Find find = MailHandover::callout(konto, uid, title, text, project, dates::now());
    QPointer actions(&callouts->actions());
    QCoro::Task<bool> storing = actions->storeNew(find);
    if (!co_await storing || !actions)
        co_return std::nullopt;
    QCoro::Task<> reloading = actions->loadFinds();
    co_await reloading;
    if (!actions)
        co_return std::nullopt;
    // The reload merges callouts of the same text into the one kept; point at that one.
    const std::optional<Find> kept = actions->sameWords(find.rawValue);
    co_return kept ? kept->id : find.id;
}

void MailStore::newTodoFromMail(const mail::MailVorschlag& proposal)
{
    TodoStore* todos = m_store.findSlice<TodoStore>();
    if (!todos)
        return;
    const QString id = proposal.id();
    const auto check = m_state.todoChecks.constFind(id);
    const auto finding = m_state.secretFindings.constFind(id);
    TodoSheetRequest request;
    request.todo = MailHandover::todo(proposal, check != m_state.todoChecks.cend() ? &*check : nullptr,
                                      finding != m_state.secretFindings.cend() ? &*finding : nullptr,
                                      projectGuess(proposal.kopf.betreff, QString()), dates::now());
    request.isNew = true;
    todos->setTodoSheet(std::move(request));
}

QCoro::Task<QString> MailStore::keyPoints(QString konto, mail::MailVolltext mail)
{
    const std::shared_ptr<AIProvider> provider = mailProvider(konto, &mail);
    const std::function<QString()> asking = [provider, prompt = MailNote::keyPointsPrompt(mail.betreff, mail.text),
                                             model = ScanStore::modelFor(m_store.state().config, false),
                                             stop = m_stop.get_token()] {
        return provider->complete(prompt, model, stop);
    };
    const QString answer = co_await runOnIoPool(asking);
    co_return answer.trimmed();
}

QCoro::Task<QString> MailStore::saveToNotes(QString konto, qint64 uid, QString title, QString points, QString check,
                                            std::optional<QString> project)
{
    const std::optional<MailSettings::Account> found = account(konto);
    if (!found || !found->actionsAllowed)
        throw MailRefusal(QStringLiteral("Saving is off for this account. Settings › Mail."));
    const std::optional<QString> root = vaultRoot();
    if (!root)
        throw MailRefusal(QStringLiteral("No Merkwarte on this computer."));
    const QString note = MailNote::text(konto + u':' + QString::number(uid), title, points, check,
                                        vaultProjectLine(project), dates::now());
    const std::function<Result<QString>()> writing = [note, title, folder = *root] {
        return MailNote::write(note, title, folder);
    };
    const Result<QString> written = co_await runOnIoPool(writing);
    if (!written.ok())
        throw std::runtime_error(written.error().toStdString());
    co_return written.value();
}

QCoro::Task<> MailStore::checkMailTodos(std::vector<MailTodoItem> items)
{
    const MailSettings& settings = m_store.state().config.mail;
    if (items.size() > std::size_t(MailTodoAI::maxMails))
        items.resize(std::size_t(MailTodoAI::maxMails));
    std::vector<MailTodoItem> kept;
    for (const MailTodoItem& item : items) {
        const auto proposal = std::find_if(m_state.proposals.begin(), m_state.proposals.end(),
                                           [&item](const mail::MailVorschlag& p) { return p.kopf.id() == item.id; });
        if (proposal == m_state.proposals.end())
            continue;
        const auto known = std::find_if(
            settings.accounts.begin(), settings.accounts.end(),
            [&](const MailSettings::Account& a) { return a.konto == proposal->kopf.konto; });
        if (known == settings.accounts.end() || !known->aiAllowed
            || MailAIGate::domainIsOff(settings, MailAIGate::senderDomain(proposal->kopf.von))
            || mail::hatZugang(item.subject, item.text))
            continue;
        kept.push_back(item);
    }
    if (kept.empty())
        throw MailRefusal(QStringLiteral("None of these mails may go to the AI."));
    const std::shared_ptr<AIProvider> provider = m_store.aiProvider();
    if (!settings.enabled || !provider)
        throw MailRefusal(MailAIGate::noProviderText);
    std::vector<std::pair<QString, QString>> mails;
    for (const MailTodoItem& item : kept)
        mails.emplace_back(item.subject, item.text);
    const std::function<QString()> asking =
        [provider, prompt = MailTodoAI::prompt(mails), model = ScanStore::modelFor(m_store.state().config, false),
         stop = m_stop.get_token()] { return provider->complete(prompt, model, stop); };
    QPointer self(this);
    const QString answer = co_await runOnIoPool(asking);
    if (!self)
        co_return;
    const QMap<int, MailTodoCheck> checks = MailTodoAI::parse(answer, int(kept.size()));
    if (checks.isEmpty())
        throw MailRefusal(UnreadableAnswer::text());
    for (auto it = checks.begin(); it != checks.end(); ++it)
        m_state.todoChecks.insert(kept[std::size_t(it.key())].id, it.value());
    Q_EMIT proposalsChanged();
}

QCoro::Task<MailCheck> MailStore::verifyMail(QString konto, mail::MailVolltext mail)
{
    const std::shared_ptr<AIProvider> provider = mailProvider(konto, &mail);
    const QString model = ScanStore::modelFor(m_store.state().config, false);
    const std::function<QString()> listing =
        [provider, model, prompt = MailVerify::claimsPrompt(mail.betreff, mail.text), stop = m_stop.get_token()] {
            return provider->complete(prompt, model, stop);
        };
    QPointer self(this);
    const std::optional<QList<MailClaim>> listed = MailVerify::parseClaims(co_await runOnIoPool(listing));
    if (!self)
        throw Cancelled();
    if (!listed)
        throw MailRefusal(UnreadableAnswer::text());
    const QList<MailClaim>& claims = *listed;
    if (claims.isEmpty())
        co_return MailCheck{claims, {}};
    const std::function<QList<QList<MailVaultHit>>()> looking = [claims, root = vaultRoot()] {
        QList<QList<MailVaultHit>> hits;
        const std::vector<MailVerify::VaultFile> files = root ? MailVerify::loadVault(*root)
                                                              : std::vector<MailVerify::VaultFile>();
        for (const MailClaim& claim : claims)
            hits.append(MailVerify::search(claim.claim + u' ' + claim.search, files, MailVerify::hitsPerClaim));
        return hits;
    };
    const QList<QList<MailVaultHit>> hits = co_await runOnIoPool(looking);
    if (!self)
        throw Cancelled();
    if (std::all_of(hits.begin(), hits.end(), [](const QList<MailVaultHit>& each) { return each.isEmpty(); }))
        co_return MailCheck{claims, MailVerify::parseChecks(QString(), claims, hits)};
    const std::function<QString()> comparing = [provider, model, prompt = MailVerify::comparePrompt(claims, hits),
                                                stop = m_stop.get_token()] {
        return provider->complete(prompt, model, stop);
    };
    const QString answer = co_await runOnIoPool(comparing);
    co_return MailCheck{claims, MailVerify::parseChecks(answer, claims, hits)};
}

QCoro::Task<QList<MailWebFinding>> MailStore::verifyMailOnWeb(QString konto, QList<MailClaim> claims)
{
    const std::shared_ptr<AIProvider> provider = mailProvider(konto, nullptr);
    if (!provider->searchesWeb())
        throw MailRefusal(QStringLiteral("This AI provider cannot search the web."));
    const std::function<QString()> searching =
        [provider, prompt = MailVerify::webPrompt(claims), model = ScanStore::modelFor(m_store.state().config, false),
         stop = m_stop.get_token()] { return provider->research(prompt, model, stop); };
    const QString answer = co_await runOnIoPool(searching);
    co_return MailVerify::parseWeb(answer, claims);
}

std::optional<QString> MailStore::vaultRoot() const
{
    return VaultSync::vaultRoot(m_store.state().config);
}

void MailStore::setPendingCheck(const QString& id, const QString& section)
{
    if (section.isEmpty())
        m_state.pendingCheck.remove(id);
    else
        m_state.pendingCheck.insert(id, section);
}

void MailStore::setPendingDraft(const QString& id, const QString& text)
{
    if (text.isEmpty())
        m_state.pendingDraft.remove(id);
    else
        m_state.pendingDraft.insert(id, text);
}

std::optional<QString> MailStore::vaultProjectLine(const std::optional<QString>& project) const
{
    if (!project)
        return std::nullopt;
    const CalloutStore* callouts = m_store.findSlice<CalloutStore>();
    std::optional<QString> notePath;
    if (callouts && callouts->vault().vaultIndex())
        if (const auto note = callouts->vault().vaultIndex()->note(*project))
            notePath = note->relPath;
    const QString name = ProjectNames::of(m_store.state().cachedFolders, *project);
    return MailNote::projectLine(name, notePath);
}

} // namespace tavrin
